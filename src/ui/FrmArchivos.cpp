/*
 * A separate viewer window that lists the rows of one file and hands every user action to its
 * logic_ object, which reports back through this class's observer methods. Form1 brackets each
 * file load with beginLoad and endLoad and runs the loading work on the shared worker thread
 * through runLoad. A load asked for meanwhile is kept in a single waiting slot. Printing also goes
 * through the worker thread, and the window hides, without being destroyed, when it is closed or
 * when its parent window is hidden by the program.
 */
#include "ui/FrmArchivos.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "logview/CmdImprimir.h"
#include "ui/CommandButton.h"
#include "ui/QtPrinters.h"
#include "ui/ViewerRowsModel.h"
#include "ui/WorkerThread.h"

namespace torva::ui {
namespace {

// Uses the printers passed in when there are any. Otherwise it creates a QtPrinters owned by
// ownPrinters_, which must already be constructed when the member initialiser list calls this, so
// it has to be declared before printers_.
Printers& chosen(Printers* given, std::unique_ptr<QtPrinters>& own) {
    if (given) {
        return *given;
    }
    own = std::make_unique<QtPrinters>();
    return *own;
}

}  // namespace

FrmArchivos::FrmArchivos(Printers* printers, OperatorDialogs& dialogs, WorkerThread& worker,
                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      printers_(chosen(printers, ownPrinters_)),
      dialogs_(dialogs),
      worker_(worker) {
    setObjectName(QStringLiteral("frmArchivos"));

    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    model_ = new ViewerRowsModel(this);
    lstArchivos_ = new QListView(this);
    lstArchivos_->setObjectName(QStringLiteral("LstArchivos"));
    lstArchivos_->setFont(courier);
    lstArchivos_->setUniformItemSizes(true);
    lstArchivos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstArchivos_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstArchivos_->setModel(model_);

    txtRegistro_ = new QLineEdit(this);
    txtRegistro_->setObjectName(QStringLiteral("TxtRegistro"));
    txtRegistro_->setMaximumWidth(120);
    auto* cmdRegistro = commandButton("CmdRegistro", QStringLiteral("Ir al &Registro"), this);
    cboPrinters_ = new QComboBox(this);
    cboPrinters_->setObjectName(QStringLiteral("CboPrinters"));
    cboPrinters_->setPlaceholderText(QStringLiteral("Impresora"));
    cboPrinters_->setMinimumContentsLength(24);
    cmdImprimir_ = commandButton("CmdImprimir", QStringLiteral("&Imprimir"), this);
    auto* cmdCerrar = commandButton("CmdCerrar", QStringLiteral("&Cerrar"), this);

    auto* controls = new QHBoxLayout;
    controls->addWidget(txtRegistro_);
    controls->addWidget(cmdRegistro);
    controls->addStretch();
    controls->addWidget(cboPrinters_);
    controls->addWidget(cmdImprimir_);
    controls->addWidget(cmdCerrar);
    auto* root = new QVBoxLayout(this);
    root->addWidget(lstArchivos_, 1);
    root->addLayout(controls);

    // Wide enough for a whole row.
    const int rowWidth =
        lstArchivos_->fontMetrics().horizontalAdvance(QString(104, QLatin1Char('M')));
    // Sets the width to 104 'M' characters of the list font, plus the scroll bar and 40 pixels of
    // margin. For example, an 8 pixel 'M' gives 832 + bar + 40. The height is fixed at 520.
    resize(rowWidth + lstArchivos_->verticalScrollBar()->sizeHint().width() + 40, 520);

    // The main window closing takes the viewer with it.
    if (parent) {
        parent->installEventFilter(this);
    }

    // The window loads: the installed printers, none chosen.
    logic_.setObserver(this);
    // The printer names are loaded and the current index set to -1 before the currentIndexChanged
    // connection below exists. Filling the box therefore never reaches eligeImpresora.
    logic_.cargaImpresoras(printers_.names());
    for (const std::string& name : logic_.impresoras()) {
        cboPrinters_->addItem(QString::fromStdString(name));
    }
    cboPrinters_->setCurrentIndex(-1);

    // A row selected by the mouse, the keys or going to a record; the current
    // row the list takes with the focus is not a selection.
    connect(lstArchivos_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // With single selection, the first selected index is the only one. A deselection
                // with nothing selected is ignored.
                if (!selected.indexes().isEmpty()) {
                    logic_.LstArchivos_Click(
                        static_cast<std::size_t>(selected.indexes().first().row()));
                }
            });
    // A click on the row already selected says its record again.
    connect(lstArchivos_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // A click on a row that was not selected reaches LstArchivos_Click twice, once through
        // selectionChanged and once here.
        logic_.LstArchivos_Click(static_cast<std::size_t>(index.row()));
    });
    // textEdited fires only for user typing, not for the setText in registroChanged, so updating
    // the field from the logic does not loop back into setRegistro.
    connect(txtRegistro_, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.setRegistro(text.toStdString()); });
    connect(txtRegistro_, &QLineEdit::returnPressed, cmdRegistro, &QPushButton::click);
    connect(cmdRegistro, &QPushButton::clicked, this,
            [this] { logic_.CmdRegistro_Click(dialogs_); });
    connect(cboPrinters_, &QComboBox::currentIndexChanged, this,
            [this](int index) { logic_.eligeImpresora(index); });
    connect(cmdImprimir_, &QPushButton::clicked, this, &FrmArchivos::imprime);
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { logic_.CmdCerrar_Click(); });
}

