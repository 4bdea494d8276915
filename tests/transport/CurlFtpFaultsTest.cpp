// The client against servers that fail: killed, silent, trickling, closing,
// refusing single files, listing hostile names; and local writes that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "FtpFixture.h"

namespace torva {

// Gives gtest a readable form for failed-file entries, the name and the code's number joined by a
// colon, so a mismatch in a failedFiles comparison shows which file and code differ.
void PrintTo(const FtpFileFailure& f, std::ostream* os) {
    *os << f.name << ":" << codeNumber(f.code);
}

namespace {

using test::FtpFixture;
using test::readBytes;
using test::writeBytes;
using Clock = std::chrono::steady_clock;
using Names = std::vector<std::string>;

// Elapsed time as fractional seconds, read from the steady clock so a change to the wall clock
// during a test cannot shorten or stretch a measured wait.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(CurlFtpFaults, AFolderDownloadGoesOnPastFilesThatFailAndReportsThem) {
    // The server refuses b.gen alone, so one file fails remotely while d.gen is made to fail
    // locally.
    FtpFixture f("normal", {"--refuse", "b.gen"});
    for (const char* name : {"a.gen", "b.gen", "c.gen", "d.gen", "e.gen"}) {
        writeBytes(f.remoteFile(std::string("ENV/general/") + name), name);
    }
    // A folder where d.gen must go: the local write of d.gen fails.
    makeDirectory(f.localFile("d.gen"));
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    // The call's result is b.gen's code, not d.gen's local write code, although both files failed.
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"),
              ftp::kRemoteFileUnavailable);
    // Each failure is listed once with its own code, in the order b.gen then d.gen.
    EXPECT_EQ(f.client.LastReport().failedFiles,
              (std::vector<FtpFileFailure>{{"b.gen", ftp::kRemoteFileUnavailable},
                                           {"d.gen", ftp::kLocalWriteFailed}}));
    for (const char* name : {"a.gen", "c.gen", "e.gen"}) {
        EXPECT_EQ(readBytes(f.localFile(name)), name);
    }
    // d.gen is still the folder made above and nothing is left for b.gen, so a failed file leaves
    // no partial file beside the ones that arrived.
    EXPECT_EQ(f.localNames(), (Names{"a.gen", "c.gen", "d.gen", "e.gen"}));
    // Per-file failures do not end the session.
    EXPECT_TRUE(f.client.IsConnected());

    // A call that succeeds reports nothing left over.
    std::filesystem::remove(toFsPath(f.localFile("d.gen")));
    // The pattern d.* matches d.gen alone; with the folder gone it now arrives, and the empty
    // report shows that each call starts a fresh report.
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "d.*"), ftp::kOk);
    EXPECT_TRUE(f.client.LastReport().failedFiles.empty());
}

#ifndef _WIN32
// Files of this process may not grow past `bytes` while it lives: writes
// beyond fail as on a full disk.
class FileSizeLimit {
  public:
    // Ignores SIGXFSZ before lowering the limit, so a write past the limit fails with an error
    // instead of killing the test process; only the soft limit changes and the hard one keeps its
    // saved value.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and then the previous handler, so later tests write without a
    // bound.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    // The limit in force before construction, restored by the destructor.
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(CurlFtpFaults, AFileThatFillsTheDiskIsReportedAndTheOthersArrive) {
    FtpFixture f;
    writeBytes(f.remoteFile("ENV/general/a.gen"), "a");
    // 1 << 20 is 1048576 bytes, far past the 65536-byte limit set below, while a.gen and z.gen are
    // one byte each.
    writeBytes(f.remoteFile("ENV/general/grande.gen"), std::string(1 << 20, 'g'));
    writeBytes(f.remoteFile("ENV/general/z.gen"), "z");
    // An earlier local copy whose bytes must survive the failed download.
    writeBytes(f.localFile("grande.gen"), "anterior");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    {
        // The limit lives only in this block, so the checks below and later writes run without it.
        const FileSizeLimit full(64 * 1024);
        EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"),
                  ftp::kLocalWriteFailed);
    }
    EXPECT_EQ(f.client.LastReport().failedFiles,
              (std::vector<FtpFileFailure>{{"grande.gen", ftp::kLocalWriteFailed}}));
    // The failed download did not overwrite or truncate the earlier grande.gen.
    EXPECT_EQ(readBytes(f.localFile("grande.gen")), "anterior");
    // No temporary file is left beside the three names.
    EXPECT_EQ(f.localNames(), (Names{"a.gen", "grande.gen", "z.gen"}));
    EXPECT_TRUE(f.client.IsConnected());
}
#endif

