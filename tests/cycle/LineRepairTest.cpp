/*
 * Pins how ajustaContenido and LineRepairer rewrite a record file: lines end in CR LF,
 * one-character and empty lines are dropped, an 801 record keeps the text before its fifth field
 * and gets the key there, and when the first line is neither H nor H + 8 characters long, every
 * line loses its end and a single CR LF closes the output. The pinned cases run whole, fed in
 * pieces of several sizes, and through AjustaRegistros on a real file, which rewrites in place and
 * on failure keeps the original, leaves no temporary file and shows one message.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/resource.h>
#endif

#include "cycle/LineRepair.h"
#include "cycle/PrevalidatorKey.h"
#include "platform/FileSystem.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace torva {
namespace {

using test::readBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::writeBytes;

// The key every repaired 801 record gets in place of its fifth field.
const std::string K(kClavePrevalidador);
const std::string kHeader24 = "500|1|1234|3420|0|123456";  // 24 characters

TEST(LineRepair, RewritesByTheHeaderRule) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    // With H = 24 a header of 24 or 24 + 8 = 32 characters is well-formed and one of 25 is not,
    // which decides whether lines keep their ends.
    const std::string h32 = kHeader24 + "ABCDEFGH";
    const std::string h25 = kHeader24 + "X";
    // Third case traced: the 25-character header fails the rule, so header, 501 and 502 lines lose
    // their CR LF and run together, and the 801 record, cut at its fifth field, is appended and
    // closed by the only CR LF.
    const Case cases[] = {
        {"24-character header: lines copied, 801 rewritten",
         kHeader24 + "\r\n501|a|b|\r\n801|m1234001.123|1|2|3|4|\r\n",
         kHeader24 + "\r\n501|a|b|\r\n801|m1234001.123|1|2|" + K + "|\r\n"},
        {"32-character header is well-formed", h32 + "\r\n501|a|\r\n502|b|\r\n",
         h32 + "\r\n501|a|\r\n502|b|\r\n"},
        {"25-character header: plain lines are joined, 801 appended to them",
         h25 + "\r\n501|a|\r\n502|b|\r\n801|m|1|2|3|4|\r\n",
         h25 + "501|a|502|b|801|m|1|2|" + K + "|\r\n"},
        {"one-character lines and empty lines are dropped", kHeader24 + "\r\nx\r\n\r\n501|a|\r\n",
         kHeader24 + "\r\n501|a|\r\n"},
        {"LF-only file is split at each LF; two LF in a row write nothing",
         kHeader24 + "\n501|a|\n\n502|b|\n801|f|1|2|3|4|\n",
         kHeader24 + "\r\n501|a|\r\n502|b|\r\n801|f|1|2|" + K + "|\r\n"},
        {"inner LF splits a line even under a bad header", h25 + "\r\n501|a\n502|b|\r\n",
         h25 + "501|a\r\n502|b|\r\n"},
        {"CR alone ends a line", kHeader24 + "\r501|a|\r", kHeader24 + "\r\n501|a|\r\n"},
        {"anything after the 801 record on its line is dropped",
         kHeader24 + "\n801|f|1|2|3|4|\n501|late|\n", kHeader24 + "\r\n801|f|1|2|" + K + "|\r\n"},
        {"bytes are copied as they are", kHeader24 + "\r\n501|\xD1\xC1\xE9|\x01\xFF|\r\n",
         kHeader24 + "\r\n501|\xD1\xC1\xE9|\x01\xFF|\r\n"},
        {"text still pending at the end is kept", h25 + "\r\n501|a|\r\n502|b|",
         h25 + "501|a|502|b|\r\n"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ajustaContenido(c.in, 24), c.out) << c.what;
    }
}

TEST(LineRepair, ShortOr801RecordsKeepEveryCharacterBeforeTheKey) {
    // Whatever the 801 record brings, the output keeps the text before its fifth field, adds a bar
    // where one is missing, then the key and a closing bar; an LF cuts the record, so the 500 text
    // after it is dropped with the rest of the line.
    const std::pair<std::string, std::string> cases[] = {
        {"801|f|1|2|", "801|f|1|2|" + K + "|"},   // the fourth "|" ends the line
        {"801|f|1|2", "801|f|1|2|" + K + "|"},    // three "|"
        {"801|f", "801|f|" + K + "|"},            // one field
        {"801|f\n500|x|", "801|f|" + K + "|"},    // cut at its LF
        {"801|f|1|2|3", "801|f|1|2|" + K + "|"},  // the fifth field is replaced
    };
    for (const auto& [record, repaired] : cases) {
        EXPECT_EQ(ajustaContenido(kHeader24 + "\r\n" + record + "\r\n", 24),
                  kHeader24 + "\r\n" + repaired + "\r\n")
            << record;
    }
}

// Cases where the line ends, the pieces of a line, the 801 record and the
// header rule meet; the output is pinned byte for byte.
struct PinnedCase {
    const char* what;
    std::string in;
    // Passed to the repair as H, and written into the record-500-length slot as a whole number by
    // the file tests.
    double headerLength;
    std::string out;
};

// The large inputs run to hundreds of kilobytes: a 300 KiB field, and 40000 records kept in three
// forms, with LF, with CR LF, and with no line ends.
std::vector<PinnedCase> pinnedCases() {
    const std::string h25 = kHeader24 + "X";
    const std::string longField(300 * 1024, 'z');
    std::string lfLines;
    std::string lfRepaired;
    std::string joined;
    // Record i is "501|i|", for example "501|7|"; lfRepaired is what the LF-only form repairs to,
    // and joined is what a bad header turns the CR LF form into.
    for (int i = 0; i < 40000; ++i) {
        const std::string record = "501|" + std::to_string(i) + "|";
        lfLines += record + "\n";
        lfRepaired += record + "\r\n";
        joined += record;
    }
    return {
        {"two 801 records", kHeader24 + "\r\n801|a|1|2|3|4|\r\n801|b|1|\r\n", 24,
         kHeader24 + "\r\n801|a|1|2|" + K + "|\r\n801|b|1|" + K + "|\r\n"},
        {"801 inside a line is plain text", kHeader24 + "\r\n501|801|a|b|c|d|\r\n", 24,
         kHeader24 + "\r\n501|801|a|b|c|d|\r\n"},
        {"801 after an inner LF drops the rest of its line",
         kHeader24 + "\r\n501|a\n801|f|1|2|3|4|\n502|x|\r\n503|y|\r\n", 24,
         kHeader24 + "\r\n501|a\r\n801|f|1|2|" + K + "|\r\n503|y|\r\n"},
        {"801| alone", kHeader24 + "\r\n801|\r\n", 24, kHeader24 + "\r\n801|" + K + "|\r\n"},
        {"a one-character piece ending a line is dropped", kHeader24 + "\r\n501|a\nx\r\n", 24,
         kHeader24 + "\r\n501|a\r\n"},
        {"a one-character piece inside a line is kept", kHeader24 + "\r\n501\nx\n502\r\n", 24,
         kHeader24 + "\r\n501\r\nx\r\n502\r\n"},
        {"two-character lines are kept", kHeader24 + "\r\n80\r\n", 24, kHeader24 + "\r\n80\r\n"},
        {"CR CR: an empty line", kHeader24 + "\r\r501|a|\r", 24, kHeader24 + "\r\n501|a|\r\n"},
        {"CR LF LF: the second LF opens the next line", kHeader24 + "\r\n\n501|a|\r\n", 24,
         kHeader24 + "\r\n501|a|\r\n"},
        {"last line without its end", kHeader24 + "\r\n501|a|", 24, kHeader24 + "\r\n501|a|\r\n"},
        {"a header with an inner LF is not well-formed",
         "500|1|1234|3420|0|1234\n6\r\n501|a|\r\n502|b|\r\n", 24,
         "500|1|1234|3420|0|1234\r\n501|a|502|b|\r\n"},
        {"H = 0: an empty first line is well-formed", "\r\n501|a|\r\n502|b|\r\n", 0,
         "501|a|\r\n502|b|\r\n"},
        {"H = 24: an empty first line is not", "\r\n501|a|\r\n502|b|\r\n", 24, "501|a|502|b|\r\n"},
        {"H + 8 with H = 16", kHeader24 + "\r\n501|a|\r\n", 16, kHeader24 + "\r\n501|a|\r\n"},
        {"one byte", "5", 24, ""},
        {"line ends alone", "\r\n\n\r\r\n", 24, ""},
        {"a line longer than a piece",
         kHeader24 + "\r\n501|" + longField + "|\r\n801|f|1|2|3|4|\r\n", 24,
         kHeader24 + "\r\n501|" + longField + "|\r\n801|f|1|2|" + K + "|\r\n"},
        {"an 801 field longer than a piece", kHeader24 + "\r\n801|" + longField + "|1|2|3|4|", 24,
         kHeader24 + "\r\n801|" + longField + "|1|2|" + K + "|\r\n"},
        {"a large LF-only file is one line split at its LFs", kHeader24 + "\n" + lfLines, 24,
         kHeader24 + "\r\n" + lfRepaired},
        {"a large file under a bad header is one output line", h25 + "\r\n" + lfRepaired, 24,
         h25 + joined + "\r\n"},
    };
}

TEST(LineRepair, PinnedOutputs) {
    for (const PinnedCase& c : pinnedCases()) {
        // Compared with == inside EXPECT_TRUE so a failure prints only the case name, not the
        // large strings EXPECT_EQ would print.
        EXPECT_TRUE(ajustaContenido(c.in, c.headerLength) == c.out) << c.what;
    }
}

// Wherever the file is cut (a CR LF, an "801|", a header split between
// pieces), the repair is the same.
TEST(LineRepair, TheSameInPiecesOfAnySize) {
    for (const PinnedCase& c : pinnedCases()) {
        for (const std::size_t size : {1u, 2u, 3u, 5u, 4096u}) {
            // Pieces of 1 to 5 bytes on inputs over 100000 bytes would mean hundreds of thousands
            // of calls; those inputs get 4096-byte pieces only.
            if (c.in.size() > 100000 && size < 4096) {
                continue;
            }
            LineRepairer repairer(c.headerLength);
            std::string out;
            for (std::size_t at = 0; at < c.in.size(); at += size) {
                repairer.repair(std::string_view(c.in).substr(at, size));
                // Output is drained after each piece, so only what each piece released is taken;
                // finish then writes the text still held, such as a last line without its end.
                out += repairer.output();
                repairer.output().clear();
            }
            repairer.finish();
            out += repairer.output();
            EXPECT_TRUE(out == c.out) << c.what << ", pieces of " << size;
        }
    }
}

class AjustaRegistrosTest : public ::testing::Test {
  protected:
    // Each test starts from a file with LF line ends named m1234001.123, the name its 801 record
    // also carries.
    void SetUp() override {
        path = dir.file("m1234001.123");
        writeBytes(path, original);
    }
    TempDir dir;
    std::string path;
    std::string original = kHeader24 + "\n501|a|\n801|m1234001.123|1|2|3|4|\n";
    ConfigRecord config;
    ScriptedDialogs dialogs;
};

TEST_F(AjustaRegistrosTest, RewritesInPlaceAndLeavesNoBackup) {
    // A slot value that is not a number: after the call the slot holds "24" and the record is
    // marked modified, with modified cleared first so that check means something.
    config.set(slot::kRecord500Length, "abc");
    config.setModified(false);
    EXPECT_EQ(AjustaRegistros(path, config, dialogs), ajuste::kOk);
    EXPECT_EQ(config.get(slot::kRecord500Length), "24");
    EXPECT_TRUE(config.modified());
    EXPECT_EQ(readBytes(path), kHeader24 + "\r\n501|a|\r\n801|m1234001.123|1|2|" + K + "|\r\n");
    // No copy under the file's name plus "b" stays beside it.
    EXPECT_FALSE(pathExists(path + "b"));
    EXPECT_TRUE(dialogs.shown.empty());

    // H comes from slot 17: with 30, the 24-character header is not well-formed.
    writeBytes(path, kHeader24 + "\r\n501|a|\r\n502|b|\r\n");
    config.set(slot::kRecord500Length, "30");
    EXPECT_EQ(AjustaRegistros(path, config, dialogs), ajuste::kOk);
    // With H = 30 only 30 and 38 are well-formed, so the 24-character header and both lines lose
    // their line ends and share one final CR LF.
    EXPECT_EQ(readBytes(path), kHeader24 + "501|a|502|b|\r\n");
}

// The file read and written in pieces gives the pinned bytes, and only the
// file is left in its folder.
TEST_F(AjustaRegistrosTest, RepairsFilesLargerThanAPiece) {
    for (const PinnedCase& c : pinnedCases()) {
        writeBytes(path, c.in);
        config.set(slot::kRecord500Length, std::to_string(static_cast<int>(c.headerLength)));
        EXPECT_EQ(AjustaRegistros(path, config, dialogs), ajuste::kOk) << c.what;
        EXPECT_TRUE(readBytes(path) == c.out) << c.what;
        std::error_code ec;
        // One entry in the folder: the repaired file, with no temporary copy beside it.
        EXPECT_EQ(listDirectory(dir.path(), ec).size(), 1u) << c.what;
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AjustaRegistrosTest, AFailureKeepsTheOriginalAndTellsTheOperator) {
    const std::string failed = "ERROR, no fue posible ajustar los registros del archivo '" + path +
                               "', se conserva sin cambios.";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        AjusteCode code;
    };
    // A directory made at the repair's temporary path blocks creating the temporary file there.
    const std::string blocker = temporaryPathFor(path);
    const Case cases[] = {
        {"temporary file impossible", [&] { ASSERT_FALSE(makeDirectory(blocker)); },
         [&] { removeFile(blocker); }, ajuste::kSinEscritura},
        {"rename refused (read-only file)", [&] { ASSERT_FALSE(setReadOnly(path, true)); },
         [&] { ASSERT_FALSE(setReadOnly(path, false)); }, ajuste::kSinEscritura},
    };
    // Each case sets up a failure, runs the repair, undoes the setup, then checks the file's
    // bytes, that only it is in the folder, and that a fresh dialog script shows exactly the one
    // failure text.
    for (const auto& c : cases) {
        ScriptedDialogs shown;
        c.arrange();
        EXPECT_EQ(AjustaRegistros(path, config, shown), c.code) << c.what;
        c.undo();
        EXPECT_EQ(readBytes(path), original) << c.what;
        std::error_code ec;
        EXPECT_EQ(listDirectory(dir.path(), ec).size(), 1u) << c.what;
        EXPECT_EQ(shown.texts(), std::vector<std::string>{failed}) << c.what;
    }
    ScriptedDialogs shown;
    // A file that does not exist gives kSinLectura, and the repair creates nothing in its place.
    EXPECT_EQ(AjustaRegistros(dir.file("m1234002.123"), config, shown), ajuste::kSinLectura);
    std::error_code ec;
    EXPECT_EQ(listDirectory(dir.path(), ec).size(), 1u);
}

#ifdef __linux__
// The disk fills part way through the repair (the file size limit stands
// for it): the file is left as it was and no temporary file stays.
TEST_F(AjustaRegistrosTest, ADiskThatFillsPartWayLeavesTheFileAsItWas) {
    // About 4 MiB of 107-byte records, four times the file size limit set below, so the temporary
    // copy reaches the limit part way.
    std::string big = kHeader24 + "\r\n";
    while (big.size() < 4 * 1024 * 1024) {
        big += "501|" + std::string(100, 'a') + "|\r\n";
    }
    writeBytes(path, big);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process; the old handler and limit are put back right after the call, before any check.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = limit;
    lowered.rlim_cur = 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    const AjusteCode code = AjustaRegistros(path, config, dialogs);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(code, ajuste::kSinEscritura);
    EXPECT_TRUE(readBytes(path) == big);
    std::error_code ec;
    EXPECT_EQ(listDirectory(dir.path(), ec).size(), 1u);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}
#endif

}  // namespace
}  // namespace torva
