// Abort from another thread ends a call that waits on a server which stopped
// answering, and keeps the client off the network until ClearAbort.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FtpFixture.h"
#include "platform/FileSystem.h"
#include "support/FtpServer.h"
#include "support/TempDir.h"

namespace torva {
namespace {

using test::FtpFixture;
using test::readBytes;
using test::writeBytes;

// Waits until a line of the server's event log starts with `event`; false
// when none comes, so that a broken server fails the test instead of hanging.
bool waitForEvent(const std::string& log, const std::string& event) {
    for (int i = 0; i < 12000; ++i) {
        if (pathExists(log) && ("\n" + readBytes(log)).find("\n" + event) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A client call on a thread of its own, as the worker runs it.
class CallInFlight {
  public:
    explicit CallInFlight(std::function<FtpCode()> call)
        : thread_([this, call = std::move(call)] { result_ = call(); }) {}
    ~CallInFlight() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    CallInFlight(const CallInFlight&) = delete;
    CallInFlight& operator=(const CallInFlight&) = delete;

    FtpCode result() {
        thread_.join();
        return result_;
    }

  private:
    FtpCode result_ = ftp::kOk;
    std::thread thread_;
};

// Only Abort ends the wait: the client's own time-outs are far away.
void waitLong(FtpFixture& f) {
    FtpTimeouts& t = f.client.settings().timeouts;
    t.connect = t.response = t.stall = t.accept = 60;
    t.call = 120;
}

TEST(CurlFtpAbort, AnUploadWhoseReplyNeverComesEndsCancelledAndNothingLeavesUntilCleared) {
    test::TempDir logs;
    const std::string events = logs.file("events.txt");
    const std::string logins = logs.file("logins.txt");
    FtpFixture f("hang-stor", {"--event-log", events, "--login-log", logins});
    waitLong(f);
    writeBytes(f.localFile("m1234001.123"), std::string(64 * 1024, 'x'));
    writeBytes(f.localFile("m1234002.123"), "segundo");
    ASSERT_EQ(f.client.Connect(), ftp::kOk);

    CallInFlight upload(
        [&] { return f.client.UploadFile(f.localFile("m1234001.123"), "REC/m1234001.123"); });
    const bool withheld = waitForEvent(events, "withheld STOR");
    f.client.Abort();
    EXPECT_TRUE(withheld);
    EXPECT_EQ(upload.result(), ftp::kCancelled);
    EXPECT_FALSE(f.client.IsConnected());

    // Until cleared, every call answers at once without a new login.
    EXPECT_EQ(f.client.Connect(), ftp::kCancelled);
    EXPECT_EQ(f.client.UploadFile(f.localFile("m1234002.123"), "REC/m1234002.123"),
              ftp::kCancelled);
    EXPECT_EQ(f.client.DownloadFiles(f.local.path(), "ENV/general", "*.*"), ftp::kCancelled);
    EXPECT_EQ(f.client.Disconnect(), ftp::kCancelled);
    EXPECT_FALSE(f.client.IsConnected());
    EXPECT_EQ(readBytes(logins), "usuario1234\n");
    EXPECT_FALSE(pathExists(f.remoteFile("REC/m1234002.123")));

    f.client.ClearAbort();
    test::FtpServer::Options options;
    options.root = f.remote.path();
    test::FtpServer answering(options);
    f.client.settings().ServerPort = answering.portText();
    ASSERT_EQ(f.client.Connect(), ftp::kOk);
    EXPECT_EQ(f.client.UploadFile(f.localFile("m1234002.123"), "REC/m1234002.123"), ftp::kOk);
    EXPECT_EQ(readBytes(f.remoteFile("REC/m1234002.123")), "segundo");
    EXPECT_EQ(f.client.Disconnect(), ftp::kOk);
}

TEST(CurlFtpAbort, EveryCallLeftWaitingByTheServerEndsCancelled) {
    struct Case {
        const char* mode;
        const char* event;  // the server has left the call waiting
        bool connectFirst;
        std::function<FtpCode(FtpFixture&)> call;
    };
    const Case cases[] = {
        {"silent", "accepted", false, [](FtpFixture& f) { return f.client.Connect(); }},
        {"mute", "ignored", true,
         [](FtpFixture& f) {
             return f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err");
         }},
        {"mute", "ignored", true,
         [](FtpFixture& f) {
             std::vector<std::string> names;
             return f.client.ListNames("ENV/general", names);
         }},
        {"stall", "stalled", true,
         [](FtpFixture& f) {
             return f.client.DownloadFile(f.localFile("m1234001.err"), "ENV/m1234001.err");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", waiting after " + c.event);
        test::TempDir logs;
        const std::string events = logs.file("events.txt");
        FtpFixture f(c.mode, {"--event-log", events});
        waitLong(f);
        writeBytes(f.remoteFile("ENV/m1234001.err"), std::string(256 * 1024, 'r'));
        if (c.connectFirst) {
            ASSERT_EQ(f.client.Connect(), ftp::kOk);
        }

        CallInFlight call([&] { return c.call(f); });
        const bool waiting = waitForEvent(events, c.event);
        f.client.Abort();
        EXPECT_TRUE(waiting);
        EXPECT_EQ(call.result(), ftp::kCancelled);
        EXPECT_FALSE(f.client.IsConnected());
        EXPECT_EQ(f.localNames(), std::vector<std::string>{});  // no temporary file left
    }
}

}  // namespace
}  // namespace torva
