// One FTP session of the client against a local server in passive mode: the
// login, N small uploads, N downloads of the same files and N downloads of
// absent responses, as a busy day's passes do; next to lftp over one
// connection, login included: mput of the same files, and mput then mget.
// Counts the transfers that took over 0.5 s (libcurl 7.88's one-second waits
// before a data connection). Each job runs five times, interleaved (session,
// mput, mput and mget, ...), each run into a folder of its own on the server;
// see common/Harness.h for the verdicts. N is the first argument (1,500
// unless given).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/Harness.h"
#include "platform/FileSystem.h"
#include "support/FtpServer.h"
#include "support/TempDir.h"
#include "transport/curl/CurlFtpClient.h"

namespace {

using namespace torva;
using namespace torva::bench;

constexpr double kSlowSeconds = 0.5;
// The client's session may take this many times lftp's for the same transfers.
constexpr double kLftpLimit = 1.5;

std::string fileName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "m%04d%03d.123", i / 1000, i % 1000);
    return name;
}

std::string responseName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "m%04d%03d.err", i / 1000, i % 1000);
    return name;
}

// Single calls of one kind: total, slowest, how many were slow or failed.
struct Calls {
    double total = 0;
    double slowest = 0;
    int slow = 0;
    int failures = 0;

    template <typename Call>
    void time(Call&& call) {
        const auto start = Steady::now();
        failures += !ok(call());
        const double s = secondsSince(start);
        total += s;
        slowest = std::max(slowest, s);
        slow += s > kSlowSeconds;
    }
    void print(const char* what, int n) const {
        std::printf("    %-18s %6.2f s for %d, slowest %.3f s, %d over %.1f s, %d failed\n", what,
                    total, n, slowest, slow, kSlowSeconds, failures);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1500;
    test::TempDir remote;
    test::TempDir local;
    makeDirectory(remote.path() + "/ENV");
    const std::string sendDir = local.file("envio");
    makeDirectory(sendDir);
    for (int i = 0; i < files; ++i) {
        test::writeBytes(sendDir + "/" + fileName(i),
                         "501|" + fileName(i) + "\r\n801|firma\r\n" + std::string(2000, 'x'));
    }
    test::FtpServer::Options options;
    options.root = remote.path();
    test::FtpServer server(options);

    // Each run has its own folders, here and on the server.
    int round = 0;
    auto fresh = [&](const char* kind) {
        const std::string folder = kind + std::to_string(round);
        makeDirectory(remote.path() + "/" + folder);
        makeDirectory(local.file(folder));
        return folder;
    };

    Calls uploads;
    Calls downloads;
    Calls absent;
    Samples loginUploads;
    Samples loginUploadsDownloads;
    loginUploads.name = "client: login and uploads";
    loginUploadsDownloads.name = "client: login, uploads and downloads";
    int sessionFailures = 0;
    std::string folder;
    Job session;
    session.name = "client session";
    session.prepare = [&] { folder = fresh("CLI"); };
    session.call = [&] {
        Calls up;
        Calls down;
        Calls none;
        CurlFtpClient client;
        FtpSettings& s = client.settings();
        s.ServerHost = "127.0.0.1";
        s.ServerPort = server.portText();
        s.UserName = options.user;
        s.UserPassword = options.password;
        s.PassiveMode = 1;
        const auto start = Steady::now();
        if (client.Connect() != ftp::kOk) {
            return false;
        }
        const double login = secondsSince(start);
        for (int i = 0; i < files; ++i) {
            up.time([&] {
                return client.UploadFile(sendDir + "/" + fileName(i), folder + "/" + fileName(i));
            });
        }
        for (int i = 0; i < files; ++i) {
            down.time([&] {
                return client.DownloadFile(local.file(folder) + "/" + fileName(i),
                                           folder + "/" + fileName(i));
            });
        }
        for (int i = 0; i < files; ++i) {
            none.time([&] {
                return client.DownloadFile(local.file(folder) + "/" + responseName(i),
                                           "ENV/" + responseName(i));
            });
        }
        const bool quit = client.Disconnect() == ftp::kOk;
        loginUploads.seconds.push_back(login + up.total);
        loginUploadsDownloads.seconds.push_back(login + up.total + down.total);
        for (auto [all, one] : {std::pair{&uploads, &up}, {&downloads, &down}, {&absent, &none}}) {
            all->total += one->total;
            all->slowest = std::max(all->slowest, one->slowest);
            all->slow += one->slow;
            all->failures += one->failures;
        }
        sessionFailures += up.failures || down.failures || none.failures != files || !quit;
        return true;
    };

    // lftp over one connection, passive: mput of the same files and, when
    // asked, mget of them back.
    auto lftpJob = [&](Job& job, const char* kind, bool thenGet) {
        job.name = thenGet ? "lftp mput and mget" : "lftp mput";
        job.prepare = [&job, &fresh, &local, &options, &server, &sendDir, kind, thenGet] {
            const std::string f = fresh(kind);
            const std::string script = local.file(f + ".lftp");
            std::ofstream out(script);
            out << "set ftp:passive-mode on\nset net:max-retries 1\nset cmd:fail-exit yes\n";
            out << "open -u " << options.user << "," << options.password << " -p "
                << server.portText() << " 127.0.0.1\n";
            out << "lcd " << sendDir << "\nmput -O " << f << " *.123\n";
            if (thenGet) {
                out << "mget -O " << local.file(f) << " " << f << "/*.123\n";
            }
            out << "quit\n";
            job.command = "lftp -f '" + script + "' > /dev/null";
        };
    };
    Job mput;
    Job mputGet;
    lftpJob(mput, "PUT", false);
    lftpJob(mputGet, "GET", true);

    Samples sessions;
    Samples mputs;
    Samples mputGets;
    for (round = 0; round < kRuns; ++round) {
        runOnce(session, sessions);
        runOnce(mput, mputs);
        runOnce(mputGet, mputGets);
    }

    std::printf("%d uploads, %d downloads and %d absent downloads a session, passive mode\n", files,
                files, files);
    printSamples(sessions);
    printSamples(loginUploads);
    printSamples(loginUploadsDownloads);
    printSamples(mputs);
    printSamples(mputGets);
    std::printf("  over the %d sessions:\n", kRuns);
    uploads.print("uploads", files * kRuns);
    downloads.print("downloads", files * kRuns);
    absent.print("absent downloads", files * kRuns);
    std::printf("    transfers over %.1f s: %d of %d\n", kSlowSeconds,
                uploads.slow + downloads.slow + absent.slow, 3 * files * kRuns);

    Verdicts verdicts;
    if (sessionFailures > 0 || sessions.failures > 0) {
        verdicts.incomplete("a session's transfers failed");
    }
    verdicts.ratio("client login + uploads / lftp mput", loginUploads, mputs, kLftpLimit);
    verdicts.ratio("client login + uploads + downloads / lftp mput + mget", loginUploadsDownloads,
                   mputGets, kLftpLimit);
    return verdicts.exitStatus();
}
