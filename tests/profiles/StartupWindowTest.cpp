/*
 * Tests that drive a StartupWindow over a ProfileStore in a temporary folder, with ScriptedDialogs
 * answering for the operator, and then read the list file and the numbered configuration files to
 * see what each command did. Each Installation writes "config of" plus key i into configuration
 * file i, so after a move or a deletion a file's contents show which profile it belongs to. A
 * window is loaded or started before any command, and a confirmation's answer is queued before the
 * command that asks for it. The last test shares the list's folder lock with a second holder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/FileSystem.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "profiles/StartupWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace torva {
namespace {

using test::readBytes;
using test::ScriptedDialogs;
using test::TempDir;
using test::writeBytes;

// An installation with profiles whose configuration files hold their key.
struct Installation {
    TempDir dir;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so dir exists before the store takes its path.
    ProfileStore store{dir.path()};

    explicit Installation(const std::vector<std::string>& keys) {
        // With no keys, no list file is written, which is how the first test gets an installation
        // without one.
        if (keys.empty()) {
            return;
        }
        // writeKeys reports a failure as true, so EXPECT_FALSE checks that the list was written.
        EXPECT_FALSE(store.writeKeys(keys));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            writeBytes(store.configPath(i), "config of " + keys[i]);
        }
    }
    std::string config(std::size_t i) const { return readBytes(store.configPath(i)); }
    std::string list() const { return readBytes(store.listPath()); }
};

// With no list file, only creation is offered, at kFirstProfileHeight, and the accept button
// starts off disabled.
TEST(StartupWindow, WithoutAProfileFileOnlyCreationWorks) {
    Installation inst({});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    EXPECT_FALSE(w.profileCommandsEnabled());
    EXPECT_EQ(w.height(), StartupWindow::kFirstProfileHeight);
    EXPECT_FALSE(w.acceptEnabled());

    // An empty key is refused with a message, and nothing is written.
    w.setNewKey("");
    w.CmdAceptar();
    EXPECT_EQ(inst.dialogs.texts(),
              std::vector<std::string>{"No es posible crear un usuario si no se proporciona la "
                                       "clave para referenciarlo."});

    // "1234 Aduana Nue" is the first 15 characters of the 24 typed.
    w.setNewKey("1234 Aduana Nuevo Laredo");  // cut to 15 characters
    w.CmdAceptar();
    EXPECT_EQ(inst.list(), "1234 Aduana Nue\r\n");
    EXPECT_TRUE(isReadOnly(inst.store.listPath()));
    EXPECT_TRUE(w.profileCommandsEnabled());
    EXPECT_EQ(w.selected(), 0u);
    EXPECT_EQ(w.height(), StartupWindow::kCollapsedHeight);
    // Creating a profile writes only its line in the list; the list is left read-only.
    EXPECT_FALSE(pathExists(inst.store.configPath(0)));  // made by the first save
}

TEST(StartupWindow, CreatingAppendsAndSelectsTheNewKey) {
    Installation inst({"A", "A"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    w.CmdCrearPatente();
    EXPECT_EQ(w.height(), StartupWindow::kCreateHeight);
    w.setNewKey("B");
    w.CmdAceptar();
    EXPECT_EQ(inst.list(), "A\r\nA\r\nB\r\n");
    // The new key goes after the duplicates, at index 2, and becomes the selection.
    EXPECT_EQ(w.selected(), 2u);
    EXPECT_TRUE(isReadOnly(inst.store.listPath()));
}

TEST(StartupWindow, EnteringAnEarlierProfileMovesItToTheEndWithItsFile) {
    Installation inst({"A", "B", "C"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    // Loading selects the last entry.
    EXPECT_EQ(w.selected(), 2u);
    w.select(0);
    // The selected profile trades places with the last one: A and C swap, B stays at 1, and each
    // configuration file follows its key; the returned index is where A now stands.
    EXPECT_EQ(w.CmdEntrar(), 2u);
    EXPECT_EQ(inst.list(), "C\r\nB\r\nA\r\n");
    EXPECT_EQ(inst.config(0), "config of C");
    EXPECT_EQ(inst.config(1), "config of B");
    EXPECT_EQ(inst.config(2), "config of A");
    // The spare name one past the end, used during the exchange, is not left behind.
    EXPECT_FALSE(pathExists(inst.store.configPath(3)));
    EXPECT_TRUE(isReadOnly(inst.store.listPath()));
}

TEST(StartupWindow, EnteringWithoutTouchingTheListMovesNothing) {
    Installation inst({"A", "B", "C"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    // The last profile is already at the end, so entering it moves nothing.
    EXPECT_EQ(w.CmdEntrar(), 2u);
    EXPECT_EQ(inst.list(), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(inst.config(0), "config of A");
}

TEST(StartupWindow, MissingConfigurationStopsTheMoveButNotTheEntry) {
    Installation inst({"A", "B", "C"});
    // Without C's file, the swap of A and C cannot be made.
    removeFile(inst.store.configPath(2));
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    w.select(0);
    // The entry still happens, at A's unchanged index 0, after one message.
    EXPECT_EQ(w.CmdEntrar(), 0u);
    EXPECT_EQ(inst.dialogs.shown.size(), 1u);
    EXPECT_EQ(inst.list(), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(inst.config(0), "config of A");
}

TEST(StartupWindow, AFailedCopyDuringTheMoveLosesNoConfiguration) {
    Installation inst({"A", "B", "C"});
    // The spare name past the end cannot be written.
    std::filesystem::create_directory(toFsPath(inst.store.configPath(3)));
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    w.select(0);
    // Both files of the exchange keep their contents, and the list is unchanged.
    EXPECT_EQ(w.CmdEntrar(), 0u);
    EXPECT_EQ(inst.dialogs.shown.size(), 1u);
    EXPECT_EQ(inst.list(), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(inst.config(0), "config of A");
    EXPECT_EQ(inst.config(2), "config of C");
}

TEST(StartupWindow, DeletingAProfileShiftsTheLaterFilesDown) {
    Installation inst({"A", "B", "C"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    w.select(1);
    inst.dialogs.answer(DialogAnswer::Yes);
    // Deleting index 1 moves C's file from 2 down to 1 and removes the last file.
    w.CmdEliminarPatente();

    ASSERT_EQ(inst.dialogs.shown.size(), 1u);
    EXPECT_EQ(inst.dialogs.shown[0].title, "TORVA Centro de Prevalidación  - Confirmar");
    EXPECT_EQ(inst.dialogs.shown[0].text,
              "Precaución al borrar la patente: B se eliminará el archivo de configuración que "
              "corresponde a la patente. Desea continuar?");
    EXPECT_EQ(inst.list(), "A\r\nC\r\n");
    EXPECT_EQ(inst.config(0), "config of A");
    EXPECT_EQ(inst.config(1), "config of C");
    EXPECT_FALSE(pathExists(inst.store.configPath(2)));
    EXPECT_EQ(w.keys(), (std::vector<std::string>{"A", "C"}));
    // The selection stays at 1, which now names C.
    EXPECT_EQ(w.selected(), 1u);
}

TEST(StartupWindow, AnsweringNoDeletesNothing) {
    Installation inst({"A", "B"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    inst.dialogs.answer(DialogAnswer::No);
    w.CmdEliminarPatente();
    EXPECT_EQ(inst.list(), "A\r\nB\r\n");
    EXPECT_EQ(inst.config(1), "config of B");
}

TEST(StartupWindow, DeletingTheOnlyProfileLeavesAnEmptyList) {
    Installation inst({"A"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    inst.dialogs.answer(DialogAnswer::Yes);
    w.CmdEliminarPatente();
    EXPECT_EQ(inst.list(), "");
    EXPECT_FALSE(pathExists(inst.store.configPath(0)));
    EXPECT_TRUE(w.keys().empty());
    // Profile commands stay enabled with an empty list, but entering yields zero and asks for a
    // selection.
    EXPECT_TRUE(w.profileCommandsEnabled());
    EXPECT_FALSE(w.CmdEntrar());
    EXPECT_EQ(inst.dialogs.shown.back().text, "Selecione Patente");
}

TEST(StartupWindow, APastedKeyKeepsToOneLineOfTheList) {
    Installation inst({"A"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    // CR, LF, tab and U+2028 are dropped, then the key is cut at 15 characters: 1, 2, 3, 4, Ñ and
    // A to J; the two-byte Ñ is counted as one character and kept whole.
    w.setNewKey("12\r\n34\tÑ\u2028ABCDEFGHIJKLMN");  // cut after 15 characters, "Ñ" whole
    EXPECT_EQ(w.newKey(), "1234ÑABCDEFGHIJ");
    w.CmdAceptar();
    // In the list the Ñ is the single byte 0xD1, not its two UTF-8 bytes.
    EXPECT_EQ(inst.list(),
              "A\r\n1234\xD1"
              "ABCDEFGHIJ\r\n");
    // Keys that reach the list some other way are written as one line each too.
    ASSERT_FALSE(inst.store.writeKeys({"X\nY", "Z"}));
    EXPECT_EQ(inst.list(), "XY\r\nZ\r\n");
}

TEST(StartupWindow, DuplicateKeysStaySeparateProfiles) {
    Installation inst({"1234", "1234"});
    StartupWindow w(inst.store, inst.dialogs);
    w.load();
    w.select(0);
    // Both profiles have the same key; entering the first swaps it with the second and returns 1.
    EXPECT_EQ(w.CmdEntrar(), 1u);
    EXPECT_EQ(inst.config(1), "config of 1234");
    // The duplicate is kept as a second profile.
    EXPECT_EQ(w.keys().size(), 2u);
}

}  // namespace
}  // namespace torva

namespace torva {
namespace {

// Another program on the installation holds the profile list: this one may
// enter a profile, but not create, delete or reorder any (the other's index
// must go on naming the same file); once it has gone, it may.
TEST(StartupWindow, AnotherProgramOnTheListKeepsItAsItIs) {
    Installation inst({"1111", "2222", "3333"});
    const std::string lockPath = joinPath(inst.dir.path(), ".usuarios.lock");
    std::string heldBy;
    std::error_code error;
    FolderLock other;
    FolderLock mine;
    // Both shared locks are granted, so the other holder and this window hold the list together.
    ASSERT_EQ(other.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
    ASSERT_EQ(mine.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
    StartupWindow w(inst.store, inst.dialogs, &mine);
    w.start();

    w.setNewKey("4444");
    w.CmdAceptar();
    w.select(0);
    inst.dialogs.answer(DialogAnswer::Yes);
    w.CmdEliminarPatente();
    w.select(0);
    // With the other holder present, the entry leaves the list and files as they are.
    EXPECT_EQ(w.CmdEntrar(), 0u);  // entered where it stands
    EXPECT_EQ(inst.list(), "1111\r\n2222\r\n3333\r\n");
    EXPECT_EQ(inst.config(0), "config of 1111");
    // Creation, deletion (after its question) and the reorder are refused.
    const auto texts = inst.dialogs.texts();
    // Each of the three refused commands shows the same reason once.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                                return t.find("usa la lista de patentes") != std::string::npos;
                            }),
              3);
    EXPECT_TRUE(mine.locked());

    // With the other holder gone, the same creation succeeds.
    other.unlock();
    w.setNewKey("4444");
    w.CmdAceptar();
    EXPECT_EQ(inst.list(), "1111\r\n2222\r\n3333\r\n4444\r\n");
    EXPECT_TRUE(mine.locked());  // shared again
    // The other can take its shared lock again, so the window did not keep the list to itself
    // after the change.
    EXPECT_EQ(other.lock(lockPath, {}, heldBy, error, FolderLock::Mode::Shared),
              FolderLock::Outcome::Taken);
}

}  // namespace
}  // namespace torva
