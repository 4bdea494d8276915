// What a busy office runs, next to lftp and curl doing the same job against
// the same local FTP server:
// - a pass that finds 2,000 new files, run by the core alone and by the real
//   main window (offscreen), with 0 and with 5,000 entries already in the day's
//   lists, next to lftp's mput of the same files;
// - a response search over 1,000 pending markers of which 100 are answered,
//   into an empty receive folder and into one of 50,000 files, next to lftp
//   and curl listing the folder once and fetching the 100 responses;
// - the longest gap in the window's event processing during a 500-file pass
//   against a server that answers each command 50 ms late.
// Prints each target with its figure and MET or MISSED; exits 1 on a miss.
// Arguments pass, search or slow run only those parts.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <thread>

#include "common/Verdicts.h"
#include "cycle/CicloValidacion.h"
#include "form/MainWindowLogic.h"
#include "Office.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "transport/curl/CurlFtpClient.h"
#include "ui/Form1.h"

namespace {

using torva::bench::Verdicts;

using namespace torva;
using bench::Office;
using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

struct Quiet final : OperatorDialogs {
    DialogAnswer message(const std::string&, const std::string& text, DialogIcon,
                         DialogButtons) override {
        std::printf("  message: %s\n", text.c_str());
        return DialogAnswer::No;
    }
    void beep() override {}
    void setBusy(bool) override {}
    void showComponentError(int code) override { std::printf("  error window %d\n", code); }
};

const LocalDateTime kMorning{2026, 12, 9, 9, 30, 0};

// Every run starts with the files before it on disk: the write-back of one
// run's files is not the next run's work.
void settle() {
    ::sync();
}

// ext4 without a journal passes over inodes freed in the last minute when it
// looks for a free one, so every file created soon after many were deleted
// (an earlier bench or test, or the last part's offices) costs a search
// through them. Each part starts after the deletions before it have aged;
// within a part nothing is deleted until its runs are done.
void ageDeletions() {
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(61));
}

struct Run {
    double seconds = 0;
    std::size_t sent = 0;
    std::size_t received = 0;
    double longestGap = 0;  // window runs only
};

// The core alone: the window's logic with no window.
Run corePass(const Office& office, std::size_t preloaded, bool searchOnly) {
    Quiet dialogs;
    SettableClock clock{kMorning};
    CurlFtpClient curl;
    MainState state;
    MainPorts ports{dialogs, clock, HostIdentity{"pc", "127.0.0.1"}};
    ports.ftp = &curl;
    CargaForm1(state, ports, 0, office.local.path());
    settle();
    const auto start = Steady::now();
    if (searchOnly) {
        CycleContext ctx = cycleContext(state, ports);
        CicloValidacion(ctx);
    } else {
        onStartButton(state, ports);
    }
    Run run{secondsSince(start)};
    run.sent = state.lists.get(ListId::Enviados).size() - preloaded;
    run.received = state.lists.get(ListId::Recibidos).size();
    return run;
}

// The real main window: Iniciar pressed, the first pass runs.
Run windowPass(const Office& office, std::size_t preloaded) {
    Quiet dialogs;
    SettableClock clock{kMorning};
    CurlFtpClient curl;
    ui::Form1 form(dialogs, clock, HostIdentity{"pc", "127.0.0.1"});
    form.setFtpClient(&curl);
    form.load(0, office.local.path());
    form.resize(1000, 700);
    form.show();
    // Every tab painted once, as an operator's window has been long before
    // Iniciar: the first paint of a tab loads its fonts.
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex(i);
        form.grab();
    }
    QCoreApplication::processEvents();
    settle();

    Run run;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    auto last = Steady::now();
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Steady::now();
        run.longestGap =
            std::max(run.longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
    });
    auto* start = form.findChild<QPushButton*>(QStringLiteral("Start_Button"));
    probe.start();
    const auto begin = Steady::now();
    last = begin;
    start->click();
    run.seconds = secondsSince(begin);
    probe.stop();
    run.sent = form.state().lists.get(ListId::Enviados).size() - preloaded;
    return run;
}

// A peer's run, from the same settled disk as the program's.
double shell(const std::string& command) {
    settle();
    const auto start = Steady::now();
    if (const int status = std::system(command.c_str()); status != 0) {
        std::printf("  (exit status %d: %s)\n", status, command.c_str());
    }
    return secondsSince(start);
}

double lftpMput(const Office& office) {
    return shell("lftp -c '" + office.lftpOpen() + "cd peer; lcd " + office.send +
                 "; mput *.343' > /dev/null");
}

// One listing of ENV, then the responses present, as a peer would fetch them.
double lftpSearch(const Office& office, const std::vector<std::string>& answered,
                  const std::string& into) {
    std::string script = office.lftpOpen() + "cls -1 ENV/ > /dev/null; lcd " + into + "; mget";
    for (const std::string& r : answered) {
        script += " ENV/" + r;
    }
    return shell("lftp -c '" + script + "' > /dev/null");
}

