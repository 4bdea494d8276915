#include <gtest/gtest.h>

#include <functional>

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/RecuperaConfiguracion.h"
#include "profiles/Respaldo.h"
#include "profiles/RestoreJournal.h"
#include "profiles/StartupWindow.h"
#include "support/FailingFileOps.h"
#include "support/KillingFileOps.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

// A restore stopped anywhere: at the next start every key opens its own
// configuration, either all of the backup's or all of the one before.
namespace torva {
namespace {

using test::FailingFileOps;
using test::Killed;
using test::KillingFileOps;
using test::readBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::writeBytes;

const std::vector<std::string> kOldKeys = {"DELTA0004", "CHARLIE0003", "BRAVO0002", "ALFA0001"};
const std::vector<std::string> kBackupKeys = {"ALFA0001", "BRAVO0002", "CHARLIE0003", "DELTA0004"};

std::string configText(const std::string& key, const char* which) {
    return "host\r\nusuario" + patenteOf(key) + "\r\n" + which + "\r\n";
}

// Four profiles, and a backup holding them in the other order, so that
// one file of either set under the other's list opens another key.
struct Installation {
    TempDir dir;
    ScriptedDialogs dialogs;
    ConfigRecord record;
    Captions captions;
    Lists lists;
    EditState edit;
    Gauges gauges;
    ProfileStore store{dir.path()};

    Installation() {
        EXPECT_FALSE(store.writeKeys(kOldKeys));
        const std::string backup = primaryBackupFolder(dir.path());
        makeDirectory(backup);
        std::string list;
        for (std::size_t k = 0; k < kOldKeys.size(); ++k) {
            writeBytes(store.configPath(k), configText(kOldKeys[k], "actual"));
            writeBytes(backupConfigPath(backup, k), configText(kBackupKeys[k], "respaldo"));
            list += kBackupKeys[k] + "\r\n";
        }
        writeBytes(joinPath(backup, kProfileFileName), list);
    }

    bool restore(const FileOps& ops) {
        dialogs.answer(DialogAnswer::Yes);
        return RecuperaConfiguracion({record, captions, lists, edit, gauges, dialogs}, dir.path(),
                                     ops);
    }

    // Every entry of the folder that is neither a profile's file, the list
    // nor the backup folder.
    std::vector<std::string> strayEntries() const {
        std::vector<std::string> stray;
        std::error_code ec;
        for (const DirEntry& e : listDirectory(dir.path(), ec)) {
            if (e.name != kProfileFileName && e.name != "Respalda" && !e.name.starts_with("odbc")) {
                stray.push_back(e.name);
            }
        }
        return stray;
    }

    bool journalThere() const { return pathExists(joinPath(dir.path(), kRestoreJournalName)); }

