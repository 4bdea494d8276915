#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace torva {
namespace {

// A second holder, in this process or another one, is refused and told who
// holds the lock; once the holder lets go (or is gone), it is taken.
TEST(FolderLock, ASecondHolderIsRefusedAndToldWhoHoldsIt) {
    test::TempDir dir;
    const std::string path = joinPath(dir.path(), ".torvaval.lock");
    FolderLock first;
    std::string heldBy;
    std::error_code error;
    ASSERT_EQ(first.lock(path, "pc-uno\nana\n", heldBy, error), FolderLock::Outcome::Taken);

    FolderLock second;
    EXPECT_EQ(second.lock(path, "pc-dos\nbeto\n", heldBy, error),
              FolderLock::Outcome::HeldElsewhere);
    EXPECT_EQ(heldBy, "pc-uno\nana\n");
    EXPECT_FALSE(second.locked());

    first.unlock();
    EXPECT_EQ(second.lock(path, "pc-dos\nbeto\n", heldBy, error), FolderLock::Outcome::Taken);
    EXPECT_TRUE(second.locked());
}

// Shared holders go together; one of them is made exclusive only alone, and
// an exclusive holder keeps every other out.
TEST(FolderLock, SharedHoldersGoTogetherAndExcludeAnExclusiveOne) {
    test::TempDir dir;
    const std::string path = joinPath(dir.path(), ".usuarios.lock");
    std::string heldBy;
    std::error_code error;
    FolderLock a;
    FolderLock b;
    FolderLock c;
    using Mode = FolderLock::Mode;
    ASSERT_EQ(a.lock(path, {}, heldBy, error, Mode::Shared), FolderLock::Outcome::Taken);
    ASSERT_EQ(b.lock(path, {}, heldBy, error, Mode::Shared), FolderLock::Outcome::Taken);
    EXPECT_EQ(c.lock(path, "pc\n", heldBy, error), FolderLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(a.makeExclusive());
    EXPECT_TRUE(a.locked());  // shared again

    b.unlock();
    EXPECT_TRUE(a.makeExclusive());
    EXPECT_EQ(b.lock(path, {}, heldBy, error, Mode::Shared), FolderLock::Outcome::HeldElsewhere);
    a.makeShared();
    EXPECT_EQ(b.lock(path, {}, heldBy, error, Mode::Shared), FolderLock::Outcome::Taken);
}

TEST(FolderLock, AFileThatCannotBeMadeIsAFailure) {
    test::TempDir dir;
    FolderLock lock;
    std::string heldBy;
    std::error_code error;
    EXPECT_EQ(lock.lock(joinPath(dir.path(), "no-existe/.torvaval.lock"), "pc\n", heldBy, error),
              FolderLock::Outcome::Failed);
    EXPECT_TRUE(error);
    EXPECT_FALSE(lock.locked());
}

#ifndef _WIN32
// Another process holds the lock; killed, it leaves no stale lock behind.
TEST(FolderLock, AnotherProcessHoldsItUntilItIsGone) {
    test::TempDir dir;
    const std::string path = joinPath(dir.path(), ".torvaval.lock");
    const std::string script =
        "import fcntl,os,sys\n"
        "f=open(sys.argv[1],'w'); fcntl.flock(f, fcntl.LOCK_EX)\n"
        "f.write('pc-otra\\nluz\\n'); f.flush(); print('ready', flush=True)\n"
        "sys.stdin.read()\n";
    const std::string scriptPath = joinPath(dir.path(), "holder.py");
    ASSERT_FALSE(writeFileAtomic(scriptPath, script));
    FILE* holder = ::popen((std::string(TORVA_PYTHON) + " " + scriptPath + " " + path + " > " +
                            joinPath(dir.path(), "ready") + " 2>&1")
                               .c_str(),
                           "w");
    ASSERT_NE(holder, nullptr);
    std::string ready;
    while (ready.find("ready") == std::string::npos) {
        if (readFileBytes(joinPath(dir.path(), "ready"), ready)) {
            ready.clear();
        }
    }
    FolderLock lock;
    std::string heldBy;
    std::error_code error;
    EXPECT_EQ(lock.lock(path, "pc\nyo\n", heldBy, error), FolderLock::Outcome::HeldElsewhere);
    EXPECT_EQ(heldBy, "pc-otra\nluz\n");

    ::pclose(holder);  // its stdin closes: it ends, and its lock with it
    EXPECT_EQ(lock.lock(path, "pc\nyo\n", heldBy, error), FolderLock::Outcome::Taken);
}
#endif

}  // namespace
}  // namespace torva
