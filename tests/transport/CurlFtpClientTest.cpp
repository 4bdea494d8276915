/*
 * Runs the libcurl FTP client against the test FTP server held by FtpFixture and checks two
 * things: the FtpCode each call returns and what lies on disk on both sides afterwards. The tests
 * cover login and connection errors, transfers in passive and active mode, and one login serving a
 * whole session. They also cover per-file failures that keep the session, folder downloads and
 * listings, and batches whose downloads appear only at commit. Further tests cover recovery from a
 * restarted or idle-closed server, case-blind local names, and cut or stalled transfers that must
 * leave no partial file. On Linux, an inotify watch counts how often a download lists the local
 * folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "FtpFixture.h"
#include "platform/FolderIndex.h"

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace torva {
namespace {

using test::FtpFixture;
using test::readBytes;
using test::writeBytes;
using Names = std::vector<std::string>;

// Counts what listDirectory finds in dir; the tests use it to show no temporary or partial file
// stayed behind. The error code is not looked at.
std::size_t entriesIn(const std::string& dir) {
    std::error_code ec;
    return listDirectory(dir, ec).size();
}

// A refused login leaves the client disconnected, so a later download answers kNotLoggedIn without
// touching the server. A second Disconnect on a closed session still returns kOk.
TEST(CurlFtpClient, ConnectSucceedsOnlyWithTheRightPassword) {
    FtpFixture f;
    f.useSettings(true, "equivocada");
    EXPECT_EQ(f.client.Connect(), ftp::kLoginRefused);
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_EQ(f.client.DownloadFile(f.localFile("x"), "ENV/x"), ftp::kNotLoggedIn);

    f.useSettings(true, "secreto");
    EXPECT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_TRUE(f.client.IsConnected());
    EXPECT_EQ(f.client.Disconnect(), ftp::kOk);
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_EQ(f.client.Disconnect(), ftp::kOk);
}

// Each bad setting gets its own code. useSettings is called again before each step, so only one
// setting is wrong at a time. Stopping the server turns a good configuration into kConnectFailed.
TEST(CurlFtpClient, ConnectReportsHostPortAndRefusedConnection) {
    FtpFixture f;
    f.client.settings().ServerHost = "Host(0)";
    EXPECT_EQ(f.client.Connect(), ftp::kHostNotFound);
    f.useSettings(true, "secreto");
    f.client.settings().ServerPort = "puerto";
    EXPECT_EQ(f.client.Connect(), ftp::kInvalidParameter);
    f.useSettings(true, "secreto");
    f.server->stop();
    EXPECT_EQ(f.client.Connect(), ftp::kConnectFailed);
    EXPECT_FALSE(f.client.IsConnected());
}

// Both modes run the same checks; useSettings takes the passive flag first.
TEST(CurlFtpClient, UploadsAndDownloadsInPassiveAndActiveMode) {
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpFixture f;
        f.useSettings(passive, "secreto");
        ASSERT_EQ(f.client.Connect(), ftp::kOk);

        // Line ends, a NUL and bytes 0xff 0xfe make any text-mode rewrite or stop at a NUL show as
        // a mismatch against the remote copy.
        std::string bytes = "501|encabezado\r\n801|firma\r\n";
        bytes += std::string(1, '\0') + "\xff\xfe" + std::string(70000, 'x');
        writeBytes(f.localFile("m1234001.123"), bytes);
        EXPECT_EQ(f.client.UploadFile(f.localFile("m1234001.123"), "REC/m1234001.123"), ftp::kOk);
        EXPECT_EQ(readBytes(f.remoteFile("REC/m1234001.123")), bytes);

        writeBytes(f.remoteFile("ENV/m1234001.err"), "respuesta\r\n");
        writeBytes(f.remoteFile("ENV/vacio.err"), "");
        EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
        EXPECT_EQ(readBytes(f.localFile("m1234001.err")), "respuesta\r\n");
        // An empty response still arrives as a file.
        EXPECT_EQ(f.client.DownloadFile(f.localFile("vacio.err"), "ENV/vacio.err"), ftp::kOk);
        // An empty remote file must still give a regular local file of zero bytes.
        EXPECT_TRUE(isRegularFile(f.localFile("vacio.err")));
        EXPECT_EQ(readBytes(f.localFile("vacio.err")), "");
        EXPECT_TRUE(f.client.IsConnected());
    }
}

// The server's login log gets one line per login. Three rounds of calls, including a failing
// download, must add none beyond the first Connect; a new Connect after Disconnect adds exactly
// one.
TEST(CurlFtpClient, OneLoginServesTheWholeSession) {
    test::TempDir logs;
    const std::string logins = logs.file("logins.txt");
    FtpFixture f("normal", {"--login-log", logins});
    writeBytes(f.remoteFile("ENV/general/aviso.gen"), "aviso");
    writeBytes(f.localFile("a.123"), "a");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.client.UploadFile(f.localFile("a.123"), "REC/a.123"), ftp::kOk);
        // ENV/b.err does not exist, so this download fails, yet it must neither end the session
        // nor cost a login.
        EXPECT_NE(f.client.DownloadFile(f.localFile("b.err"), "ENV/b.err"), ftp::kOk);
        EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kOk);
    }
    EXPECT_EQ(readBytes(logins), "usuario1234\n");
    EXPECT_EQ(f.client.Disconnect(), ftp::kOk);
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(readBytes(logins), "usuario1234\nusuario1234\n");
}

// Each per-file failure has its own code and leaves the session connected. A missing remote file
// or folder leaves the local target untouched: an absent file stays absent and "anterior" stays in
// m1234002.err. A missing local source, a missing remote folder on upload and a missing local
// target folder each give their own code.
TEST(CurlFtpClient, MissingFilesFailWithoutEndingTheSession) {
    FtpFixture f;
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    writeBytes(f.localFile("m1234002.err"), "anterior");

    EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"),
              ftp::kRemoteFileUnavailable);
    EXPECT_EQ(f.client.DownloadFile(f.localFile("m1234002.err"), "NOEXISTE/m1234002.err"),
              ftp::kRemoteFileUnavailable);
    EXPECT_FALSE(pathExists(f.localFile("m1234001.err")));
    EXPECT_EQ(readBytes(f.localFile("m1234002.err")), "anterior");
    // The only entry left is m1234002.err.
    EXPECT_EQ(entriesIn(f.local.path()), 1u);  // no temporary file left

    EXPECT_EQ(f.client.UploadFile(f.localFile("no-existe.123"), "REC/no-existe.123"),
              ftp::kLocalOpenFailed);
    writeBytes(f.localFile("a.123"), "a");
    EXPECT_EQ(f.client.UploadFile(f.localFile("a.123"), "NOEXISTE/a.123"),
              ftp::kRemoteAccessDenied);
    writeBytes(f.remoteFile("ENV/x.err"), "x");
    EXPECT_EQ(f.client.DownloadFile(f.local.path() + "/no/existe/x.err", "ENV/x.err"),
              ftp::kLocalCreateFailed);
    EXPECT_TRUE(f.client.IsConnected());
}

// DownloadFiles fetches the plain files whose names match the pattern and skips subfolders and
// their content. With "*.*", even sin_punto, which has no dot, is fetched. An empty folder or a
// pattern with no match returns kOk with nothing written. A missing remote or local folder each
// has its own code.
TEST(CurlFtpClient, DownloadFilesFetchesEveryPlainFileOfTheFolder) {
    FtpFixture f;
    writeBytes(f.remoteFile("ENV/general/aviso.gen"), "aviso general");
    writeBytes(f.remoteFile("ENV/general/aviso.txt"), "aviso particular");
    writeBytes(f.remoteFile("ENV/general/sin_punto"), "");
    makeDirectory(f.remoteFile("ENV/general/sub"));
    writeBytes(f.remoteFile("ENV/general/sub/oculto.txt"), "no");
    makeDirectory(f.remoteFile("ENV/vacio"));
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kOk);
    EXPECT_EQ(readBytes(f.localFile("aviso.gen")), "aviso general");
    EXPECT_EQ(readBytes(f.localFile("aviso.txt")), "aviso particular");
    EXPECT_TRUE(isRegularFile(f.localFile("sin_punto")));
    EXPECT_FALSE(pathExists(f.localFile("sub")));
    EXPECT_FALSE(pathExists(f.localFile("oculto.txt")));
    // The three entries are aviso.gen, aviso.txt and sin_punto.
    EXPECT_EQ(entriesIn(f.local.path()), 3u);

    test::TempDir other;
    EXPECT_EQ(f.client.DownloadFiles(other.path(), "ENV/general", "*.gen"), ftp::kOk);
    EXPECT_EQ(entriesIn(other.path()), 1u);
    EXPECT_EQ(f.client.DownloadFiles(other.path(), "ENV/vacio", "*.*"), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFiles(other.path(), "ENV/general", "*.zzz"), ftp::kOk);
    EXPECT_EQ(entriesIn(other.path()), 1u);

    EXPECT_EQ(f.client.DownloadFiles(other.path(), "ENV/noexiste", "*.*"),
              ftp::kRemoteAccessDenied);
    EXPECT_EQ(f.client.DownloadFiles(other.path() + "/falta", "ENV/general", "*.*"),
              ftp::kLocalDirectoryInvalid);
    EXPECT_TRUE(f.client.IsConnected());
}

TEST(CurlFtpClient, ListNamesGivesTheSafeNamesOfAFolder) {
    // Names no Windows folder can hold come in every listing, as a server
    // on another system may send them.
    test::TempDir extra;
    // The server adds "con" and "punto." to every listing, and neither may appear in the result.
    writeBytes(extra.file("names"), "con\r\npunto.\r\n");
    FtpFixture f("normal", {"--extra-names", extra.file("names")});
    writeBytes(f.remoteFile("ENV/m1234001.err"), "e");
    writeBytes(f.remoteFile("ENV/m1234002.123"), "f");
    makeDirectory(f.remoteFile("ENV/vacio"));
    std::vector<std::string> names{"viejo"};
    // Before login, the call fails and still empties the caller's vector, so no stale name
    // survives.
    EXPECT_EQ(f.client.ListNames("ENV", names), ftp::kNotLoggedIn);
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    ASSERT_EQ(f.client.ListNames("ENV", names), ftp::kOk);
    // Sorted because the order of names is the server's.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"general", "m1234001.err", "m1234002.123", "vacio"}));
    EXPECT_EQ(f.client.ListNames("ENV/vacio", names), ftp::kOk);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(f.client.ListNames("ENV/noexiste", names), ftp::kRemoteAccessDenied);
    EXPECT_TRUE(f.client.IsConnected());
}

TEST(CurlFtpClient, ABatchPutsItsDownloadsInPlaceTogetherAtItsCommit) {
    FtpFixture f;
    for (const char* name : {"a.err", "b.err", "c.err"}) {
        writeBytes(f.remoteFile(std::string("ENV/") + name), std::string("nuevo ") + name);
    }
    writeBytes(f.localFile("a.err"), "viejo");
    makeDirectory(f.localFile("c.err"));  // c.err cannot be put in place
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    std::vector<std::string> listed;
    ASSERT_EQ(f.client.ListNames("ENV", listed), ftp::kOk);

    f.client.BeginDownloadBatch();
    for (const char* name : {"a.err", "b.err", "c.err"}) {
        EXPECT_EQ(f.client.DownloadFile(f.localFile(name), std::string("ENV/") + name), ftp::kOk);
    }
    EXPECT_EQ(readBytes(f.localFile("a.err")), "viejo");
    EXPECT_FALSE(pathExists(f.localFile("b.err")));

    EXPECT_EQ(f.client.CommitDownloadBatch(), ftp::kLocalWriteFailed);
    EXPECT_EQ(f.client.LastReport().failedFiles,
              (std::vector<FtpFileFailure>{{f.localFile("c.err"), ftp::kLocalWriteFailed}}));
    EXPECT_EQ(readBytes(f.localFile("a.err")), "nuevo a.err");
    EXPECT_EQ(readBytes(f.localFile("b.err")), "nuevo b.err");
    EXPECT_TRUE(isDirectory(f.localFile("c.err")));
    EXPECT_EQ(entriesIn(f.local.path()), 3u);  // no temporary file left

    // After the commit, a download is in place when it returns.
    EXPECT_EQ(f.client.DownloadFile(f.localFile("d.err"), "ENV/b.err"), ftp::kOk);
    EXPECT_EQ(readBytes(f.localFile("d.err")), "nuevo b.err");
}

// The fixture, and with it the client, is destroyed inside the block without a commit. The held
// download is dropped: a.err keeps "viejo" and nothing else is left in the folder.
TEST(CurlFtpClient, ABatchNeverCommittedLeavesTheFilesAsTheyWere) {
    test::TempDir local;
    writeBytes(local.file("a.err"), "viejo");
    {
        FtpFixture f;
        writeBytes(f.remoteFile("ENV/a.err"), "nuevo");
        ASSERT_EQ(f.client.Connect(), ftp::kOk);
        f.client.BeginDownloadBatch();
        EXPECT_EQ(f.client.DownloadFile(local.file("a.err"), "ENV/a.err"), ftp::kOk);
    }
    EXPECT_EQ(readBytes(local.file("a.err")), "viejo");
    EXPECT_EQ(entriesIn(local.path()), 1u);
}

// After a restart between calls, the next call logs in again by itself and succeeds. Once the
// server is stopped, the call fails, the session counts as closed and no b.err is created. After a
// second restart, an explicit Connect is needed and works.
TEST(CurlFtpClient, AServerThatGoesAwayIsNoticedAndARestartedOneIsUsedAgain) {
    FtpFixture f;
    writeBytes(f.remoteFile("ENV/a.err"), "a");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    // Restarted between two calls: the next call logs in again by itself.
    f.server->restart();
    EXPECT_EQ(f.client.DownloadFile(f.localFile("a.err"), "ENV/a.err"), ftp::kOk);
    EXPECT_TRUE(f.client.IsConnected());

    // Stopped: the call fails and the session is over.
    f.server->stop();
    EXPECT_NE(f.client.DownloadFile(f.localFile("b.err"), "ENV/a.err"), ftp::kOk);
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_FALSE(pathExists(f.localFile("b.err")));

    f.server->restart();
    EXPECT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(f.localFile("b.err"), "ENV/a.err"), ftp::kOk);
}

// The server closes sessions idle for one second; the 1.6 s sleep passes that, so the download
// must reopen the session unseen by the caller.
TEST(CurlFtpClient, ASessionTheServerClosedWhileIdleIsOpenedAgain) {
    FtpFixture f("normal", {"--idle-timeout", "1"});
    writeBytes(f.remoteFile("ENV/a.err"), "a");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    EXPECT_EQ(f.client.DownloadFile(f.localFile("a.err"), "ENV/a.err"), ftp::kOk);
    EXPECT_TRUE(f.client.IsConnected());
}

// The path names "rec" but only "Rec" exists. The file must land in "Rec", and no second folder
// may be created beside it.
TEST(CurlFtpClient, ALocalFolderIsFoundWithoutRegardToCase) {
    FtpFixture f;
    writeBytes(f.remoteFile("ENV/a.err"), "a");
    makeDirectory(f.local.file("Rec"));
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(f.local.file("rec") + "/a.err", "ENV/a.err"), ftp::kOk);
    EXPECT_EQ(readBytes(f.local.file("Rec") + "/a.err"), "a");
    EXPECT_EQ(entriesIn(f.local.file("Rec")), 1u);
}

#ifdef __linux__
// Counts the times a folder is opened to be listed, as the kernel reports
// them; opening a file inside it or asking about one does not count.
class FolderListings {
  public:
    // Non-blocking, so take() returns as soon as no event is queued instead of waiting. Only open
    // events on the watched folder are asked for.
    explicit FolderListings(const std::string& folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~FolderListings() { ::close(fd_); }
    FolderListings(const FolderListings&) = delete;
    FolderListings& operator=(const FolderListings&) = delete;

    // The listings since the last call.
    int take() {
        int listings = 0;
        // Aligned so each record can be read in place as an inotify_event.
        alignas(inotify_event) char buffer[4096];
        // Reads until read stops returning bytes; with IN_NONBLOCK, an empty queue makes it return
        // -1, which ends the loop.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An open of the watched folder itself carries IN_ISDIR and no name (len 0). Opens
                // of entries inside carry a name and are not counted.
                listings += (event->mask & IN_ISDIR) && event->len == 0 ? 1 : 0;
                // Each record is the fixed header followed by len bytes of name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return listings;
    }

  private:
    int fd_;
};

// The first download of a session lists the folder once. A FolderIndex also lists it once when
// built. Downloads to paths taken from it list nothing more, even when one fails.
// receive.pathOf("m1234002.err") leads to the existing M1234002.ERR, which gets the new content,
// and no lowercase twin appears.
TEST(CurlFtpClient, ADownloadListsNoFolderAndReplacesTheFileTheCallerNames) {
    FtpFixture f;
    for (const char* name : {"m1234001.err", "m1234002.err", "m1234003.err"}) {
        writeBytes(f.remoteFile(std::string("ENV/") + name), name);
    }
    writeBytes(f.localFile("M1234002.ERR"), "anterior");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    FolderListings listings(f.local.path());
    // The session's first download into a folder has it looked at once for a
    // killed download's leftovers.
    ASSERT_EQ(f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
    ASSERT_EQ(listings.take(), 1);

    const FolderIndex receive(f.local.path());
    ASSERT_EQ(listings.take(), 1);
    EXPECT_EQ(f.client.DownloadFile(receive.pathOf("m1234002.err"), "ENV/m1234002.err"), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(receive.pathOf("m1234003.err"), "ENV/m1234003.err"), ftp::kOk);
    EXPECT_NE(f.client.DownloadFile(receive.pathOf("m1234004.err"), "ENV/m1234004.err"), ftp::kOk);
    EXPECT_EQ(listings.take(), 0);

    EXPECT_EQ(readBytes(f.localFile("M1234002.ERR")), "m1234002.err");
    EXPECT_EQ(f.localNames(), (Names{"M1234002.ERR", "m1234001.err", "m1234003.err"}));

    // A new session looks again, once.
    ASSERT_EQ(f.client.Disconnect(), ftp::kOk);
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    (void)listings.take();
    EXPECT_EQ(f.client.DownloadFile(receive.pathOf("m1234001.err"), "ENV/m1234001.err"), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFile(receive.pathOf("m1234003.err"), "ENV/m1234003.err"), ftp::kOk);
    // A new session lists once more on its first download, and not again for the second.
    EXPECT_EQ(listings.take(), 1);
}
#endif

// A folder download matching an existing file under another case replaces AVISO.GEN, and no
// aviso.gen is added beside it.
TEST(CurlFtpClient, AFolderDownloadReplacesAFileThereUnderAnotherCase) {
    FtpFixture f;
    writeBytes(f.remoteFile("ENV/general/aviso.gen"), "nuevo");
    writeBytes(f.localFile("AVISO.GEN"), "anterior");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kOk);
    EXPECT_EQ(f.localNames(), Names{"AVISO.GEN"});
    EXPECT_EQ(readBytes(f.localFile("AVISO.GEN")), "nuevo");
}

// A server that accepts but never greets gives kServerUnavailable; the 10 s bound shows the
// client's own time-out ended the wait.
TEST(CurlFtpClient, ASilentServerGivesATimeOutCode) {
    FtpFixture f("silent");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(f.client.Connect(), ftp::kServerUnavailable);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_FALSE(f.client.IsConnected());
}

// The server cuts each transfer after 10000 bytes, so the 1 MiB file never arrives whole. The old
// grande.err keeps "anterior", nuevo.err is never created and grande.err is the only entry. The
// session survives, and the 8-byte chico.err arrives whole.
TEST(CurlFtpClient, ATransferCutMidwayLeavesNoPartialFile) {
    FtpFixture f("cut", {"--cut-bytes", "10000"});
    writeBytes(f.remoteFile("ENV/grande.err"), std::string(1 << 20, 'r'));
    writeBytes(f.remoteFile("ENV/chico.err"), "completo");
    writeBytes(f.localFile("grande.err"), "anterior");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    EXPECT_EQ(f.client.DownloadFile(f.localFile("grande.err"), "ENV/grande.err"), ftp::kReadFailed);
    // A comparison inside EXPECT_TRUE, so a failure does not print up to a megabyte of content.
    EXPECT_TRUE(readBytes(f.localFile("grande.err")) == "anterior");
    EXPECT_EQ(f.client.DownloadFile(f.localFile("nuevo.err"), "ENV/grande.err"), ftp::kReadFailed);
    EXPECT_FALSE(pathExists(f.localFile("nuevo.err")));
    EXPECT_EQ(entriesIn(f.local.path()), 1u);

    // A file shorter than the cut arrives whole, in the same session.
    EXPECT_TRUE(f.client.IsConnected());
    EXPECT_EQ(f.client.DownloadFile(f.localFile("chico.err"), "ENV/chico.err"), ftp::kOk);
    EXPECT_EQ(readBytes(f.localFile("chico.err")), "completo");
}

// The server stops sending after 10000 bytes without closing. The download must end with
// kReadFailed in under 10 s and leave the folder empty.
TEST(CurlFtpClient, AStalledTransferEndsWithATimeOutCode) {
    FtpFixture f("stall", {"--cut-bytes", "10000"});
    writeBytes(f.remoteFile("ENV/grande.err"), std::string(1 << 20, 'r'));
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(f.client.DownloadFile(f.localFile("grande.err"), "ENV/grande.err"), ftp::kReadFailed);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(entriesIn(f.local.path()), 0u);
}

}  // namespace
}  // namespace torva