TEST(CurlFtpFaults, ListedNamesNeverMeetTemporaryFilesAndCaseTwinsAreFetchedOnce) {
    // Names no Windows folder can hold (a case twin, devices) come in the
    // listing only, as a server on another system may send them.
    test::TempDir extra;
    // Three CRLF-separated names the server lists without holding files for them; a.gen becomes a
    // reported failure while nul.txt and CON are left out without one.
    writeBytes(extra.file("names"), "a.gen\r\nnul.txt\r\nCON\r\n");
    FtpFixture f("normal", {"--extra-names", extra.file("names")});
    const std::string longName = std::string(251, 'n') + ".gen";  // 255 bytes
    // ~tv0000abcd.part matches the client's own temporary pattern and is never fetched or listed;
    // ~zz.gen.tmp is an ordinary name and is fetched.
    const std::pair<std::string, std::string> files[] = {
        {"~zz.gen.tmp", "listed first"},
        {"zz.gen", "zz"},
        {longName, "long"},
        {"A.GEN", "capitals"},
        {"~tv0000abcd.part", "looks like ours"},
    };
    for (const auto& [name, bytes] : files) {
        writeBytes(f.remoteFile("ENV/general/" + name), bytes);
    }
    // Left by a killed download long ago, and by one that may still run.
    const std::string stale = f.localFile("~tv12345678.part");
    const std::string recent = f.localFile("~tv9abcdef0.part");
    writeBytes(stale, "stale");
    writeBytes(recent, "recent");
    // Backdates stale by an hour; after the download stale is gone while the recent one, which may
    // belong to a running download, stays.
    std::filesystem::last_write_time(
        toFsPath(stale), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    // Only a.gen, the case twin of A.GEN, is reported; A.GEN itself arrives once with its own
    // bytes.
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kInvalidFileName);
    EXPECT_EQ(f.client.LastReport().failedFiles,
              (std::vector<FtpFileFailure>{{"a.gen", ftp::kInvalidFileName}}));
    EXPECT_EQ(readBytes(f.localFile("~zz.gen.tmp")), "listed first");
    EXPECT_EQ(readBytes(f.localFile("zz.gen")), "zz");
    EXPECT_EQ(readBytes(f.localFile(longName)), "long");
    EXPECT_EQ(readBytes(f.localFile("A.GEN")), "capitals");
    // The set lacks the stale part file, the remote ~tv part file, nul.txt and CON.
    EXPECT_EQ(f.localNames(),
              (Names{"A.GEN", longName, "zz.gen", "~tv9abcdef0.part", "~zz.gen.tmp"}));

    std::vector<std::string> names;
    // ListNames drops the same names the download skips: the extra listing lines and the name
    // shaped like a client temporary file.
    ASSERT_EQ(f.client.ListNames("ENV/general", names), ftp::kOk);
    // Sorted first, since the test does not rely on the server's listing order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"A.GEN", longName, "zz.gen", "~zz.gen.tmp"}));
}

TEST(CurlFtpFaults, HostileListingLinesAreNeverFetched) {
    test::TempDir extra;
    // Lines with a parent step, an absolute path, a subfolder, a device name, a trailing dot and
    // non-ASCII bytes; none may become a local file.
    writeBytes(extra.file("names"),
               "../fuera.gen\r\n/etc/passwd\r\nsub/x.gen\r\nCOM1\r\nfin.\r\n\xff\xfe.gen\r\n");
    FtpFixture f("normal", {"--extra-names", extra.file("names")});
    writeBytes(f.remoteFile("ENV/general/bueno.gen"), "bueno");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    // These lines are skipped without turning the call's result into a failure.
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kOk);
    EXPECT_EQ(f.localNames(), (Names{"bueno.gen"}));
    // Checks the folder above the local one too, so a parent-step name could not write outside the
    // target.
    EXPECT_FALSE(pathExists(f.local.path() + "/../fuera.gen"));
}

