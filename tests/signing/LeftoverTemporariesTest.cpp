#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TailRewrite.h"
#include "signing/LeftoverTemporaries.h"
#include "support/FailingFileOps.h"
#include "support/TempDir.h"

namespace torva::test {
namespace {

std::vector<std::string> names(const std::vector<DirEntry>& entries) {
    std::vector<std::string> out;
    for (const DirEntry& e : entries) {
        out.push_back(e.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::error_code ec;
    return names(listDirectory(folder, ec));
}

// Only the temporary file of a file beside it goes: names the operator gave
// that merely look like one stay.
TEST(LeftoverTemporaries, RemovesOnlyTheTemporaryFileOfAFileBesideIt) {
    TempDir dir;
    for (const char* name : {"m1234001.123", "M1234002.123", "bitacora", "~operator.tmp",
                             "notes.tmp", "~$m1234001.123", "m1234003.123.tmp"}) {
        writeBytes(dir.file(name), "x");
    }
    // Cut short: a repair, a registry write (by their writers' own names).
    for (const char* name : {"m1234001.123", "M1234002.123", "bitacora"}) {
        writeBytes(temporaryPathFor(dir.file(name)), "cut");
    }
    ASSERT_FALSE(makeDirectory(dir.file("Pend")));
    ASSERT_FALSE(makeDirectory(temporaryPathFor(dir.file("Pend"))));  // a folder is never removed

    std::error_code ec;
    std::vector<DirEntry> entries = listDirectory(dir.path(), ec);
    EXPECT_FALSE(removeLeftoverTemporaries(dir.path(), entries));
    const std::vector<std::string> kept = {
        "M1234002.123", "Pend",           "bitacora",  "m1234001.123", "m1234003.123.tmp",
        "notes.tmp",    "~$m1234001.123", "~Pend.tmp", "~operator.tmp"};
    EXPECT_EQ(namesIn(dir.path()), kept);
    EXPECT_EQ(names(entries), kept);
}

// A file whose end was being changed in place when the program stopped gets
// its old end back; a journal with no file beside it stays.
TEST(LeftoverTemporaries, GivesAFileWhoseEndWasBeingChangedItsOldEnd) {
    TempDir dir;
    const std::string path = dir.file("c1234001.123");
    const std::string original = "500|1|\r\n801|x|\r\n";
    writeBytes(path, original);
    FailingFileOps ops;
    ops.failingTruncates = {0, 1};  // the change's and its undoing's
    ASSERT_TRUE(rewriteTail(path, original.size(), 8, "801|x|\r\nFEA|a|b|c|\r\n", ops));
    ASSERT_NE(readBytes(path), original);
    writeBytes(dir.file("~otro.undo"), "x");

    std::error_code ec;
    std::vector<DirEntry> entries = listDirectory(dir.path(), ec);
    EXPECT_FALSE(removeLeftoverTemporaries(dir.path(), entries));
    EXPECT_EQ(readBytes(path), original);
    const std::vector<std::string> kept = {"c1234001.123", "~otro.undo"};
    EXPECT_EQ(namesIn(dir.path()), kept);
    EXPECT_EQ(names(entries), kept);
}

}  // namespace
}  // namespace torva::test
