/*
 * Checks the backup, restore and folio-change menu actions of the main window against profile 0,
 * written as raw lines, and a local FTP server. Window writes the profile file and usuarios.dat
 * with one line, places folios.aut in ENV/ on the server, loads the form and then clears the
 * dialog record, so each test sees only its own messages. Answers are queued on the scripted
 * dialogs before each trigger, in the order the prompts come.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "support/FtpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "transport/curl/CurlFtpClient.h"
#include "ui/Form1.h"

namespace torva::ui {
namespace {

using test::readBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::writeBytes;

// The window on profile 0 of a one-profile installation, served by a local
// FTP server whose ENV/ holds the folio authorization.
struct Window {
    // form, declared last, is built after the dialogs, clock and client it receives and destroyed
    // before them.
    TempDir dir;
    TempDir remote;
    std::string receive = dir.file("recibo");
    std::unique_ptr<test::FtpServer> server;
    ScriptedDialogs dialogs;
    SettableClock clock{{2026, 12, 10, 9, 30, 0}};
    CurlFtpClient client;
    Form1 form{dialogs, clock, HostIdentity{"pc", "127.0.0.1"}};

    Window() {
        makeDirectory(receive);
        makeDirectory(remote.path() + "/ENV");
        writeBytes(remote.path() + "/ENV/folios.aut", "autorizado");
        test::FtpServer::Options options;
        options.root = remote.path();
        server = std::make_unique<test::FtpServer>(options);
        // Of the 23 lines, positions 0 and 8 take the host address, 1 the user, 4 the receive
        // folder, 5 the folio and 7 the server's port; every other line stays 0.
        std::vector<std::string> lines(23, "0");
        lines[0] = lines[8] = "127.0.0.1";
        lines[1] = "usuario1234";
        lines[2] = "|1986";  // not the server's password: set below
        lines[4] = receive;
        lines[5] = "001";
        lines[7] = server->portText();
        // writeAnsiLines reads false on success.
        EXPECT_FALSE(writeAnsiLines(configFilePath(dir.path(), 0), lines));
        writeBytes(joinPath(dir.path(), "usuarios.dat"), "AGENTE1234\r\n");
        client.settings().timeouts = {3, 3, 3, 3};
        form.setFtpClient(&client);
        form.load(0, dir.path());
        // The password and passive mode are set in memory after loading, then the modified flag is
        // cleared so that they alone raise no save prompt.
        form.state().config.set(slot::kPassword, "secreto");
        form.state().config.set(slot::kPassive, "1");
        form.state().config.setModified(false);
        form.show();
        // Drops any messages shown while loading.
        dialogs.shown.clear();
    }
    QAction* action(const char* name) {
        auto* a = form.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    QLineEdit* folio() { return form.findChild<QLineEdit*>(QStringLiteral("TxtConfiguration(5)")); }
};

TEST(RespaldoUi, ABackupMadeTodayRestoresTheProfileAndTheWindowCloses) {
    Window w;
    const std::string file = configFilePath(w.dir.path(), 0);
    // Yes to the backup prompt. The backup goes to Respalda/0 both under the installation folder
    // and under the receive folder.
    w.dialogs.answer(DialogAnswer::Yes);
    w.action("Menu_HaceRespaldo")->trigger();
    EXPECT_EQ(readBytes(joinPath(w.dir.path(), "Respalda/0")), readBytes(file));
    EXPECT_EQ(readBytes(joinPath(w.receive, "Respalda/0")), readBytes(file));
    const std::string backedUp = readBytes(file);

    // Changing the file on disk and the upper folio in memory gives the restore something to undo
    // and leaves the configuration modified for the exit.
    writeBytes(file, "host\r\nusuario1234\r\ncambiado\r\n");
    w.form.state().config.set(slot::kUpperFolio, "900");
    w.dialogs.answer(DialogAnswer::Yes);  // the restore
    w.dialogs.answer(DialogAnswer::No);   // the save prompt of the exit
    // The restore closes the window. The exit asks about saving and is answered No, and the file
    // still ends equal to the backup.
    w.action("Menu_RecuperaConf")->trigger();
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_EQ(readBytes(file), backedUp);
    EXPECT_EQ(w.dialogs.texts().back(),
              "Se realizo una modificación en la configuración del sistema, confirmar si desea "
              "guardar los cambios.");
}

// Another program on the installation keeps the profile list: the restore
// would change it under that program, so it is refused and nothing moves.
TEST(RespaldoUi, ARestoreWaitsUntilNoOtherProgramHoldsTheProfileList) {
    Window w;
    const std::string file = configFilePath(w.dir.path(), 0);
    w.dialogs.answer(DialogAnswer::Yes);
    w.action("Menu_HaceRespaldo")->trigger();
    writeBytes(file, "host\r\nusuario1234\r\ncambiado\r\n");

    // Two shared holders of the profile list lock: one handed to the form, one standing for
    // another program.
    const std::string lockPath = joinPath(w.dir.path(), ".usuarios.lock");
    FolderLock mine;
    FolderLock other;
    std::string heldBy;
    std::error_code error;
    ASSERT_EQ(mine.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
    ASSERT_EQ(other.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
    w.form.setProfileListLock(&mine);
    // While the other holder remains, the restore is refused: the window stays open and the file
    // is untouched.
    w.action("Menu_RecuperaConf")->trigger();
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(readBytes(file), "host\r\nusuario1234\r\ncambiado\r\n");
    EXPECT_EQ(w.dialogs.texts().back(),
              "Otro programa abierto en esta instalación, en este u otro equipo, usa la lista de "
              "patentes. Ciérrelo para crear, eliminar, reordenar o recuperar patentes.");

    // Once the other program has gone, the restore runs and the list is shared again.
    other.unlock();
    w.dialogs.answer(DialogAnswer::Yes);  // the restore
    w.dialogs.answer(DialogAnswer::No);   // the save prompt of the exit
    w.action("Menu_RecuperaConf")->trigger();
    EXPECT_FALSE(w.form.isVisible());
    EXPECT_EQ(readBytes(file), readBytes(joinPath(w.dir.path(), "Respalda/0")));
    EXPECT_EQ(other.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
}

TEST(RespaldoUi, TheFolioChangeUnlocksTheFieldsAndItsCaptionSaves) {
    Window w;
    auto* menu = w.action("Menu_Folios");
    EXPECT_TRUE(w.folio()->isReadOnly());
    // Yes to the change prompt. ENV/folios.aut exists on the server, so the field becomes editable
    // and the menu turns into the save action.
    w.dialogs.answer(DialogAnswer::Yes);
    menu->trigger();
    EXPECT_EQ(menu->text(), QStringLiteral("Guardar Cambios de Folios"));
    EXPECT_FALSE(w.folio()->isReadOnly());
    // The authorization is only checked on the server: nothing is copied to the receive folder,
    // the server file stays, and the connection is closed afterwards.
    EXPECT_FALSE(pathExists(joinPath(w.receive, "folio.aut")));
    EXPECT_TRUE(isRegularFile(w.remote.path() + "/ENV/folios.aut"));
    EXPECT_FALSE(w.client.IsConnected());

    // The second trigger saves, makes the field read-only again and restores the caption.
    menu->trigger();
    EXPECT_EQ(menu->text(), QStringLiteral("C&ambiar Folios"));
    EXPECT_TRUE(w.folio()->isReadOnly());

    // Once the service takes the file away, the change is denied.
    removeFile(w.remote.path() + "/ENV/folios.aut");
    w.dialogs.answer(DialogAnswer::Yes);
    // Denied: the message is shown, and the field and caption stay as they were.
    menu->trigger();
    EXPECT_EQ(w.dialogs.texts().back(),
              "Autorización Negada, para realizar cualquier cambio en la configuración es "
              "necesario consultarlo con TORVA.");
    EXPECT_TRUE(w.folio()->isReadOnly());
    EXPECT_EQ(menu->text(), QStringLiteral("C&ambiar Folios"));
}

}  // namespace
}  // namespace torva::ui
