// A busy office's pass in the real main window (offscreen) against a local
// FTP server, next to lftp's mput of the same files to the same server:
// - Iniciar with 2,000 new files (letters m and b, folios 000 to 999), with an
//   empty day and with 5,000 entries already in the day's log;
// - the same with an empty day while two other processes keep both cores busy;
// - the longest gap in the window's event processing during each of those
//   passes, and during a 100-file pass against a server that answers each
//   command 50 ms late;
// - Iniciar with 500 new files over explicit FTPS (the server's TLS mode with
//   an authority made here), next to lftp with ftp:ssl-force and
//   ftp:ssl-protect-data to the same server.
// Each job runs five times, interleaved with its peer; see common/Harness.h
// for the verdicts. Arguments pass, busy, slow or tls run only those parts.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <QApplication>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/Harness.h"
#include "common/Office.h"
#include "common/Window.h"
#include "platform/FileSystem.h"
#include "profiles/ProfileSettingsFile.h"
#include "support/TestCa.h"

namespace {

using namespace torva;
using namespace torva::bench;

constexpr int kFiles = 2000;
constexpr double kLftpLimit = 1.3;
constexpr double kGapLimitMs = 100;
constexpr int kTlsFiles = 500;
constexpr double kTlsLftpLimit = 1.5;

// ext4 without a journal passes over inodes freed in the last minute when it
// looks for a free one, so every file created soon after many were deleted
// (an earlier bench or test) costs a search through them. Each part starts
// after the deletions before it have aged; within a part nothing is deleted
// until its runs are done.
void ageDeletions() {
    std::printf("(waiting a minute for earlier deletions to age)\n");
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(61));
}

// The offices of a part, kept until its runs are done.
struct Offices {
    std::vector<std::unique_ptr<Office>> all;
    Office& add(std::vector<std::string> serverArgs = {}) {
        all.push_back(std::make_unique<Office>(std::move(serverArgs)));
        return *all.back();
    }
};

// Window pass against lftp mput of the same files, runs interleaved; the
// gaps of the window's runs go to gaps.
void passAgainstLftp(Offices& offices, int preload, Samples& window, Samples& lftp,
                     std::vector<double>& gaps, int& incomplete) {
    WindowPass pass;
    Office* office = nullptr;
    Job program;
    program.name = "window pass, " + std::to_string(kFiles) + " files";
    program.prepare = [&] {
        office = &offices.add();
        office->preloadLog(preload);
        office->newFiles(kFiles);
        // The peer's copy of the same files, sent to the same server.
        makeDirectory(office->local.file("peer-send"));
        office->newFiles(kFiles, office->local.file("peer-send"));
        pass.open(*office);
    };
    program.call = [&] { return pass.start(); };
    program.after = [&] {
        incomplete += pass.sent() != static_cast<std::size_t>(kFiles + preload);
        gaps.push_back(pass.gapMs());
        pass.close();
    };
    Job peer;
    peer.name = "lftp mput of the same files";
    peer.prepare = [&] {
        peer.command = "lftp -c '" + office->lftpOpen() + "cd peer; lcd " +
                       office->local.file("peer-send") + "; mput *.343' > /dev/null";
    };
    interleave(program, window, peer, lftp);
}

void passPart(const char* title, int preload, Offices& offices, Verdicts& verdicts, bool busy) {
    std::printf("%s\n", title);
    Samples window;
    Samples lftp;
    std::vector<double> gaps;
    int incomplete = 0;
    {
        std::unique_ptr<Spinners> spinners;
        if (busy) {
            spinners = std::make_unique<Spinners>(2);
        }
        passAgainstLftp(offices, preload, window, lftp, gaps, incomplete);
    }
    printSamples(window);
    printSamples(lftp);
    if (incomplete > 0) {
        verdicts.incomplete(std::string(title) + ": a pass did not send every file");
    }
    const std::string what = busy ? ", busy cores" : preload ? ", 5,000 entries" : ", empty day";
    verdicts.ratio("window pass / lftp mput" + what, window, lftp, kLftpLimit);
    verdicts.value("longest gap in events (median of runs)" + what, gaps, kGapLimitMs, " ms");
}

