// What the cycle costs a busy office:
// - search: the response search of Iniciar in the real main window
//   (offscreen), 1,000 pending markers all answered on a local FTP server,
//   into an empty receive folder and into one of 50,000 files, next to lftp
//   listing ENV once and fetching the same 1,000 responses into a folder
//   holding as many files, then forcing each to disk as the program does; and
//   the longest gap in the window's event processing meanwhile;
// - load: reading back a 50,000-line daily log, listing 5,000 pending markers
//   and 1,000 idle running ticks, in the core and with the main window showing
//   the state (no target: figures only).
// Each job runs five times, interleaved with its peer; see common/Harness.h
// for the verdicts. Arguments search or load run only that part.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <thread>

#include "common/Harness.h"
#include "common/Office.h"
#include "common/Window.h"
#include "cycle/MuestraPendientes.h"
#include "cycle/TmrControl_Timer.h"
#include "form/MainState.h"
#include "logview/CargaBitacora.h"
#include "logview/DailyLog.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/Form1.h"

namespace {

using namespace torva;
using namespace torva::bench;

constexpr int kMarkers = 1000;
constexpr double kLftpLimit = 1.0;
constexpr double kGapLimitMs = 100;

void searchPart(int older, Verdicts& verdicts) {
    std::printf("Response search: %d markers, all answered, receive folder of %d files\n", kMarkers,
                older);
    Office office;
    const std::vector<std::string> answered = office.markers(kMarkers, 1);
    office.fillOlder(office.receive, older);
    const std::string peerDir = office.local.file("lftp-rec");
    makeDirectory(peerDir);
    office.fillOlder(peerDir, older);

    WindowPass pass;
    std::vector<double> gaps;
    int incomplete = 0;
    Job program;
    program.name = "Iniciar, search of 1,000 responses";
    program.prepare = [&] {
        office.reanswer(kMarkers, 1);
        pass.open(office);
    };
    program.call = [&] { return pass.start(); };
    program.after = [&] {
        incomplete += pass.received() != static_cast<std::size_t>(kMarkers);
        gaps.push_back(pass.gapMs());
        pass.close();
    };

    Job peer;
    peer.name = "lftp cls and mget of them, then fsync each";
    std::string script = office.lftpOpen() + "cls -1 ENV/ > /dev/null; lcd " + peerDir + "; mget";
    for (const std::string& r : answered) {
        script += " ENV/" + r;
    }
    peer.command = "lftp -c '" + script + "' > /dev/null && " + fsyncCommandLine(peerDir);
    peer.prepare = [&] {
        for (const std::string& r : answered) {
            (void)removeFile(joinPath(peerDir, r));
        }
    };

    Samples search;
    Samples lftp;
    interleave(program, search, peer, lftp);
    printSamples(search);
    printSamples(lftp);
    if (incomplete > 0) {
        verdicts.incomplete("a search did not receive every response");
    }
    const std::string what = older ? ", 50,000-file receive folder" : ", empty receive folder";
    verdicts.ratio("search / lftp mget + fsync" + what, search, lftp, kLftpLimit);
    verdicts.value("longest gap in events (median of runs)" + what, gaps, kGapLimitMs, " ms");
}

constexpr int kLogLines = 50000;
constexpr int kPending = 5000;
constexpr int kTicks = 1000;

std::string name(int i) {
    char text[32];
    std::snprintf(text, sizeof text, "m1234%03d.%03d", i % 1000, 1 + (i / 1000) % 343);
    return text;
}

void configure(ConfigRecord& config, const std::string& send, const std::string& receive) {
    config.set(slot::kUser, "usuario1234");
    config.set(slot::kSendDir, send);
    config.set(slot::kReceiveDir, receive);
}

// The log, the markers and idle ticks on a state, five runs each.
void loadPart(const char* title, MainState& state, MainPorts& ports, int day) {
    CycleContext ctx = cycleContext(state, ports);
    Job log;
    log.name = std::string(title) + ": CargaBitacora, 50,000 lines";
    log.settle = false;
    log.prepare = [&] {
        state.lists.set(ListId::Enviados, {});
        state.lists.set(ListId::Recibidos, {});
    };
    log.call = [&] {
        CargaBitacora(state.config, day, state.captions, state.lists);
        return state.lists.get(ListId::Enviados).size() == kLogLines / 2;
    };
    Job pending;
    pending.name = std::string(title) + ": MuestraPendientes, 5,000 markers";
    pending.settle = false;
    pending.call = [&] {
        MuestraPendientes(ctx);
        return state.lists.get(ListId::Pendientes).size() == kPending;
    };
    Job ticks;
    ticks.name = std::string(title) + ": 1,000 idle running ticks";
    ticks.settle = false;
    ticks.prepare = [&] {
        state.captions.set(Caption::StartButton, "&Detener");
        state.gauges.setCycleSeconds(300);
        state.cycle.elapsedSeconds = 1;
        state.gauges.setProgress(1);
    };
    ticks.call = [&] {
        for (int i = 0; i < kTicks; ++i) {
            if (state.cycle.elapsedSeconds >= 299) {
                state.cycle.elapsedSeconds = 1;  // stay in the countdown, no pass
            }
            TmrControl_Timer(ctx);
        }
        return true;
    };
    for (const Job* job : {&log, &pending, &ticks}) {
        printSamples(repeat(*job));
    }
}

void loadParts() {
    std::printf("The day's lists at start-up (figures only, no target)\n");
    test::TempDir dir;
    const std::string send = dir.file("envio");
    const std::string receive = dir.file("recibo");
    const std::string pend = joinPath(send, "Pend");
    for (const std::string& d : {send, receive, pend}) {
        makeDirectory(d);
    }
    ConfigRecord config;
    configure(config, send, receive);
    const int day = 343;
    std::vector<std::string> lines;
    lines.reserve(kLogLines);
    for (int i = 0; i < kLogLines; ++i) {
        lines.push_back(logLine(i % 2 ? LogKind::Recibido : LogKind::Enviado, name(i), "10:00:00"));
    }
    if (appendDailyLog(dailyLogPath(config, day), lines)) {
        std::printf("INCOMPLETE cannot write the log\n");
        return;
    }
    for (int i = 0; i < kPending; ++i) {
        test::writeBytes(joinPath(pend, name(i)), "x");
    }
    test::ScriptedDialogs dialogs;
    SettableClock clock{{2026, 12, 9, 10, 0, 0}};
    {
        MainState state;
        MainPorts ports{dialogs, clock, {"pc", "127.0.0.1"}};
        configure(state.config, send, receive);
        loadPart("core", state, ports, day);
    }
    {
        ui::Form1 form(dialogs, clock, HostIdentity{"pc", "127.0.0.1"});
        form.show();
        MainPorts ports{dialogs, clock, {"pc", "127.0.0.1"}};
        configure(form.state().config, send, receive);
        loadPart("window", form.state(), ports, day);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (int status = 0; fsyncCommand(argc, argv, status)) {
        return status;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Verdicts verdicts;
    const QStringList parts = app.arguments().mid(1);
    auto runs = [&parts](const char* part) {
        return parts.isEmpty() || parts.contains(QLatin1String(part));
    };
    if (runs("search")) {
        // Files created soon after many were deleted (an earlier bench) are
        // slow on this file system for about a minute: let those age first.
        std::printf("(waiting a minute for earlier deletions to age)\n");
        ::sync();
        std::this_thread::sleep_for(std::chrono::seconds(61));
        searchPart(0, verdicts);
        searchPart(50000, verdicts);
    }
    if (runs("load")) {
        loadParts();
    }
    return verdicts.exitStatus();
}