double curlSearch(const Office& office, const std::vector<std::string>& answered,
                  const std::string& into) {
    const std::string config = office.local.file("curl-search.cfg");
    {
        std::ofstream out(config);
        out << "silent\nuser = \"usuario1234:secreto\"\nlist-only\nurl = \"" << office.curlBase()
            << "ENV/\"\noutput = \"/dev/null\"\n";
        for (const std::string& r : answered) {
            out << "next\nsilent\nuser = \"usuario1234:secreto\"\nurl = \"" << office.curlBase()
                << "ENV/" << r << "\"\noutput = \"" << joinPath(into, r) << "\"\n";
        }
    }
    return shell("curl -K '" + config + "'");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Verdicts verdicts;
    bool complete = true;
    const QStringList parts = app.arguments().mid(1);
    auto runs = [&parts](const char* part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };

    if (runs("pass")) {
        ageDeletions();
        std::printf("Pass of 2,000 new files (letters m and b, folios 000 to 999)\n");
        Run core[2];
        Run window[2];
        double lftp = 0;
        const std::size_t preloads[] = {0, 5000};
        // Every office stays on disk until the runs are done, each kind runs
        // three times, and its best run counts: a file system
        // allocates new files slower for a while after many were deleted
        // (by an earlier bench or test), which would tax whichever run came
        // first.
        std::vector<std::unique_ptr<Office>> offices;
        auto prepared = [&offices](std::size_t preload) -> Office& {
            offices.push_back(std::make_unique<Office>());
            offices.back()->preloadLog(static_cast<int>(preload));
            offices.back()->newFiles(2000);
            return *offices.back();
        };
        auto better = [](Run& best, const Run& run) {
            if (best.seconds == 0 || run.seconds < best.seconds) {
                best = run;
            }
        };
        lftp = lftpMput(prepared(0));
        for (int i = 0; i < 2; ++i) {
            // Core and window alternate, so that neither has all the early
            // or all the late places.
            const bool inWindow[] = {false, true, true, false, false, true};
            Run turns[6];
            for (int t = 0; t < 6; ++t) {
                Office& office = prepared(preloads[i]);
                turns[t] = inWindow[t] ? windowPass(office, preloads[i])
                                       : corePass(office, preloads[i], false);
                better(inWindow[t] ? window[i] : core[i], turns[t]);
                complete = complete && turns[t].sent == 2000;
            }
            std::printf(
                "  %zu entries before: core %.2f, %.2f and %.2f s, window %.2f, %.2f and %.2f s "
                "(longest gaps in events %.0f, %.0f and %.0f ms)\n",
                preloads[i], turns[0].seconds, turns[3].seconds, turns[4].seconds, turns[1].seconds,
                turns[2].seconds, turns[5].seconds, turns[1].longestGap * 1000,
                turns[2].longestGap * 1000, turns[5].longestGap * 1000);
        }
        lftp = std::min(lftp, lftpMput(prepared(0)));
        std::printf("  lftp mput of the same 2,000 files %.2f s (the better of two)\n", lftp);
        verdicts.check("window pass / core pass, 2,000 files, empty lists",
                       window[0].seconds / core[0].seconds, 1.2);
        verdicts.check("window pass / core pass, 2,000 files, 5,000 entries",
                       window[1].seconds / core[1].seconds, 1.2);
        verdicts.check("core pass / lftp mput, 2,000 files", core[0].seconds / lftp, 1.5);
    }

    if (runs("search")) {
        ageDeletions();
        std::printf("Response search: 1,000 markers, 100 answered (one listing, 100 downloads)\n");
        double search[2] = {};
        double lftpSearches[2] = {};
        double curlSearches[2] = {};
        const int older[] = {0, 50000};
        for (int i = 0; i < 2; ++i) {
            Office office;
            const std::vector<std::string> answered = office.markers(1000, 10);
            // Each peer fetches into a folder of its own holding as many
            // older files as the program's.
            office.fillOlder(office.receive, older[i]);
            const std::string lftpDir = office.local.file("lftp-rec");
            const std::string curlDir = office.local.file("curl-rec");
            for (const std::string& dir : {lftpDir, curlDir}) {
                makeDirectory(dir);
                office.fillOlder(dir, older[i]);
            }
            // The best of three runs each, the later ones after each has
            // taken its files away again: this disk makes the first files
            // created in a folder after mass deletions (the last bench's
            // offices) cost up to 1 ms each, in whichever folder the
            // allocator picks, and a 0.1 s job against a server in Python
            // varies by a tenth from run to run.
            search[i] = lftpSearches[i] = curlSearches[i] = 1e9;
            for (int round = 0; round < 3; ++round) {
                if (round > 0) {
                    office.reanswer(1000, 10);
                    for (const std::string& r : answered) {
                        (void)removeFile(joinPath(lftpDir, r));
                        (void)removeFile(joinPath(curlDir, r));
                    }
                }
                lftpSearches[i] = std::min(lftpSearches[i], lftpSearch(office, answered, lftpDir));
                curlSearches[i] = std::min(curlSearches[i], curlSearch(office, answered, curlDir));
                const Run run = corePass(office, 0, true);
                search[i] = std::min(search[i], run.seconds);
                complete = complete && run.received == 100;
            }
            std::printf(
                "  receive folder of %d files (the best of three): torvaval %.3f s, lftp %.3f s, "
                "curl %.3f s\n",
                older[i], search[i], lftpSearches[i], curlSearches[i]);
        }
        verdicts.check("search / lftp, empty receive folder", search[0] / lftpSearches[0], 1.0);
        verdicts.check("search / lftp, 50,000-file receive folder", search[1] / lftpSearches[1],
                       1.0);
    }

    if (runs("slow")) {
        ageDeletions();
        std::printf("Window during a 500-file pass, server answering each command 50 ms late\n");
        Run slow;
        {
            Office office({"--command-delay", "50"});
            office.newFiles(500);
            slow = windowPass(office, 0);
            std::printf("  %.2f s, %zu sent, longest gap in event processing %.0f ms\n",
                        slow.seconds, slow.sent, slow.longestGap * 1000);
            complete = complete && slow.sent == 500;
        }
        verdicts.check("longest gap in events, 500 files at 50 ms a command",
                       slow.longestGap * 1000, 100, " ms");
    }
    if (!complete) {
        std::printf("INCOMPLETE: a run did not send or receive every file\n");
    }
    return verdicts.allMet && complete ? 0 : 1;
}