// A pass over explicit FTPS against lftp forcing TLS on both connections.
void tlsPart(Verdicts& verdicts) {
    std::printf("Pass of %d new files over explicit FTPS\n", kTlsFiles);
    test::TempDir pki;
    test::TestCa ca(pki.path(), "bench");
    const test::TestCa::Issued cert = ca.issue("servidor");
    Offices offices;
    WindowPass pass;
    Office* office = nullptr;
    int incomplete = 0;
    Job program;
    program.name = "window pass over TLS, " + std::to_string(kTlsFiles) + " files";
    program.prepare = [&] {
        office = &offices.add({"--tls-cert", cert.certificate, "--tls-key", cert.key});
        if (writeProfileSettings(settingsFilePath(office->local.path(), 0), {true, ca.caFile()})) {
            throw std::runtime_error("the profile's settings file could not be written");
        }
        office->newFiles(kTlsFiles);
        makeDirectory(office->local.file("peer-send"));
        office->newFiles(kTlsFiles, office->local.file("peer-send"));
        pass.open(*office);
    };
    program.call = [&] { return pass.start(); };
    program.after = [&] {
        incomplete += pass.sent() != static_cast<std::size_t>(kTlsFiles);
        pass.close();
    };
    Job peer;
    peer.name = "lftp mput over TLS of the same files";
    peer.prepare = [&] {
        peer.command =
            "lftp -c 'set ftp:ssl-force true; set ftp:ssl-protect-data true; "
            "set ssl:ca-file " +
            ca.caFile() + "; " + office->lftpOpen() + "cd peer; lcd " +
            office->local.file("peer-send") + "; mput *.343' > /dev/null";
    };
    Samples window;
    Samples lftp;
    interleave(program, window, peer, lftp);
    printSamples(window);
    printSamples(lftp);
    if (incomplete > 0) {
        verdicts.incomplete("TLS: a pass did not send every file");
    }
    verdicts.ratio("window pass / lftp mput, explicit FTPS", window, lftp, kTlsLftpLimit);
}

}  // namespace

int main(int argc, char* argv[]) {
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

    if (runs("pass") || runs("busy")) {
        ageDeletions();
        Offices offices;
        if (runs("pass")) {
            passPart("Pass of 2,000 new files, empty day", 0, offices, verdicts, false);
            passPart("Pass of 2,000 new files, 5,000 entries in the day's log", 5000, offices,
                     verdicts, false);
        }
        if (runs("busy")) {
            passPart("Pass of 2,000 new files, empty day, two other processes spinning", 0, offices,
                     verdicts, true);
        }
    }

    if (runs("slow")) {
        ageDeletions();
        std::printf("Window during a 100-file pass, server answering each command 50 ms late\n");
        Offices offices;
        WindowPass pass;
        std::vector<double> gaps;
        int incomplete = 0;
        Job job;
        job.name = "window pass, 100 files, 50 ms a command";
        job.prepare = [&] {
            Office& office = offices.add({"--command-delay", "50"});
            office.newFiles(100);
            pass.open(office);
        };
        job.call = [&] { return pass.start(); };
        job.after = [&] {
            incomplete += pass.sent() != 100;
            gaps.push_back(pass.gapMs());
            pass.close();
        };
        printSamples(repeat(job));
        if (incomplete > 0) {
            verdicts.incomplete("slow server: a pass did not send every file");
        }
        verdicts.value("longest gap in events (median of runs), slow server", gaps, kGapLimitMs,
                       " ms");
    }
    if (runs("tls")) {
        ageDeletions();
        tlsPart(verdicts);
    }
    return verdicts.exitStatus();
}