    // Which set the list and every configuration file come from: "respaldo",
    // "actual", or "mixed" when a key would open another key's file.
    std::string state() const {
        std::vector<std::string> keys;
        if (store.readKeys(keys) || keys.size() != kOldKeys.size() ||
            !isReadOnly(store.listPath())) {
            return "mixed";
        }
        const std::string which = keys == kBackupKeys ? "respaldo" : "actual";
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (readBytes(store.configPath(k)) != configText(keys[k], which.c_str())) {
                return "mixed";
            }
        }
        return which;
    }
};

TEST(InterruptedRestore, AKillAtAnyStepLeavesEveryKeyWithItsOwnConfigurationAtTheNextStart) {
    int finished = 0;
    int discarded = 0;
    for (int killAt = 0;; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        Installation in;
        const KillingFileOps ops(killAt);
        bool killed = false;
        try {
            in.restore(ops);
        } catch (const Killed&) {
            killed = true;
        }
        ops.closeKilledFile();
        if (!killed) {
            EXPECT_EQ(in.state(), "respaldo");
            EXPECT_TRUE(in.strayEntries().empty());
            EXPECT_GE(finished, 5) << "every rename of the four files and the list was cut";
            EXPECT_GE(discarded, 5) << "every staged copy was cut";
            break;
        }
        const bool journal = in.journalThere();
        const bool staged = !in.strayEntries().empty();

        // The next start, before the list is read.
        ScriptedDialogs next;
        StartupWindow window(in.store, next);
        window.start();
        EXPECT_TRUE(in.strayEntries().empty());
        if (journal) {
            ++finished;
            EXPECT_EQ(in.state(), "respaldo");
            EXPECT_EQ(next.texts(), std::vector<std::string>{kRestoreFinished});
            EXPECT_EQ(window.keys(), kBackupKeys);
        } else if (staged) {
            ++discarded;
            EXPECT_EQ(in.state(), "actual");
            EXPECT_EQ(next.texts(), std::vector<std::string>{kRestoreDiscarded});
            EXPECT_EQ(window.keys(), kOldKeys);
        } else {
            EXPECT_EQ(in.state(), "respaldo");  // cut after the journal was removed
            EXPECT_TRUE(next.shown.empty());
        }
    }
}

// A disk that refuses a step: before the journal nothing changes; after it
// the operator is told the restore is finished at the next start, and it is.
TEST(InterruptedRestore, AFailedStepChangesNothingOrIsFinishedAtTheNextStart) {
    struct Case {
        const char* what;
        std::function<void(FailingFileOps&)> plant;
        const char* named;  // in the error shown
        const char* afterRestore;
    };
    const Case cases[] = {
        {"a staged copy's flush", [](FailingFileOps& o) { o.failingSyncs = {2}; }, "odbc2.reg",
         "actual"},
        {"the list's staged copy", [](FailingFileOps& o) { o.failingSyncs = {4}; },
         kProfileFileName, "actual"},
        {"the journal", [](FailingFileOps& o) { o.failingRenames = {0}; }, kRestoreJournalName,
         "actual"},
        {"a file's rename", [](FailingFileOps& o) { o.failingRenames = {3}; }, "odbc2.reg",
         "mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation in;
        FailingFileOps ops;
        c.plant(ops);
        EXPECT_TRUE(in.restore(ops));
        EXPECT_EQ(in.state(), c.afterRestore);
        const std::string text = in.dialogs.texts().back();
        EXPECT_EQ(in.dialogs.shown.back().icon, DialogIcon::Critical);
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        const bool journal = in.journalThere();
        EXPECT_NE(text.find(journal ? "Se terminará la próxima vez que se abra el programa."
                                    : "No se modificó ningún archivo."),
                  std::string::npos)
            << text;
        if (!journal) {
            EXPECT_TRUE(in.strayEntries().empty());
        }

        ScriptedDialogs next;
        finishInterruptedRestore(in.dir.path(), next);
        EXPECT_EQ(in.state(), journal ? "respaldo" : "actual");
        EXPECT_EQ(next.shown.size(), journal ? 1u : 0u);
        EXPECT_TRUE(in.strayEntries().empty());
    }
}

// A journal that this program did not write is never followed.
TEST(InterruptedRestore, ADamagedJournalIsReportedAndNothingIsRenamed) {
    for (const char* journal : {"~odbc0.reg.restaura\t..\\odbc0.reg\r\n",
                                "odbc1.reg\todbc0.reg\r\n", "sin tabulador\r\n", ""}) {
        SCOPED_TRACE(journal);
        Installation in;
        writeBytes(in.dir.file("~odbc0.reg.restaura"), "ajeno");
        writeBytes(in.dir.file(kRestoreJournalName), journal);
        ScriptedDialogs next;
        finishInterruptedRestore(in.dir.path(), next);
        EXPECT_EQ(in.state(), "actual");
        ASSERT_EQ(next.shown.size(), 1u);
        EXPECT_EQ(next.shown[0].icon, DialogIcon::Critical);
        EXPECT_NE(next.shown[0].text.find("dañado"), std::string::npos);
    }
}

}  // namespace
}  // namespace torva