TEST(CurlFtpFaults, AnUploadRefusedMidwayLeavesNoPartialRemoteFile) {
    // The server accepts 10000 bytes of an upload and then refuses the rest; the 1 MiB file
    // crosses that point.
    FtpFixture f("cut", {"--cut-bytes", "10000"});
    writeBytes(f.localFile("m1234001.123"), std::string(1 << 20, 'm'));
    writeBytes(f.localFile("m1234002.123"), "corto");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    EXPECT_NE(f.client.UploadFile(f.localFile("m1234001.123"), "REC/m1234001.123"), ftp::kOk);
    EXPECT_FALSE(pathExists(f.remoteFile("REC/m1234001.123")));
    // The part the server took was removed, so no partial upload is reported.
    EXPECT_FALSE(f.client.LastReport().partialUploadLeft);
    // The session goes on, and the upload keeps its final name.
    EXPECT_EQ(f.client.UploadFile(f.localFile("m1234002.123"), "REC/m1234002.123"), ftp::kOk);
    EXPECT_EQ(readBytes(f.remoteFile("REC/m1234002.123")), "corto");
}

TEST(CurlFtpFaults, AServerKilledMidTransferGivesAClosedConnection) {
    // Both directions run against a fresh server each time, as the die mode ends the server.
    for (const bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        FtpFixture f("die", {"--cut-bytes", "10000"});
        writeBytes(f.localFile("m1234001.123"), std::string(1 << 20, 'm'));
        writeBytes(f.remoteFile("ENV/m1234001.err"), std::string(1 << 20, 'r'));
        ASSERT_EQ(f.client.Connect(), ftp::kOk);
        const FtpCode code =
            upload ? f.client.UploadFile(f.localFile("m1234001.123"), "REC/m1234001.123")
                   : f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err");
        EXPECT_EQ(code, ftp::kConnectionClosed);
        EXPECT_FALSE(f.client.IsConnected());
        // The part that reached the server cannot be removed: the caller is told.
        EXPECT_EQ(f.client.LastReport().partialUploadLeft, upload);
        // A killed download leaves no local file; only the upload's source remains.
        EXPECT_EQ(f.localNames(), Names{"m1234001.123"});
    }
}

TEST(CurlFtpFaults, A421AndCloseGivesAClosedConnection) {
    // A server that answers with 421 and closes the control connection.
    FtpFixture f("close421");
    writeBytes(f.remoteFile("ENV/m1234001.err"), "r");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"),
              ftp::kConnectionClosed);
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_TRUE(f.localNames().empty());
}

TEST(CurlFtpFaults, AServerSilentAfterLoginHoldsNoCallPastItsBound) {
    FtpFixture f("mute");
    // One wait for a reply fits the call's bound, a retry's second one would not.
    f.client.settings().timeouts.response = 3;
    f.client.settings().timeouts.call = 4;
    writeBytes(f.remoteFile("ENV/m1234001.err"), "r");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    auto start = Clock::now();
    EXPECT_NE(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
    EXPECT_LT(secondsSince(start), 5.0);
    EXPECT_TRUE(f.localNames().empty());

    // QUIT unanswered: awaited for the quit bound, then reported.
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    start = Clock::now();
    EXPECT_EQ(f.client.Disconnect(), ftp::kServerUnavailable);
    // The quit wait ends well before the 3 s response bound, so Disconnect uses its own shorter
    // bound.
    EXPECT_LT(secondsSince(start), 1.8);
    EXPECT_FALSE(f.client.IsConnected());
}

TEST(CurlFtpFaults, ATricklingTransferIsAStall) {
    // The server sends 20 bytes a second, so the 400-byte file would need 20 s.
    FtpFixture f("trickle", {"--rate", "20"});
    writeBytes(f.remoteFile("ENV/m1234001.err"), std::string(400, 'r'));  // 20 s at 20 B/s
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    const auto start = Clock::now();
    // A transfer that slow counts as a stall and is reported as a read failure long before it
    // would finish.
    EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"),
              ftp::kReadFailed);
    // 8 s bounds the stall detection, well under the 20 s the file needs.
    EXPECT_LT(secondsSince(start), 8.0);
    EXPECT_TRUE(f.localNames().empty());
}

}  // namespace
}  // namespace torva