FrmArchivos::~FrmArchivos() {
    // Detaches the window from logic_ before logic_ itself is destroyed, so no callback reaches a
    // half-destroyed window.
    logic_.setObserver(nullptr);
}

void FrmArchivos::runLoad(const std::function<void()>& call) {
    worker_.run(call);
}

bool FrmArchivos::beginLoad(const std::string& name, const std::string& dir) {
    if (loading_) {
        // The optional keeps one waiting request, and emplace replaces whatever was already
        // waiting, so only the latest request made during a load survives.
        waiting_.emplace(name, dir);
        return false;
    }
    loading_ = true;
    return true;
}

std::optional<std::pair<std::string, std::string>> FrmArchivos::endLoad() {
    loading_ = false;
    // Clears the waiting slot while returning its content. An empty optional means no load is
    // queued.
    return std::exchange(waiting_, std::nullopt);
}

void FrmArchivos::rowsChanged() {
    model_->reset(logic_.sharedRows());
    lstArchivos_->scrollToTop();
}

void FrmArchivos::shownChanged() {
    setWindowTitle(QString::fromStdString(logic_.title()));
    if (!logic_.visible()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
}

void FrmArchivos::registroChanged() {
    txtRegistro_->setText(QString::fromStdString(logic_.registro()));
}

void FrmArchivos::rowSelected(std::size_t row) {
    const QModelIndex index = model_->index(static_cast<int>(row), 0);
    // Setting the current index also selects the row in single selection mode, so the
    // selectionChanged connection reports it to the logic again.
    lstArchivos_->setCurrentIndex(index);
    lstArchivos_->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void FrmArchivos::focusRegistro() {
    txtRegistro_->setFocus();
}

void FrmArchivos::imprime() {
    // One print at a time; the window stays usable meanwhile.
    cmdImprimir_->setEnabled(false);
    CmdImprimir_Click(logic_, printers_, dialogs_,
                      [this](const std::function<void()>& call) { worker_.run(call); });
    cmdImprimir_->setEnabled(true);
}

// The close box hides the window as `CmdCerrar` does; it keeps its rows.
void FrmArchivos::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window and its contents alive. The hiding itself is left to the
    // logic's CmdCerrar_Click.
    event->ignore();
    logic_.CmdCerrar_Click();
}

// The main window hidden by the program (closed), not by the window system
// (minimised).
bool FrmArchivos::eventFilter(QObject* watched, QEvent* event) {
    // Acts only on the parent's non-spontaneous Hide while the viewer is showing. The check on
    // logic_.visible() avoids a close call when the viewer is already hidden.
    if (watched == parent() && event->type() == QEvent::Hide && !event->spontaneous() &&
        logic_.visible()) {
        logic_.CmdCerrar_Click();
    }
    return false;
}

}  // namespace torva::ui
