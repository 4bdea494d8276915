/*
 * Drives the file viewer that the main form opens, through Qt Test and a scripted dialog log. Each
 * test builds a Window with temporary send, receive and output folders, two PDF printers and the
 * status tab showing. Files are then opened by double-clicking a day list or by calling
 * MuestraArchivo, and the viewer's rows, record box and printing are checked. Printed PDFs are
 * read back as text with pdftotext. One test loads libcups at run time to check
 * cupsRefusedLastRequest against a port with no listener, and another checks that closing the main
 * form hides the viewer too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#if !defined(_WIN32) && !defined(__APPLE__)
#include <dlfcn.h>
#endif

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/FtpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "ui/CupsJobStatus.h"
#include "ui/Form1.h"
#include "ui/FrmArchivos.h"
#include "ui/QtPrinters.h"

namespace torva::ui {
namespace {

using test::TempDir;
using test::writeBytes;

// The main window of a profile whose send folder holds the day's folders,
// with its status tab showing.
struct Window {
    // Three separate folders: send holds the Enviados, Pend and Rechaza subfolders made below,
    // receive is read directly, and output takes the PDF printers' files.
    TempDir send;
    TempDir receive;
    TempDir output;
    // Declared before form, so the printers outlive the pointer form is given at setPrinters.
    QtPrinters printers;
    test::ScriptedDialogs dialogs;
    SettableClock clock{{2026, 12, 9, 9, 30, 0}};
    Form1 form{dialogs, clock, HostIdentity{"pc", "192.0.2.1"}};

    Window() {
        for (const char* folder : {"Enviados", "Pend", "Rechaza"}) {
            makeDirectory(send.file(folder));
        }
        form.state().config.set(slot::kUser, "usuario1234");
        form.state().config.set(slot::kSendDir, send.path());
        form.state().config.set(slot::kReceiveDir, receive.path());
        printers.addPdfPrinter("PDF", output.file("listado.pdf"));
        // Rota writes into a folder that is never created, so every print to it fails.
        printers.addPdfPrinter("Rota", joinPath(output.file("no-existe"), "listado.pdf"));
        form.setPrinters(&printers);
        form.resize(1000, 700);
        form.show();
        // Tab 1 is shown so the day lists are visible and can take mouse clicks.
        child<QTabWidget>("SSTab1")->setCurrentIndex(1);
    }

    template <typename W>
    W* child(const char* name) {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Returns null until a file has been shown; unlike child it records no failure, so tests can
    // check that no viewer exists.
    FrmArchivos* viewer() { return form.findChild<FrmArchivos*>(QStringLiteral("frmArchivos")); }
    template <typename W>
    W* viewerChild(const char* name) {
        W* w = viewer()->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::vector<std::string> viewerRows() {
        std::vector<std::string> out;
        QAbstractItemModel* model = viewerChild<QListView>("LstArchivos")->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            out.push_back(model->index(r, 0).data().toString().toStdString());
        }
        return out;
    }
    void doubleClick(const char* list, int row) {
        auto* view = child<QListView>(list);
        // Lays the items out now, so visualRect gives a real rectangle even before the view has
        // painted.
        view->doItemsLayout();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // ASSERT inside a void helper only leaves the helper; the calling test goes on.
        ASSERT_TRUE(rect.isValid()) << list;
        // The press that begins a double click, then the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

// The viewer's window title, which is also the caption printed at the head of a listing.
std::string title(const std::string& name, const std::string& dir) {
    return "TORVAVal   -> Archivo '" + name + "' ubicado en '" + dir + "'";
}

// A double click on a row of each day list opens its file, found by the
// row's first 12 or 15 characters in that list's folder.
TEST(ViewerUi, ADoubleClickOnEachDayListOpensItsFile) {
    Window w;
    struct Case {
        const char* list;
        ListId id;
        const char* row;
        const char* name;
        std::string dir;
    };
    const Case cases[] = {
        {"LstEnviados", ListId::Enviados, "m1234001.343 - 09:30:01", "m1234001.343",
         w.send.file("Enviados")},
        {"LstPendientes", ListId::Pendientes, "s1234000012.343 - 09:30  En Espera",
         "s1234000012.343", w.send.file("Pend")},
        {"LstRechazados", ListId::Rechazados, "e1234003.343 - RECHAZADO", "e1234003.343",
         w.send.file("Rechaza")},
        {"LstRecibidos", ListId::Recibidos, "a1234002.err - 09:31:00", "a1234002.err",
         w.receive.path()},
        {"LstRecibidos", ListId::Recibidos, "x1234012345.343 - 09:32:00", "x1234012345.343",
         w.receive.path()},
    };
    for (const Case& c : cases) {
        // Each file holds two CRLF-ended lines, expected back as two viewer rows without their
        // line ends.
        writeBytes(joinPath(c.dir, c.name), std::string("501|") + c.name + "\r\n800|1234\r\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Row 0 is a filler, so the click on row 1 shows the file name is taken from the clicked
        // row.
        w.form.state().lists.set(c.id, {"otro - 09:00", c.row});
        w.doubleClick(c.list, 1);
        ASSERT_NE(w.viewer(), nullptr);
        EXPECT_TRUE(w.viewer()->isVisible());
        EXPECT_EQ(w.viewer()->windowTitle().toStdString(), title(c.name, c.dir));
        EXPECT_EQ(w.viewerRows(),
                  (std::vector<std::string>{std::string("501|") + c.name, "800|1234"}));
        // The main window's Evento label reports the load.
        EXPECT_EQ(w.child<QLabel>("Evento")->text().toStdString(),
                  "Cargando Archivo Respuesta ...");
    }
    EXPECT_TRUE(w.dialogs.shown.empty());
    // One viewer for them all.
    EXPECT_EQ(w.form.findChildren<FrmArchivos*>().size(), 1);

    // The pending list's row for "nothing pending" names no file.
    w.form.state().lists.set(ListId::Pendientes, {"No hay Archivos Pedientes"});
    w.doubleClick("LstPendientes", 0);
    EXPECT_TRUE(w.dialogs.shown.empty());
}

TEST(ViewerUi, AMissingFileIsReportedAndTheViewerStaysAsItWas) {
    Window w;
    w.form.state().lists.set(ListId::Enviados, {"m1234009.343 - 09:30:01"});
    // m1234009.343 is never written, so the lookup in Enviados fails.
    w.doubleClick("LstEnviados", 0);
    const std::string dir = w.send.file("Enviados");
    EXPECT_EQ(w.dialogs.texts(), std::vector<std::string>{
                                     "No se encontro el Archivo 'm1234009.343' en el directorio '" +
                                     dir + "' ha sido borrado o movido."});
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].title, kAppTitle);
    EXPECT_EQ(w.dialogs.shown[0].icon, DialogIcon::Critical);
    // The viewer either was never created or stays hidden.
    EXPECT_TRUE(w.viewer() == nullptr || !w.viewer()->isVisible());
}

// Line 5 is wrapped into two rows: the rows, the record numbers of clicked
// rows and going to a record agree; a wrong number is refused; Cerrar hides
// the viewer, which keeps its rows until the next file.
TEST(ViewerUi, RecordNumbersGoToRecordAndCerrar) {
    Window w;
    std::string text;
    for (int line = 1; line <= 7; ++line) {
        text += (line == 5 ? std::string(150, '5') : "linea " + std::to_string(line)) + "\r\n";
    }
    writeBytes(w.receive.file("m1234001.err"), text);
    w.form.MuestraArchivo("m1234001.err", w.receive.path());
    ASSERT_NE(w.viewer(), nullptr);
    auto* list = w.viewerChild<QListView>("LstArchivos");
    auto* registro = w.viewerChild<QLineEdit>("TxtRegistro");
    auto* ir = w.viewerChild<QPushButton>("CmdRegistro");
    EXPECT_EQ(ir->text(), QStringLiteral("Ir al &Registro"));
    ASSERT_EQ(w.viewerRows().size(), 8u);
    EXPECT_EQ(w.viewerRows()[4], std::string(102, '5'));
    EXPECT_EQ(w.viewerRows()[5], std::string(48, '5'));
    EXPECT_TRUE(list->uniformItemSizes());
    // The list taking the focus selects nothing and says no record.
    QApplication::setActiveWindow(w.viewer());
    list->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(registro->text().isEmpty());
    EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

    list->doItemsLayout();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(5, 0)).center());
    // Row 5 is the tail of record 5, so the box shows the record's number, not the row's.
    EXPECT_EQ(registro->text(), QStringLiteral("5"));
    QTest::keyClicks(registro, QStringLiteral("9"));
    // Text typed into the box does not survive a click: the click rewrites it from the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(5, 0)).center());
    EXPECT_EQ(registro->text(), QStringLiteral("5"));

    registro->clear();
    QTest::keyClicks(registro, QStringLiteral("6"));
    QTest::mouseClick(ir, Qt::LeftButton);
    // Record 6 is found at row 6, one row further down than its place among the records because
    // record 5 takes two rows.
    EXPECT_EQ(list->currentIndex().row(), 6);
    EXPECT_EQ(registro->text(), QStringLiteral("6"));

    registro->clear();
    // Record 9 is beyond the 7 records; the message names 7 and the current row stays at 6.
    QTest::keyClicks(registro, QStringLiteral("9"));
    QTest::keyClick(registro, Qt::Key_Return);
    EXPECT_EQ(w.dialogs.texts(),
              std::vector<std::string>{"El archivo contiene menos registros del número buscado, "
                                       "proporcione un número menor a 7."});
    EXPECT_EQ(list->currentIndex().row(), 6);
    // The keys move the selection as the mouse does.
    QTest::keyClick(list, Qt::Key_Up);
    // Up from row 6 lands on row 5, the wrapped tail, so the box shows record 5.
    EXPECT_EQ(registro->text(), QStringLiteral("5"));

    QTest::mouseClick(w.viewerChild<QPushButton>("CmdCerrar"), Qt::LeftButton);
    EXPECT_FALSE(w.viewer()->isVisible());
    // Cerrar only hides the viewer: its rows stay until the next file replaces them, which also
    // empties the record box.
    EXPECT_EQ(w.viewerRows().size(), 8u);

    writeBytes(w.receive.file("m1234002.err"), "otro\r\n");
    w.form.MuestraArchivo("m1234002.err", w.receive.path());
    EXPECT_TRUE(w.viewer()->isVisible());
    EXPECT_EQ(w.viewerRows(), std::vector<std::string>{"otro"});
    EXPECT_TRUE(registro->text().isEmpty());
}

// Extracts a PDF's text with the pdftotext tool, which must be on the PATH. -layout keeps each
// printed line together and output goes to stdout. Trimming, removing form feeds and dropping
// blank lines leave one entry per printed line across pages.
std::vector<std::string> pdfLines(const std::string& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0);
    std::vector<std::string> out;
    for (QString line :
         QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        line.remove(QLatin1Char('\f'));
        if (!line.isEmpty()) {
            out.push_back(line.toStdString());
        }
    }
    return out;
}

// The listing printed to a PDF printer reads back as the caption, the rows
// and the system's name; a printer that fails says so.
TEST(ViewerUi, PrintsTheListingOnTheChosenPrinter) {
    Window w;
    // A 207-character line wraps into 102, 102 and 3 characters, checked below as three printed
    // lines.
    const std::string wrapped = std::string(102, 'a') + std::string(102, 'b') + "ccc";
    writeBytes(w.receive.file("m1234001.err"),
               "501|1234|Acci\xf3n\r\n" + wrapped + "\r\n800|fin\r\n");
    w.form.MuestraArchivo("m1234001.err", w.receive.path());
    ASSERT_NE(w.viewer(), nullptr);
    auto* printers = w.viewerChild<QComboBox>("CboPrinters");
    auto* imprimir = w.viewerChild<QPushButton>("CmdImprimir");
    EXPECT_EQ(imprimir->text(), QStringLiteral("&Imprimir"));
    ASSERT_GE(printers->count(), 2);
    EXPECT_EQ(printers->itemText(printers->count() - 2), QStringLiteral("PDF"));
    EXPECT_EQ(printers->itemText(printers->count() - 1), QStringLiteral("Rota"));
    // The two test printers come after any others the system lists, and none is preselected, so
    // printing first asks for a choice.
    EXPECT_EQ(printers->currentIndex(), -1);

    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_EQ(w.dialogs.texts(),
              std::vector<std::string>{"Favor de selecionar la impresora a utilizar."});

    w.dialogs.shown.clear();
    printers->setCurrentIndex(printers->count() - 2);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    const std::string caption = title("m1234001.err", w.receive.path());
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    // The confirmation joins the caption and the printer line with a carriage return and carries
    // no icon.
    EXPECT_EQ(w.dialogs.shown[0].text, "Impresión " + caption + "\rEn la Impresora 'PDF'");
    EXPECT_EQ(w.dialogs.shown[0].icon, DialogIcon::None);
    EXPECT_EQ(w.dialogs.shown[0].title, kAppTitle);
    // The page reads back as the caption, each viewer row, and a closing line with the system's
    // name.
    EXPECT_EQ(pdfLines(w.output.file("listado.pdf")),
              (std::vector<std::string>{caption, "501|1234|Acción", std::string(102, 'a'),
                                        std::string(102, 'b'), "ccc", "800|fin",
                                        "TORVA Centro de Prevalidación"}));
    // The print button is left enabled after the job.
    EXPECT_TRUE(imprimir->isEnabled());

    w.dialogs.shown.clear();
    // Choosing Rota, whose folder is missing, makes the print fail, which is reported as a
    // critical message.
    printers->setCurrentIndex(printers->count() - 1);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_EQ(w.dialogs.texts(),
              std::vector<std::string>{"No fue posible imprimir verifique el estado de su "
                                       "impresora e intente nuevamente."});
    EXPECT_EQ(w.dialogs.shown[0].icon, DialogIcon::Critical);
}

// A job that the print queue refuses as the document ends is not reported
// as printed.
TEST(ViewerUi, AJobTheQueueRefusesIsReportedAsNotPrinted) {
    Window w;
    // The printer set is told to treat every job as refused, so the PDF printer, which otherwise
    // succeeds, must be reported as failing.
    w.printers.setJobRefused([](const QPrinter&) { return true; });
    writeBytes(w.receive.file("m1234001.err"), "uno\r\n");
    w.form.MuestraArchivo("m1234001.err", w.receive.path());
    auto* printers = w.viewerChild<QComboBox>("CboPrinters");
    printers->setCurrentIndex(printers->count() - 2);  // "PDF"
    QTest::mouseClick(w.viewerChild<QPushButton>("CmdImprimir"), Qt::LeftButton);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].text,
              "No fue posible imprimir verifique el estado de su impresora e intente "
              "nuevamente.");
    EXPECT_EQ(w.dialogs.shown[0].title, kAppTitle);
    EXPECT_EQ(w.dialogs.shown[0].icon, DialogIcon::Critical);
}

// libcups' answer to a job, read back on the thread that submitted it, as
// Qt's CUPS backend submits it: here a print server that is not there.
TEST(ViewerUi, TheCupsCheckReadsTheRefusalOfTheJobJustSubmitted) {
#if defined(_WIN32) || defined(__APPLE__)
    GTEST_SKIP() << "no CUPS here";
#else
    // libcups is loaded at run time, so the test builds without it and is skipped where the
    // library is absent.
    void* cups = dlopen("libcups.so.2", RTLD_NOW);
    if (!cups) {
        GTEST_SKIP() << "no libcups on this system";
    }
    using PrintFile = int (*)(const char*, const char*, const char*, int, void*);
    const auto printFile = reinterpret_cast<PrintFile>(dlsym(cups, "cupsPrintFile"));
    ASSERT_NE(printFile, nullptr);
    std::string closedPort;
    TempDir root;
    {
        // A server is started only to obtain a local port and is destroyed at the end of the
        // block, leaving that port without its listener.
        test::FtpServer::Options options;
        options.root = root.path();
        closedPort = test::FtpServer(options).portText();
    }
    // CUPS_SERVER is pointed at that port and then restored, or removed, before any check runs.
    const char* before = std::getenv("CUPS_SERVER");
    const std::string saved = before ? before : "";
    setenv("CUPS_SERVER", ("127.0.0.1:" + closedPort).c_str(), 1);
    writeBytes(root.file("listado.txt"), "uno\n");
    // cupsPrintFile returns 0 when no job is created; the refusal is read at once, on this same
    // thread, before any other libcups call.
    const int job = printFile("Oficina", root.file("listado.txt").c_str(), "listado", 0, nullptr);
    const bool refused = cupsRefusedLastRequest();
    if (before) {
        setenv("CUPS_SERVER", saved.c_str(), 1);
    } else {
        unsetenv("CUPS_SERVER");
    }
    dlclose(cups);
    EXPECT_EQ(job, 0);
    EXPECT_TRUE(refused);
#endif
}

// The viewer goes with the main window: closing it leaves no window open
// that would keep the program running.
TEST(ViewerUi, ClosingTheMainWindowClosesTheViewer) {
    Window w;
    writeBytes(w.receive.file("m1234001.err"), "uno\r\n");
    w.form.MuestraArchivo("m1234001.err", w.receive.path());
    ASSERT_TRUE(w.viewer()->isVisible());
    // The configuration is marked unmodified first, and close() must then succeed.
    w.form.state().config.setModified(false);
    ASSERT_TRUE(w.form.close());
    EXPECT_FALSE(w.viewer()->isVisible());
    // Every top-level widget must end hidden, and each failure names the widget.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

}  // namespace
}  // namespace torva::ui
