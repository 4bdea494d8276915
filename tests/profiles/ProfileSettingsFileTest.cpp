// The profile's own settings file "odbc" n ".ini": loaded and saved with the
// configuration, never touching the configuration file's lines, and moving
// with its profile when profiles are reordered, deleted, backed up and
// restored.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/ConfigFile.h"
#include "profiles/HaceRespaldo.h"
#include "profiles/ProfileSettingsFile.h"
#include "profiles/RecuperaConfiguracion.h"
#include "profiles/StartupWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace torva {
namespace {

using test::readBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::writeBytes;

constexpr const char* kSecure = "TLS=1\r\n";

// Profiles A, B, C, D; B and D ask for TLS, D with the service's authority.
struct Installation {
    TempDir dir;
    ScriptedDialogs dialogs;
    ConfigRecord record;
    Captions captions;
    Lists lists;
    EditState edit;
    Gauges gauges;
    ProfileStore store{dir.path()};
    std::vector<std::string> keys{"A0001", "B0002", "C0003", "D0004"};

    Installation() {
        EXPECT_FALSE(store.writeKeys(keys));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            writeBytes(store.configPath(i), "host\r\nusuario" + keys[i].substr(1) + "\r\n");
        }
        writeBytes(store.settingsPath(1), kSecure);
        writeBytes(store.settingsPath(3), "TLS=1\r\nCA=C:\\TORVA\\ca.pem\r\n");
    }
    ProfileContext ctx() { return {record, captions, lists, edit, gauges, dialogs}; }
    std::string settingsOf(std::size_t k) const {
        return pathExists(store.settingsPath(k)) ? readBytes(store.settingsPath(k)) : "";
    }
    StartupWindow window() {
        StartupWindow w(store, dialogs);
        w.load();
        return w;
    }
};

TEST(ProfileSettingsFile, LoadsAndSavesBesideAnUntouchedConfigurationFile) {
    Installation in;
    const HostIdentity host{"pc", "192.0.2.1"};
    // A profile without the file: plain FTP, and saving it writes no file.
    CargaConfiguracion(in.ctx(), in.store.configPath(0), host);
    EXPECT_EQ(in.record.settings(), ProfileSettings{});
    ASSERT_TRUE(GrabaConfiguracion(in.ctx(), in.store.configPath(0)));
    EXPECT_FALSE(pathExists(in.store.settingsPath(0)));
    const std::string plainConfig = readBytes(in.store.configPath(0));

    // Ticked: the settings file appears, the configuration file is the same.
    in.record.setModified(false);
    in.record.setSecure(true);
    EXPECT_TRUE(in.record.modified());
    ASSERT_TRUE(GrabaConfiguracion(in.ctx(), in.store.configPath(0)));
    EXPECT_EQ(in.settingsOf(0), kSecure);
    EXPECT_EQ(readBytes(in.store.configPath(0)), plainConfig);

    // Unticked: the profile is again what an older program reads the same.
    in.record.setSecure(false);
    ASSERT_TRUE(GrabaConfiguracion(in.ctx(), in.store.configPath(0)));
    EXPECT_FALSE(pathExists(in.store.settingsPath(0)));

    // The authority's file survives a load and a save.
    ConfigRecord other;
    ProfileContext ctx{other, in.captions, in.lists, in.edit, in.gauges, in.dialogs};
    CargaConfiguracion(ctx, in.store.configPath(3), host);
    EXPECT_EQ(other.settings(), (ProfileSettings{true, "C:\\TORVA\\ca.pem"}));
    ASSERT_TRUE(GrabaConfiguracion(ctx, in.store.configPath(3)));
    EXPECT_EQ(in.settingsOf(3), "TLS=1\r\nCA=C:\\TORVA\\ca.pem\r\n");
    EXPECT_TRUE(in.dialogs.shown.empty());
}

TEST(ProfileSettingsFile, AnUnreadableFileKeepsTheConnectionSecure) {
    Installation in;
    makeDirectory(in.store.settingsPath(0));  // there, but no file to read
    CargaConfiguracion(in.ctx(), in.store.configPath(0), {"pc", "192.0.2.1"});
    EXPECT_TRUE(in.record.settings().secure);
    ASSERT_EQ(in.dialogs.shown.size(), 1u);
    EXPECT_NE(in.dialogs.shown[0].text.find("será segura (TLS)"), std::string::npos);
}

