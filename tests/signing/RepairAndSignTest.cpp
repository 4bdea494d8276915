#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "cycle/LineRepair.h"
#include "cycle/PrevalidatorKey.h"
#include "platform/FileSystem.h"
#include "platform/TailRewrite.h"
#include "signing/FirmaArchivo.h"
#include "signing/SignedFile.h"
#include "signing/SigningFixture.h"

namespace torva::test {
namespace {

using RepairAndSign = SigningFixture;

// What the outgoing pass does to an "m" file with "Firmar Archivos" on: the
// line repair, then the signature, in place.
TEST_F(RepairAndSign, AnLfOnlyPedimentoIsRepairedSignedAndVerifies) {
    const std::string header = "500|1|1234|3420|0|123456";
    writeBytes(file, header + "\n501|1234|4001234|" + kCurp +
                         "|\n\n201|4001234|\n801|m1234001.123|1|4|999|\n");
    ASSERT_TRUE(config.flag(slot::kSign));
#ifndef _WIN32
    // Both replacements keep the file's permissions, whatever the umask.
    namespace fs = std::filesystem;
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(toFsPath(file), mode);
#endif

    EXPECT_EQ(AjustaRegistros(file, config, dialogs), ajuste::kOk);
    EXPECT_EQ(sign(), firma::kFirmado);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(pathExists(file + "b"));

    const ArchivoFirmado signedFile = separaFirmas(readBytes(file));
    EXPECT_EQ(signedFile.contenido, header + "\r\n501|1234|4001234|" + kCurp +
                                        "|\r\n201|4001234|\r\n801|m1234001.123|1|4|" +
                                        std::string(kClavePrevalidador) + "|\r\n");
    ASSERT_EQ(signedFile.firmas.size(), 1u);
    EXPECT_EQ(verifyTool(file, cerPath), 0);
#ifndef _WIN32
    EXPECT_EQ(fs::status(toFsPath(file)).permissions(), mode);
#endif
}

// The outgoing pass hands the repair to the library, which signs it in one
// go: the file, the code and the messages are those of the repair written
// first and signed after, whether the signature succeeds or not.
TEST_F(RepairAndSign, TheRepairHandedToTheLibraryEndsAsTheRepairWrittenFirst) {
    const std::string header = "500|1|1234|3420|0|123456";
    const std::string lfOnly =
        header + "\n501|1234|4001234|" + kCurp + "|\n\n201|4001234|\n801|m1234001.123|1|4|999|\n";
    writeBytes(file, lfOnly);
    ASSERT_TRUE(ok(AjustaRegistros(file, config, dialogs)));
    ASSERT_EQ(sign(), firma::kFirmado);
    const std::string signedOnce = readBytes(file);
    const std::string fea = "FEA|" + std::string(kCurp) + "|1092|QUJD|\r\n";
    // Under a well-formed header, lines ended by CR LF; after the 801 record
    // of a file without CR, the rest of its one line is dropped.
    std::string longFiller;
    while (longFiller.size() <= kMaxReplacedTail) {
        longFiller += "551|4001234|8471300100|PIEZA|1000.00|USD|\n";
    }
    const std::string crlf = header + "\r\n501|1234|4001234|" + kCurp +
                             "|\r\n201|4001234|\r\n551|1|x\ny|\r\n801|m1234001.123|1|4|999|\r\n";

    const struct {
        const char* what;
        std::string bytes;
        std::function<void()> arrange;
    } cases[] = {
        {"LF line ends", lfOnly, [] {}},
        {"CR LF line ends", crlf, [] {}},
        {"signed already", signedOnce, [] {}},
        {"ends in a closing record of no one", crlf + fea, [] {}},
        {"two 201 records", crlf + "201|4001235|\r\n", [] {}},
        {"wrong pass phrase", crlf, [&] { config.set(slot::kKeyPassword, "otra"); }},
        // Too much to change in place: the content differs from its first
        // line end on, or the repair drops a long end of the file.
        {"LF line ends, long", lfOnly.substr(0, lfOnly.find("801|")) + longFiller + "801|x|\n",
         [] {}},
        {"a long run of blank lines dropped", crlf + std::string(kMaxReplacedTail + 2, '\n'),
         [] {}},
        {"read-only file", crlf, [&] { (void)setReadOnly(file, true); }},
        {"no journal possible", crlf, [&] { makeDirectory(tailJournalPathFor(file)); }},
    };
    struct Outcome {
        FirmaResult code{};
        std::vector<std::string> texts;
        std::string bytes;
        std::size_t entries = 0;
    };
    const auto run = [&](bool handed) {
        if (handed) {
            (void)AjustaRegistros(file, config, dialogs, library);
        } else {
            (void)AjustaRegistros(file, config, dialogs);
        }
        Outcome out;
        out.code = sign();
        if (handed) {
            (void)confirmaAjuste(file, library, dialogs);
        }
        out.texts = dialogs.texts();
        out.bytes = readBytes(file);
        std::error_code ec;
        out.entries = listDirectory(dir.path(), ec).size();
        return out;
    };
    for (const auto& c : cases) {
        Outcome outcomes[2];
        for (const bool handed : {false, true}) {
            SetUp();
            dialogs = ScriptedDialogs();
            writeBytes(file, c.bytes);
            c.arrange();
            outcomes[handed] = run(handed);
            (void)setReadOnly(file, false);
        }
        EXPECT_EQ(outcomes[1].code, outcomes[0].code) << c.what;
        EXPECT_EQ(outcomes[1].texts, outcomes[0].texts) << c.what;
        EXPECT_TRUE(outcomes[1].bytes == outcomes[0].bytes) << c.what;
        EXPECT_EQ(outcomes[1].entries, outcomes[0].entries) << c.what;
    }
}

}  // namespace
}  // namespace torva::test
