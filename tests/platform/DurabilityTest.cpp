#include <gtest/gtest.h>

#include <functional>

#include "platform/FileSystem.h"
#include "platform/TailRewrite.h"
#include "support/FailingFileOps.h"
#include "support/KillingFileOps.h"
#include "support/TempDir.h"

// The durability paths with the disk failing under them: whatever fails,
// the failure is reported, the file being replaced is as it was, and no
// temporary file is left behind.
namespace torva {
namespace {

using test::FailingFileOps;
using test::Killed;
using test::KillingFileOps;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::size_t entriesIn(const std::string& dir) {
    std::error_code ec;
    return listDirectory(dir, ec).size();
}

// Large enough to go past the writer's gathering of small writes.
std::string largeContents() {
    std::string bytes(300 << 10, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7 + (i >> 10));
    }
    return bytes;
}

struct Fault {
    const char* what;
    std::function<void(FailingFileOps&)> plant;
};

const Fault kFaults[] = {
    {"a write refused at once", [](FailingFileOps& ops) { ops.writesFailAfter = 0; }},
    {"a write cut short part way", [](FailingFileOps& ops) { ops.writesFailAfter = 70000; }},
    {"the flush", [](FailingFileOps& ops) { ops.failingSyncs = {0}; }},
    {"the close", [](FailingFileOps& ops) { ops.failingCloses = {0}; }},
    {"the rename", [](FailingFileOps& ops) { ops.failingRenames = {0}; }},
};

TEST(Durability, AnAtomicWriteThatFailsAnywhereLeavesTheFileAsItWas) {
    const std::string contents = largeContents();
    for (const Fault& fault : kFaults) {
        for (const bool existed : {true, false}) {
            SCOPED_TRACE(std::string(fault.what) + (existed ? ", file replaced" : ", new file"));
            TempDir dir;
            const std::string path = dir.file("usuarios.dat");
            if (existed) {
                writeBytes(path, "original");
            }
            FailingFileOps ops;
            fault.plant(ops);
            EXPECT_TRUE(writeFileAtomic(path, contents, ops));
            if (existed) {
                EXPECT_EQ(readBytes(path), "original");
            }
            EXPECT_EQ(entriesIn(dir.path()), existed ? 1u : 0u);  // no temporary left
        }
    }
}

// The same faults under the two halves that the signing path uses: a file
// written in pieces, then put in place. The flush at finish() is the only
// flush it gets, so its failure must come back from finish().
TEST(Durability, AFileWrittenInPiecesReportsEveryFaultAndLeavesNothing) {
    const std::string contents = largeContents();
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        TempDir dir;
        const std::string path = dir.file("m1234001.123");
        writeBytes(path, "original");
        FailingFileOps ops;
        fault.plant(ops);
        std::error_code ec;
        {
            TemporaryFileWriter writer(path, ops);
            for (std::size_t at = 0; at < contents.size() && !ec; at += 1000) {
                ec = writer.write(std::string_view(contents).substr(at, 1000));
            }
            if (!ec) {
                ec = writer.finish();
            }
            if (!ec) {
                ec = replaceWithTemporary(writer.temporary(), path, ops);
            }
        }
        EXPECT_TRUE(ec);
        EXPECT_EQ(readBytes(path), "original");
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

// With nothing failing, the same ops give the whole file, flushed before it
// is renamed into place.
TEST(Durability, AWriteIsFlushedBeforeItIsRenamedIntoPlace) {
    TempDir dir;
    const std::string path = dir.file("usuarios.dat");
    writeBytes(path, "original");
    FailingFileOps ops;
    ops.writesFailAfter = 1u << 30;
    ASSERT_FALSE(writeFileAtomic(path, largeContents(), ops));
    EXPECT_TRUE(readBytes(path) == largeContents());
    const std::string& calls = ops.calls();
    ASSERT_NE(calls.find('s'), std::string::npos) << calls;
    EXPECT_LT(calls.find('s'), calls.find('r')) << calls;
    EXPECT_LT(calls.find('c'), calls.find('r')) << calls;
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(Durability, ACopyOrMoveWhoseRenameFailsReplacesNothing) {
    TempDir dir;
    writeBytes(dir.file("nuevo"), "new");
    writeBytes(dir.file("viejo"), "old");
    FailingFileOps ops;
    ops.failingRenames = {0, 1};
    EXPECT_TRUE(copyFileKeepTime(dir.file("nuevo"), dir.file("viejo"), ops));
    EXPECT_TRUE(moveFileReplace(dir.file("nuevo"), dir.file("viejo"), ops));
    EXPECT_EQ(readBytes(dir.file("nuevo")), "new");
    EXPECT_EQ(readBytes(dir.file("viejo")), "old");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// A batch of downloads is flushed together before any is put in place:
// each file's failure is reported in its own place, none hidden by the
// files after it.
TEST(Durability, ABatchFlushReportsEachFileThatFailed) {
    TempDir dir;
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(dir.file("r1234" + std::to_string(100 + i) + ".343"));
        writeBytes(paths.back(), "respuesta");
    }
    FailingFileOps ops;
    ops.failingSyncs = {1, 4};
    ops.failingCloses = {2};
    const std::vector<std::error_code> flushed = flushFiles(paths, ops);
    ASSERT_EQ(flushed.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(static_cast<bool>(flushed[i]), i == 1 || i == 2 || i == 4) << paths[i];
    }
    EXPECT_EQ(ops.calls(), "scscscscscsc");  // every file flushed and closed
}

// A file's end changed in place (a signature's closing records): new bytes
// over part of the old end, longer and shorter than it.
struct TailChange {
    const char* what;
    std::uint64_t from;  // counted back from the end
    std::string tail;
};

const TailChange kTailChanges[] = {
    {"appended", 0, "FEA|GODE561231HDFRRN09|0A1B|c2lnbmF0dXJl|\r\n"},
    {"last line replaced by a longer one", 12, std::string(5000, 'x') + "\r\n"},
    {"last lines replaced by a shorter one", 300, "801|m1234001.123|1|99999|1234|\r\n"},
};

std::string changed(const std::string& original, const TailChange& change) {
    return original.substr(0, original.size() - change.from) + change.tail;
}

// Windows writes a folder's entries through on its own: no flush there.
#ifdef _WIN32
constexpr int kFolderFlushes = 0;
#else
constexpr int kFolderFlushes = 1;
#endif

TEST(Durability, AChangeOfAFilesEndThatFailsAnywhereLeavesTheFileAsItWas) {
    const std::string original = largeContents();
    const std::vector<std::pair<const char*, std::function<void(FailingFileOps&)>>> faults = {
        {"the journal's write", [](FailingFileOps& ops) { ops.writesFailAfter = 10; }},
        {"the journal's flush", [](FailingFileOps& ops) { ops.failingSyncs = {0}; }},
        {"the journal's close", [](FailingFileOps& ops) { ops.failingCloses = {0}; }},
        {"the folder's flush, or the file's", [](FailingFileOps& ops) { ops.failingSyncs = {1}; }},
        {"the write in place, cut short", [](FailingFileOps& ops) { ops.failingWritesAt = {0}; }},
        {"the truncation", [](FailingFileOps& ops) { ops.failingTruncates = {0}; }},
        {"the file's flush", [](FailingFileOps& ops) { ops.failingSyncs = {1 + kFolderFlushes}; }},
    };
    for (const TailChange& change : kTailChanges) {
        for (const auto& [what, plant] : faults) {
            SCOPED_TRACE(std::string(change.what) + ", failing: " + what);
            TempDir dir;
            const std::string path = dir.file("c1234001.123");
            writeBytes(path, original);
            FailingFileOps ops;
            plant(ops);
            EXPECT_TRUE(rewriteTail(path, original.size(), original.size() - change.from,
                                    change.tail, ops));
            EXPECT_TRUE(readBytes(path) == original);
            EXPECT_EQ(entriesIn(dir.path()), 1u);  // no journal left
        }
    }
}

// Also on a bare name in the working folder.
TEST(Durability, AChangeOfAFilesEndIsMadeOnlyOnTheFileAsItWasRead) {
    const TailChange& change = kTailChanges[2];
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(toFsPath(dir.path()));
    const std::string path = "m1234001.123";
    const std::string original = largeContents();
    writeBytes(path, original);
    EXPECT_TRUE(rewriteTail(path, original.size() - 1, original.size() - change.from, change.tail));
    EXPECT_TRUE(readBytes(path) == original);
    ASSERT_FALSE(rewriteTail(path, original.size(), original.size() - change.from, change.tail));
    EXPECT_TRUE(readBytes(path) == changed(original, change));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    std::filesystem::current_path(before);
}

// Killed at any step, then undone as the next start does: the file is
// either all old or all new, and the journal is gone.
TEST(Durability, AKillAtAnyStepOfAChangeOfAFilesEndLeavesTheOldOrTheNewFile) {
    const std::string original = largeContents();
    for (const TailChange& change : kTailChanges) {
        int old = 0;
        int changedOnes = 0;
        for (int killAt = 0;; ++killAt) {
            SCOPED_TRACE(std::string(change.what) + ", killed at step " + std::to_string(killAt));
            TempDir dir;
            const std::string path = dir.file("m1234001.123");
            writeBytes(path, original);
            const KillingFileOps ops(killAt);
            bool killed = false;
            try {
                (void)rewriteTail(path, original.size(), original.size() - change.from, change.tail,
                                  ops);
            } catch (const Killed&) {
                killed = true;
            }
            ops.closeKilledFile();
            if (!killed) {
                EXPECT_TRUE(readBytes(path) == changed(original, change));
                break;
            }
            EXPECT_FALSE(undoTailRewrite(path));
            EXPECT_EQ(entriesIn(dir.path()), 1u);
            const std::string after = readBytes(path);
            if (after == original) {
                ++old;
            } else {
                EXPECT_TRUE(after == changed(original, change));
                ++changedOnes;
            }
        }
        EXPECT_GE(old, 4) << "the journal's flushes, the write, the truncation, the flush";
        EXPECT_GE(changedOnes, kFolderFlushes) << "the folder's flush after the journal went";
    }
}

// A journal cut short was written before the file was touched: it goes.
TEST(Durability, AJournalCutShortIsRemovedAndTheFileKept) {
    TempDir dir;
    const std::string path = dir.file("c1234001.123");
    writeBytes(path, "contenido\r\n");
    for (const char* journal :
         {"", "torva-undo 5 11", "torva-undo 5 11 0000000000000000\nido\r\n", "otra cosa"}) {
        SCOPED_TRACE(journal);
        writeBytes(tailJournalPathFor(path), journal);
        EXPECT_FALSE(undoTailRewrite(path));
        EXPECT_EQ(readBytes(path), "contenido\r\n");
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

}  // namespace
}  // namespace torva