TEST(ProfileSettingsFile, FollowsItsProfileWhenProfilesAreReorderedOrDeleted) {
    Installation in;
    {
        // B goes to the end: B and D change places with their files.
        StartupWindow w = in.window();
        w.select(1);
        EXPECT_EQ(w.CmdEntrar(), 3u);
        EXPECT_EQ(w.keys(), (std::vector<std::string>{"A0001", "D0004", "C0003", "B0002"}));
        EXPECT_EQ(in.settingsOf(1), "TLS=1\r\nCA=C:\\TORVA\\ca.pem\r\n");
        EXPECT_EQ(in.settingsOf(3), kSecure);
        // C (no file) goes to the end: B's file moves to C's old place alone.
        w.select(2);
        EXPECT_EQ(w.CmdEntrar(), 3u);
        EXPECT_EQ(in.settingsOf(2), kSecure);
        EXPECT_EQ(in.settingsOf(3), "");
    }
    // Now A, D(ca), B(tls), C. Deleting D moves B's and C's files down.
    StartupWindow w = in.window();
    w.select(1);
    in.dialogs.answer(DialogAnswer::Yes);
    w.CmdEliminarPatente();
    EXPECT_EQ(w.keys(), (std::vector<std::string>{"A0001", "B0002", "C0003"}));
    EXPECT_EQ(in.settingsOf(0), "");
    EXPECT_EQ(in.settingsOf(1), kSecure);
    EXPECT_EQ(in.settingsOf(2), "");
    EXPECT_EQ(in.settingsOf(3), "");
    EXPECT_FALSE(pathExists(in.store.settingsPath(1) + ".borrar"));
    EXPECT_EQ(readBytes(in.store.configPath(1)), "host\r\nusuario0002\r\n");
    EXPECT_TRUE(in.dialogs.texts().size() == 1u) << in.dialogs.texts().back();
}

TEST(ProfileSettingsFile, IsBackedUpAndRestoredWithItsProfile) {
    Installation in;
    const std::string receive = in.dir.file("recibo");
    makeDirectory(receive);
    in.record.set(slot::kUser, "usuario0001");
    in.record.set(slot::kReceiveDir, receive);
    in.dialogs.answer(DialogAnswer::Yes);
    ASSERT_TRUE(HaceRespaldo(in.ctx(), in.dir.path(), in.store.configPath(0)));
    for (const std::string& folder :
         {joinPath(in.dir.path(), "Respalda"), joinPath(receive, "Respalda")}) {
        EXPECT_EQ(readBytes(joinPath(folder, "1.ini")), kSecure) << folder;
        EXPECT_TRUE(pathExists(joinPath(folder, "3.ini"))) << folder;
        EXPECT_FALSE(pathExists(joinPath(folder, "0.ini"))) << folder;
    }

    // Since the backup: A asked for TLS, B no longer does, D lost its file.
    writeBytes(in.store.settingsPath(0), kSecure);
    removeFile(in.store.settingsPath(1));
    writeBytes(in.store.settingsPath(3), kSecure);
    in.dialogs.answer(DialogAnswer::Yes);
    ASSERT_TRUE(RecuperaConfiguracion(in.ctx(), in.dir.path()));
    EXPECT_EQ(in.settingsOf(0), "");
    EXPECT_EQ(in.settingsOf(1), kSecure);
    EXPECT_EQ(in.settingsOf(2), "");
    EXPECT_EQ(in.settingsOf(3), "TLS=1\r\nCA=C:\\TORVA\\ca.pem\r\n");
    EXPECT_FALSE(pathExists(joinPath(in.dir.path(), "restaura.journal")));

    // A backup made without the file drops a stale copy of an earlier one.
    removeFile(in.store.settingsPath(1));
    in.dialogs.answer(DialogAnswer::Yes);
    ASSERT_TRUE(HaceRespaldo(in.ctx(), in.dir.path(), in.store.configPath(0)));
    EXPECT_FALSE(pathExists(joinPath(in.dir.path(), "Respalda/1.ini")));
}

}  // namespace
}  // namespace torva
