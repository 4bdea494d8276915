#include <gtest/gtest.h>

#include <algorithm>

#include "cycle/BuscaRespuestas.h"
#include "PassFixture.h"

#ifdef __linux__
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

// The calls that change what is on the disk or force it there, taken over for
// the whole test program: in a child made to die, the process ends just
// before the chosen one, as a kill between two steps ends it. Elsewhere they
// pass straight through.
namespace {

constexpr int kKilled = 77;
int killAt = -1;  // counted from 0; -1: never
int calls = 0;

void dieHereIfChosen() {
    if (killAt >= 0 && calls++ == killAt) {
        _exit(kKilled);
    }
}

template <typename Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int rename(const char* from, const char* to) noexcept {
    dieHereIfChosen();
    static auto* real = next<int(const char*, const char*)>("rename");
    return real(from, to);
}
int remove(const char* path) noexcept {
    dieHereIfChosen();
    static auto* real = next<int(const char*)>("remove");
    return real(path);
}
int unlink(const char* path) noexcept {
    dieHereIfChosen();
    static auto* real = next<int(const char*)>("unlink");
    return real(path);
}
int fsync(int fd) {
    dieHereIfChosen();
    static auto* real = next<int(int)>("fsync");
    return real(fd);
}
int fdatasync(int fd) {
    dieHereIfChosen();
    static auto* real = next<int(int)>("fdatasync");
    return real(fd);
}
}
#endif

namespace torva::test {
namespace {

#ifdef __linux__
const std::vector<std::pair<std::string, std::string>> kAnswered = {
    {"b1234567.123", "r1234567.123"},
    {"m1234567.123", "m1234567.err"},
    {"e1234567.123", "a1234567.123"},
};

bool logged(const std::vector<std::string>& log, const std::string& response) {
    return std::count(log.begin(), log.end(), "R - " + response + " - 10:00:00") > 0;
}
#endif

// A search killed before each step of its commit in turn (each flush,
// rename and removal), then the next start's search: no marker is ever gone
// without its response in the receive folder and its line in the day's log,
// and the next search leaves every response fetched and recorded.
TEST(SearchKill, AKillAtAnyStepLeavesEveryResponseInTheRecord) {
#ifndef __linux__
    GTEST_SKIP() << "kills a child process made with fork";
#else
    for (int step = 0;; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        PassFixture f;
        for (const auto& [marker, response] : kAnswered) {
            writeBytes(joinPath(f.pend, marker), "marca");
            writeBytes(f.remoteFile("ENV/" + response), "respuesta " + response);
        }
        ListaPendientes(f.ctx);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            killAt = step;
            BuscaRespuestas(f.ctx);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const bool killed = WEXITSTATUS(status) == kKilled;
        ASSERT_TRUE(killed || WEXITSTATUS(status) == 0);

        const std::vector<std::string> afterKill = f.linesOf(f.logPath());
        for (const auto& [marker, response] : kAnswered) {
            if (!pathExists(joinPath(f.pend, marker))) {
                EXPECT_EQ(readBytes(joinPath(f.receive, response)), "respuesta " + response);
                EXPECT_TRUE(logged(afterKill, response)) << response;
            }
        }

        ListaPendientes(f.ctx);
        BuscaRespuestas(f.ctx);
        EXPECT_EQ(f.namesIn(f.pend), std::vector<std::string>{});
        const std::vector<std::string> log = f.linesOf(f.logPath());
        for (const auto& [marker, response] : kAnswered) {
            EXPECT_EQ(readBytes(joinPath(f.receive, response)), "respuesta " + response);
            EXPECT_TRUE(logged(log, response)) << response;
        }
        if (!killed) {
            // The whole search ran: every step has had its kill.
            EXPECT_GE(step, 7);
            break;
        }
    }
#endif
}

}  // namespace
}  // namespace torva::test
