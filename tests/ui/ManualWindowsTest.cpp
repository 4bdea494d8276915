/*
 * Drives the two windows that the main window's menu opens: the request window (FrmPedirArchivo)
 * and the cancel window (FrmEliminarBusqueda). It checks the marker files they leave in the Pend
 * folder inside the send folder, and the messages they show through the scripted dialogs. Office
 * builds a profile in a temporary folder and, on request, a local FTP server, so that a pass has
 * files to upload. whenUploaded runs an action from a timer once enough uploads reach REC/, which
 * lets a test act in the middle of a pass started by a blocking click. nextPass runs one more pass
 * and waits for it to end, so the next response search can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cycle/FallasPasada.h"
#include "manual/PedirArchivo.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/FtpServer.h"
#include "support/Profile.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "transport/curl/CurlFtpClient.h"
#include "ui/Form1.h"

// The request and cancel windows opened from the main window's menu, alone
// and while a pass runs against a server that answers each command 50 ms late.
namespace torva::ui {
namespace {

using test::TempDir;
using test::writeBytes;

// Suffix that follows the file name in a request's confirmation; the tests build the expected text
// as prefix, name and this suffix.
constexpr const char* kAviso = ". Espere el siguiente ciclo para ver los resultados.";

// Members are declared in construction order: send, receive and pend are built from local once it
// exists, and form, declared last, is destroyed before the client, clock and dialogs it was given.
struct Office {
    TempDir remote;
    TempDir local;
    std::string send = local.file("envio");
    std::string receive = local.file("recibo");
    // Markers of pending response searches live here, and marker() builds paths inside it.
    std::string pend = joinPath(send, "Pend");
    std::unique_ptr<test::FtpServer> server;
    test::ScriptedDialogs dialogs;
    SettableClock clock{{2026, 12, 9, 9, 30, 0}};  // day 343
    CurlFtpClient client;
    std::unique_ptr<Form1> form;

    // With a server, the send folder holds files to upload, so a pass lasts.
    explicit Office(bool withServer = false) {
        // REC/ takes the uploads that uploaded() counts, and ENV/ holds the responses that
        // publish() writes.
        for (const char* d : {"REC", "ENV", "ENV/general"}) {
            makeDirectory(remote.path() + "/" + d);
        }
        // Without a server the port only fills the profile; none of the tests that use that form
        // runs a real pass.
        std::string port = "21";
        if (withServer) {
            test::FtpServer::Options options;
            options.root = remote.path();
            // A 50 ms delay on each server reply makes a pass over several files last long enough
            // for a 5 ms timer to act inside it.
            options.extraArgs = {"--command-delay", "50"};
            server = std::make_unique<test::FtpServer>(options);
            port = server->portText();
        }
        makeDirectory(send);
        makeDirectory(receive);
        makeDirectory(pend);
        // The send letters become the request window's items, and each e shows as two items, ea
        // and eb, as the first test expects.
        EXPECT_TRUE(test::saveProfile(local.path(), 0,
                                      {{slot::kHost, "127.0.0.1"},
                                       {slot::kPrimaryServer, "127.0.0.1"},
                                       {slot::kPort, port},
                                       {slot::kUser, "usuario1234"},
                                       {slot::kPassword, "secreto"},
                                       {slot::kSendDir, send},
                                       {slot::kReceiveDir, receive},
                                       {slot::kSendLetters, "m,b,c,s,t,e,f,e"},
                                       {slot::kReceiveLetters, "m,r,c,x,t,r,a,a"},
                                       {slot::kLowerFolio, "001"},
                                       {slot::kUpperFolio, "999"},
                                       {slot::kRoutes, "0"},
                                       {slot::kPassive, "1"},
                                       {slot::kAutoSend, "1"},
                                       {slot::kPurge, "0"}}));
        // The form receives the dialogs and the clock built just above; the member order destroys
        // it first.
        form = std::make_unique<Form1>(dialogs, clock, HostIdentity{"pc", "127.0.0.1"});
        // Five-second time-outs bound any wait on the local server.
        client.settings().timeouts = {5, 5, 5, 5};
        form->setFtpClient(&client);
        form->load(0, local.path());
        form->show();
    }
    // Clears the modified flag before the form is destroyed, since a modified configuration makes
    // the exit ask about saving (see the restore tests).
    ~Office() { form->state().config.setModified(false); }

    // The window is looked up by object name after the trigger, so getting the same pointer from
    // two triggers shows that the window is reused.
    QDialog* open(const char* action, const char* window) {
        form->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        return form->findChild<QDialog*>(QString::fromLatin1(window));
    }
    QDialog* pedir() { return open("SolicitaArchivo", "FrmPedirArchivo"); }
    QDialog* eliminar() { return open("EliminarBuscqueda", "FrmEliminarBusqueda"); }
    QPushButton* start() { return form->findChild<QPushButton*>(QStringLiteral("Start_Button")); }
    // Validation files on the server.
    std::size_t uploaded() const {
        std::error_code ec;
        std::size_t n = 0;
        // rfind from position 0 matches only at the start of the name, so only names beginning
        // with m1234 count.
        for (const DirEntry& e : listDirectory(remote.path() + "/REC", ec)) {
            n += e.name.rfind("m1234", 0) == 0 ? 1u : 0u;
        }
        return n;
    }
    // Puts a response in ENV/ for a later search to fetch; no test here reads its content.
    void publish(const std::string& response) {
        writeBytes(remote.path() + "/ENV/" + response, "ok");
    }
    std::string marker(const std::string& name) const { return joinPath(pend, name); }
    std::string response(const std::string& name) const { return joinPath(receive, name); }
    std::vector<std::string> texts() const { return dialogs.texts(); }
};

// Records a failure that includes the name when the child is missing, but still returns the null
// pointer to the caller.
template <typename W>
W* child(QWidget* window, const char* name) {
    auto* w = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Reads the rows in display order, so comparisons also check the sorting, for example ea1234002343
// before m1234001.343.
QStringList rows(QDialog* window) {
    QStringList out;
    auto* list = child<QListWidget>(window, "LstFiles");
    for (int i = 0; i < list->count(); ++i) {
        out << list->item(i)->text();
    }
    return out;
}

// Needs exactly one exact match; a fatal assertion inside this void helper returns only from pick,
// and the calling test goes on.
void pick(QDialog* window, const QString& row) {
    auto* list = child<QListWidget>(window, "LstFiles");
    const auto found = list->findItems(row, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << row.toStdString();
    list->setCurrentItem(found.front());
}

void ask(QDialog* window, const QString& item, const QString& folio) {
    auto* letra = child<QComboBox>(window, "CboLetra");
    auto* txtFolio = child<QLineEdit>(window, "TxtFolio");
    // As the operator: choose in the letter list, then move to the folio.
    letra->setFocus(Qt::TabFocusReason);
    letra->setCurrentIndex(letra->findText(item));
    // Moving focus into the folio is what clears it and sets its length (see the first test), so
    // the text is set only after the focus moves.
    txtFolio->setFocus(Qt::TabFocusReason);
    txtFolio->setText(folio);
    // On accept the window either writes a marker, holds the request while a pass runs, or shows
    // an error.
    QTest::mouseClick(child<QPushButton>(window, "CmdAceptar"), Qt::LeftButton);
}

// Runs action once the server holds the given number of uploads.
void whenUploaded(Office& office, std::size_t count, std::function<void()> action) {
    // The timer is a child of the form and is deleted with it. It is stopped before the action
    // runs, so the action runs at most once. A pass keeps processing events (see the pass window
    // tests), so the timer fires while the blocking start click has not yet returned.
    auto* poll = new QTimer(office.form.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&office, count, poll, action] {
        if (office.uploaded() >= count) {
            poll->stop();
            action();
        }
    });
    poll->start();
}

// Drops one more file and asks for a pass at the next tick; returns once a
// pass has sent it, and so has also run its response search.
void nextPass(Office& office) {
    const std::size_t before = office.uploaded();
    // Folio 004 comes after the three files that the pass tests write, so this upload always
    // raises the REC/ count.
    writeBytes(joinPath(office.send, "m1234004.343"), "500|\r\n");
    CycleState& cycle = office.form->state().cycle;
    // The value 1 asks for a pass at the next tick. The wait also needs the pass to have ended,
    // because the upload happens before the search.
    cycle.txtActualizar = "1";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return office.uploaded() > before && !cycle.passInProgress(); }, 15000));
    // Set back to 0 so that no further pass starts, then events are processed once before the
    // caller checks.
    cycle.txtActualizar = "0";
    QApplication::processEvents();
}

// Covers the letter items and folio limits, reuse of the window by the menu, a refused name that
// keeps the window and its input, and an accepted one that writes the marker and closes the
// window.
TEST(ManualWindows, PedirArchivoChecksNamesAndClosesOnlyOnSuccess) {
    Office office;
    QDialog* window = office.pedir();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("TORVA Centro de Prevalidación  - Pedir Archivo"));
    EXPECT_FALSE(window->isModal());
    auto* letra = child<QComboBox>(window, "CboLetra");
    auto* folio = child<QLineEdit>(window, "TxtFolio");
    QStringList items;
    for (int i = 0; i < letra->count(); ++i) {
        items << letra->itemText(i);
    }
    // Eight send letters give ten items, because each of the two e letters expands to ea and eb.
    EXPECT_EQ(items.join(QLatin1Char(',')), QStringLiteral("m,b,c,s,t,ea,eb,f,ea,eb"));
    EXPECT_EQ(letra->currentIndex(), 0);
    EXPECT_EQ(folio->maxLength(), 3);

    // The menu again brings the same window forward.
    EXPECT_EQ(office.pedir(), window);
    EXPECT_EQ(office.form->findChildren<QDialog*>(QStringLiteral("FrmPedirArchivo")).size(), 1);

    // Leaving the letter list empties the folio and sets its length for the item.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The folio length depends on the item (6 for s, 3 for ea), and each time focus leaves the
    // letter list the text typed before is cleared.
    for (const auto& [item, length] : {std::pair{"s", 6}, std::pair{"ea", 3}}) {
        letra->setFocus(Qt::TabFocusReason);
        letra->setCurrentIndex(letra->findText(QString::fromLatin1(item)));
        folio->setText(QStringLiteral("12"));
        folio->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(folio->text().isEmpty()) << item;
        EXPECT_EQ(folio->maxLength(), length) << item;
    }

    // A five-digit folio for s is refused with a critical message, and the letter and folio are
    // kept.
    ask(window, QStringLiteral("s"), QStringLiteral("12345"));
    ASSERT_EQ(office.texts(), (std::vector<std::string>{kErrorSagarpa}));
    EXPECT_EQ(office.dialogs.shown.back().icon, DialogIcon::Critical);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(letra->currentText(), QStringLiteral("s"));
    EXPECT_EQ(folio->text(), QStringLiteral("12345"));

    // The day is the one the main window shows.
    office.form->state().captions.set(Caption::DiaJuliano, "45");
    // QPointer reads null once the window is deleted, which shows it was destroyed and not only
    // hidden; the check comes after processEvents.
    QPointer<QDialog> guard(window);
    ask(window, QStringLiteral("ea"), QStringLiteral("007"));
    EXPECT_TRUE(isRegularFile(office.marker("ea1234007045")));
    EXPECT_EQ(office.texts().back(),
              std::string("Se buscará respuesta del archivo ea1234007045") + kAviso);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull()) << "closed after success";
}

// The list shows only markers with 1234, sorted. A chosen row is deleted, clicking with no row
// chosen does nothing, and a row whose file has already gone is reported and the list is refilled.
TEST(ManualWindows, EliminarBusquedaListsThePatenteDeletesAndRefills) {
    Office office;
    // The two markers with 5678 must never be listed, and must survive a deletion of their 1234
    // twins.
    for (const char* name : {"m1234001.343", "m5678001.343", "ea1234002343", "ea5678002343"}) {
        writeBytes(office.marker(name), "");
    }
    QDialog* window = office.eliminar();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("TORVA Centro de Prevalidación    - Eliminar Busqueda"));
    EXPECT_EQ(office.eliminar(), window);
    EXPECT_EQ(rows(window),
              (QStringList{QStringLiteral("ea1234002343"), QStringLiteral("m1234001.343")}));
    auto* cmdEliminar = child<QPushButton>(window, "CmdEliminar");
    EXPECT_TRUE(cmdEliminar->isEnabled());

    QTest::mouseClick(cmdEliminar, Qt::LeftButton);  // nothing chosen: nothing happens
    EXPECT_TRUE(office.texts().empty());

    pick(window, QStringLiteral("ea1234002343"));
    QTest::mouseClick(cmdEliminar, Qt::LeftButton);
    EXPECT_FALSE(pathExists(office.marker("ea1234002343")));
    EXPECT_TRUE(pathExists(office.marker("ea5678002343")));
    EXPECT_EQ(office.texts().back(), "La busqueda del archivo ea1234002343 ha sido cancelada");
    EXPECT_EQ(rows(window), QStringList{QStringLiteral("m1234001.343")});

    // Taken away behind the window's back: said so, and the list is refilled.
    pick(window, QStringLiteral("m1234001.343"));
    // removeFile reads false on success, so this checks that the marker is really gone before the
    // click.
    ASSERT_FALSE(removeFile(office.marker("m1234001.343")));
    // A marker that appears meanwhile must show after the refill, which proves the list is read
    // from disk again.
    writeBytes(office.marker("m1234009.343"), "");
    QTest::mouseClick(cmdEliminar, Qt::LeftButton);
    EXPECT_EQ(office.dialogs.shown.back().icon, DialogIcon::Critical);
    EXPECT_NE(office.texts().back().find("m1234001.343 ya no está"), std::string::npos);
    EXPECT_EQ(rows(window), QStringList{QStringLiteral("m1234009.343")});

    pick(window, QStringLiteral("m1234009.343"));
    QTest::mouseClick(cmdEliminar, Qt::LeftButton);
    EXPECT_TRUE(rows(window).isEmpty());
    // An empty list still leaves the button enabled.
    EXPECT_TRUE(cmdEliminar->isEnabled());
}

// A request held for a pass that the disk then refuses: the error when the
// pass ends, and the window takes the input again; once written it closes.
TEST(ManualWindows, AHeldRequestThatCannotBeWrittenKeepsItsWindowAndInput) {
    Office office;
    QPointer<QDialog> window = office.pedir();
    CycleState& cycle = office.form->state().cycle;
    // With a pass marked as running, the window holds the request: the wait label shows and the
    // folio is disabled.
    cycle.setPassInProgress(true);
    ask(window, QStringLiteral("b"), QStringLiteral("010"));
    EXPECT_TRUE(child<QLabel>(window, "LblEspera")->isVisible());
    EXPECT_FALSE(child<QLineEdit>(window, "TxtFolio")->isEnabled());
    // Pend is replaced by a plain file, so writing the held marker fails when the pass ends.
    ASSERT_TRUE(std::filesystem::remove(toFsPath(office.pend)));
    writeBytes(office.pend, "");  // a file where the folder goes
    // Ending the pass releases the held request, and the error is reported exactly once.
    cycle.setPassInProgress(false);
    QApplication::processEvents();

    ASSERT_EQ(office.texts().size(), 1u);
    EXPECT_EQ(office.dialogs.shown[0].icon, DialogIcon::Critical);
    EXPECT_NE(office.texts()[0].find("No se pudo crear la carpeta"), std::string::npos);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(child<QLabel>(window, "LblEspera")->isVisible());
    EXPECT_TRUE(child<QPushButton>(window, "CmdAceptar")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(window, "TxtFolio")->text(), QStringLiteral("010"));

    // With the blocking file gone, the next accept creates Pend again and writes b1234010.343,
    // with the day taken from the clock since no caption was set.
    ASSERT_FALSE(removeFile(office.pend));
    QTest::mouseClick(child<QPushButton>(window, "CmdAceptar"), Qt::LeftButton);
    EXPECT_TRUE(isRegularFile(office.marker("b1234010.343")));
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

// A request made while a pass runs is written when it ends, also when its
// window was closed meanwhile, so that pass does not look for it and the next
// one does.
TEST(ManualWindows, ARequestDuringAPassIsSearchedFromTheNextPass) {
    Office office(true);
    // Three files to send, at 50 ms per reply, keep the pass running while the timer acts.
    for (int i = 1; i <= 3; ++i) {
        writeBytes(joinPath(office.send, "m123400" + std::to_string(i) + ".343"), "500|\r\n");
    }
    writeBytes(office.marker("m1234009.343"), "");  // the search runs and lists ENV/
    // The response already waits on the server, so if this pass searched for the new request it
    // would fetch it; its absence afterwards shows the search waits for the next pass.
    office.publish("m1234007.err");

    bool heldDuringPass = false;
    QPointer<QDialog> window;
    // Runs after the first upload, inside the pass.
    whenUploaded(office, 1, [&] {
        window = office.pedir();
        ask(window, QStringLiteral("m"), QStringLiteral("007"));
        heldDuringPass = !pathExists(office.marker("m1234007.343")) &&
                         child<QLabel>(window, "LblEspera")->isVisible() &&
                         !child<QPushButton>(window, "CmdAceptar")->isEnabled();
        // Closing the window does not drop the request.
        QTest::mouseClick(child<QPushButton>(window, "CmdCancelar"), Qt::LeftButton);
    });
    // The click returns only when the whole pass has ended, and the timer action runs inside it.
    office.start()->click();
    EXPECT_TRUE(heldDuringPass);
    EXPECT_TRUE(pathExists(office.marker("m1234007.343")));
    EXPECT_FALSE(pathExists(office.response("m1234007.err"))) << "searched in its own pass";
    QApplication::processEvents();
    // The confirmation appears only after the pass, when the held marker is written.
    EXPECT_EQ(office.texts(),
              std::vector<std::string>{"Se buscará respuesta del archivo m1234007.343" +
                                       std::string(kAviso)});
    EXPECT_TRUE(window.isNull());

    // The next pass finds the marker, fetches m1234007.err into the receive folder and removes the
    // marker, with no fault recorded.
    nextPass(office);
    EXPECT_TRUE(pathExists(office.response("m1234007.err")));
    EXPECT_FALSE(pathExists(office.marker("m1234007.343")));
    EXPECT_EQ(office.form->state().cycle.faults.unseen(), 0);
}

// Cancellations made while a pass runs wait for its end: the pass still
// fetches a response that was there, and the next pass no longer looks for
// the marker that was deleted.
TEST(ManualWindows, ACancellationDuringAPassTakesEffectWhenItEnds) {
    Office office(true);
    for (int i = 1; i <= 3; ++i) {
        writeBytes(joinPath(office.send, "m123400" + std::to_string(i) + ".343"), "500|\r\n");
    }
    // 005 has a response waiting, 008 has none and is cancelled too, and 009 stays.
    for (const char* name : {"m1234005.343", "m1234008.343", "m1234009.343"}) {
        writeBytes(office.marker(name), "");
    }
    office.publish("m1234005.err");
    QPointer<QDialog> window = office.eliminar();
    ASSERT_EQ(rows(window).size(), 3);

    bool heldDuringPass = false;
    // Both deletions during the pass are held: the files stay, the rows go at once and the wait
    // label shows.
    whenUploaded(office, 1, [&] {
        for (const char* name : {"m1234005.343", "m1234008.343"}) {
            pick(window, QString::fromLatin1(name));
            QTest::mouseClick(child<QPushButton>(window, "CmdEliminar"), Qt::LeftButton);
        }
        heldDuringPass = pathExists(office.marker("m1234005.343")) &&
                         pathExists(office.marker("m1234008.343")) &&
                         rows(window) == QStringList{QStringLiteral("m1234009.343")} &&
                         child<QLabel>(window, "LblEspera")->isVisible();
    });
    office.start()->click();
    EXPECT_TRUE(heldDuringPass);
    // The pass fetched the response for 005 and removed its marker, so the held deletion later
    // reports that file as gone.
    EXPECT_TRUE(pathExists(office.response("m1234005.err"))) << "the response is not lost";
    EXPECT_EQ(office.form->state().cycle.faults.unseen(), 0);
    // 008 had no response, so the held deletion removed its marker when the pass ended.
    EXPECT_FALSE(pathExists(office.marker("m1234008.343")));
    QApplication::processEvents();
    const auto texts = office.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("m1234005.343 ya no está"), std::string::npos);
    EXPECT_EQ(texts[1], "La busqueda del archivo m1234008.343 ha sido cancelada");
    // Refilled: the markers of the files this pass sent, and the one left.
    EXPECT_EQ(rows(window),
              (QStringList{QStringLiteral("m1234001.343"), QStringLiteral("m1234002.343"),
                           QStringLiteral("m1234003.343"), QStringLiteral("m1234009.343")}));
    EXPECT_FALSE(child<QLabel>(window, "LblEspera")->isVisible());

    // Responses for 008 and 009 appear only now; the next pass fetches 009 alone, since the marker
    // for 008 is gone.
    office.publish("m1234008.err");
    office.publish("m1234009.err");
    nextPass(office);
    EXPECT_TRUE(pathExists(office.response("m1234009.err")));
    EXPECT_FALSE(pathExists(office.response("m1234008.err"))) << "a cancelled search";
}

}  // namespace
}  // namespace torva::ui
