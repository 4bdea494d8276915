/*
 * Builds the main window and keeps it in step with MainState. The constructor first creates every
 * widget and menu, then connects each operator action to a command() closure that changes the
 * state through the CommandGate, and only then registers the window as the state's observer and
 * paints everything once with showAll(). While a pass runs, caption changes and list appends are
 * not drawn at once: they are marked stale and drawn together by a single-shot 50 ms refresh
 * timer. When the pass ends, passChanged() draws what is left, runs the commands the gate held
 * back and finishes a close the operator asked for. load() must be called to start the control
 * timer.
 */
#include "ui/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "cycle/StartCaptions.h"
#include "form/MainWindowLogic.h"
#include "profiles/CycleLength.h"
#include "profiles/Panels.h"
#include "profiles/ServerChoice.h"
#include "profiles/SignFlag.h"
#include "ui/ClickableLabel.h"
#include "ui/ConexionTab.h"
#include "ui/DayListModel.h"
#include "ui/FrmAbout.h"
#include "ui/WaitingFtpClient.h"
#include "ui/WaitingSigningLibrary.h"
#include "ui/WorkerThread.h"

namespace torva::ui {
namespace {

// How often a running pass's changes reach the screen.
constexpr int kRefreshMs = 50;

// Converts a core string to a QString, reading its bytes as UTF-8.
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The yes/no question closeEvent asks when the operator closes the window during a pass; a yes
// makes the window close once the pass ends.
constexpr const char* kCierreDuranteCiclo =
    "Hay un ciclo de validación en curso. El programa se cerrará al terminar el envío o la "
    "recepción del archivo en proceso. ¿Desea salir?";

// A caption's "&" marks the access key of buttons and menus; labels show it.
bool isCommandCaption(Caption c) {
    // Only StartButton and MenuFolios count. showCaption gives both of them their own widgets, so
    // their text never goes to a QLabel.
    return c == Caption::StartButton || c == Caption::MenuFolios;
}

}  // namespace

// The connects below use the member pointers that the build functions fill in, so the widgets are
// built first. The observer is registered only at the end, and showAll() then paints the starting
// state, so the state never reports a change before every widget exists.
Form1::Form1(OperatorDialogs& dialogs, const Clock& clock, HostIdentity host, QWidget* parent)
    : QMainWindow(parent),
      ports_{dialogs, clock, std::move(host)},
      worker_(std::make_unique<WorkerThread>()) {
    setObjectName(QStringLiteral("Form1"));
    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);

    auto* heading = new QHBoxLayout;
    auto* torva = new QLabel(QStringLiteral("TORVA"), central);
    torva->setObjectName(QStringLiteral("Label3"));
    QFont big = torva->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    torva->setFont(big);
    auto* centro = new QLabel(QStringLiteral("Centro de Prevalidación"), central);
    centro->setObjectName(QStringLiteral("CentroPreval"));
    heading->addWidget(torva);
    heading->addWidget(centro);
    heading->addStretch();
    root->addLayout(heading);

    tabs_ = new QTabWidget(central);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildConfigurationTab(), QStringLiteral("&Configuración"));
    tabs_->addTab(buildStatusTab(), QStringLiteral("S&tatus"));
    tabs_->addTab(buildConnectionTab(), QStringLiteral("Con&exión"));
    root->addWidget(tabs_, 1);

    auto* bottom = new QHBoxLayout;
    startButton_ = new QPushButton(central);
    startButton_->setObjectName(QStringLiteral("Start_Button"));
    startButton_->setToolTip(QStringLiteral(
        "Inicia o detiene el proceso de envío y recepción de archivos a validación"));
    auto* despliega = new ClickableLabel(central);
    despliega->setObjectName(QStringLiteral("LblDespliega"));
    despliega->setToolTip(
        QStringLiteral("Presione Doble Click aquí para ver el contenido de todos los mensajes"));
    labels_[Caption::LblDespliega] = despliega;
    auto* cmdExit = new QPushButton(QStringLiteral("&Salir"), central);
    cmdExit->setObjectName(QStringLiteral("CmdExit"));
    cmdExit->setToolTip(QStringLiteral("Termina la conexión y cierra el programa"));
    bottom->addWidget(startButton_);
    bottom->addWidget(despliega, 1);
    bottom->addWidget(cmdExit);
    root->addLayout(bottom);
    buildWorkControls(central);
    setCentralWidget(central);
    buildMenus();

    // Single-shot and started only when not already running, so every change made during a pass
    // within one 50 ms window is drawn by a single refresh().
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &Form1::refresh);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(startButton_, &QPushButton::clicked, this, &Form1::startClicked);
    connect(menuStart_, &QAction::triggered, this, &Form1::startClicked);
    // Each tick may end a pass. If commands were held and no pass is running any more, they run
    // here rather than waiting for another event.
    connect(tmrControl_, &QTimer::timeout, this, [this] {
        onTimerTick(state_, ports_);
        if (gate_.holding() && !state_.cycle.passInProgress()) {
            runHeldCommands();
        }
    });
    // textEdited fires only when the operator types, not on setText. The text is copied when the
    // edit happens, so a command the gate holds back later writes what was typed at that moment.
    for (int i = 0; i < slot::kCount; ++i) {
        connect(fields_[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i](const QString& text) {
                    command([this, i, value = text.toStdString()] { state_.config.set(i, value); });
                });
    }
    for (auto [slotIndex, box] : flagBoxes_) {
        connect(box, &QCheckBox::clicked, this, [this, i = slotIndex](bool checked) {
            command([this, i, checked] {
                // The signing flag goes through the ChkFirmar_Click operation with the profiles;
                // every other flag is written straight into the configuration.
                if (i == slot::kSign) {
                    ChkFirmar_Click(state_.profiles(ports_.dialogs), checked);
                } else {
                    state_.config.setFlag(i, checked);
                }
            });
        });
    }
    connect(chkSeguro_, &QCheckBox::clicked, this, [this](bool checked) {
        command([this, checked] { state_.config.setSecure(checked); });
    });
    bindSettingsControls();
    bindRespaldo();
    bindPruebas();
    bindAvisos();
    bindManual();
    connect(opnPrimario_, &QRadioButton::clicked, this, [this] {
        command([this] {
            SeleccionaServidor(state_.profiles(ports_.dialogs), ServerOption::Primario);
        });
    });
    connect(opnSecundario_, &QRadioButton::clicked, this, [this] {
        command([this] {
            SeleccionaServidor(state_.profiles(ports_.dialogs), ServerOption::Secundario);
        });
    });

    // The worker exists from the start, but the ports get it only here, once the window is built.
    ports_.worker = worker_.get();
    state_.setObserver(this);
    showAll();
    resize(760, 640);
}

// The observer is cleared before the members are destroyed, so the state cannot call back into a
// half-destroyed window.
Form1::~Form1() {
    state_.setObserver(nullptr);
}

void Form1::setFtpClient(FtpClient* ftp) {
    // A null client removes the wrapper, and ports_.ftp becomes null too. A replaced wrapper is
    // destroyed when a new one is assigned.
    waitingFtp_ = ftp ? std::make_unique<WaitingFtpClient>(*ftp, *worker_) : nullptr;
    ports_.ftp = waitingFtp_.get();
}

void Form1::setProfileListLock(FolderLock* lock) {
    ports_.profileList = lock;
}

void Form1::setSigningLibrary(SigningLibrary* signer) {
    waitingSigner_ = signer ? std::make_unique<WaitingSigningLibrary>(*signer, *worker_) : nullptr;
    ports_.signer = waitingSigner_.get();
}

// CargaForm1 fills the state for the profile before the first tick can read it.
void Form1::load(std::uint8_t profileIndex, const std::string& configDirectory) {
    CargaForm1(state_, ports_, profileIndex, configDirectory);
    // Ticks from now until the window closes.
    tmrControl_->start();
}

// Treats every slot, list, caption and gauge as changed, so each widget shows the current state
// whatever it showed before.
void Form1::showAll() {
    for (int i = 0; i < slot::kCount; ++i) {
        slotChanged(i);
    }
    settingsChanged();
    for (const auto& entry : lists_) {
        listReset(entry.first);
    }
    for (int c = 0; c < kCaptionCount; ++c) {
        captionChanged(static_cast<Caption>(c));
    }
    editStateChanged();
    gaugesChanged();
    testsEnabledChanged();
}

void Form1::slotChanged(int i) {
    const QString value = qs(state_.config.get(i));
    // Comparing first keeps the cursor where it is while the operator types: typing leads to
    // config.set and then back here with the same text, so setText is skipped.
    if (fields_[static_cast<std::size_t>(i)]->text() != value) {
        const QSignalBlocker block(fields_[static_cast<std::size_t>(i)]);
        fields_[static_cast<std::size_t>(i)]->setText(value);
    }
    // Only slots that have a checkbox are in flagBoxes_.
    if (const auto it = flagBoxes_.find(i); it != flagBoxes_.end()) {
        it->second->setChecked(state_.config.flag(i));
    }
}

void Form1::settingsChanged() {
    chkSeguro_->setChecked(state_.config.settings().secure);
}

void Form1::listAppended(ListId which) {
    const auto it = models_.find(which);
    if (it == models_.end()) {
        return;
    }
    // During a pass the new rows wait for refresh(), which catches up any model that reports
    // behind().
    if (state_.cycle.passInProgress()) {
        scheduleRefresh();
    } else {
        it->second->appended();
    }
}

void Form1::listRemoved(ListId which, int index) {
    if (const auto it = models_.find(which); it != models_.end()) {
        it->second->removed(index);
    }
}

void Form1::listReset(ListId which) {
    const auto it = models_.find(which);
    if (it == models_.end()) {
        return;
    }
    // The operator's place in the list survives a refill.
    QListView* view = lists_.at(which);
    // The scroll position is saved before the model resets. doItemsLayout() then builds the new
    // rows so the scroll bar has its new range before the value is set back. For example, a
    // position of 120 comes back as 120 if the refilled list is long enough, and as the bar's
    // maximum if it is shorter.
    const int scrolled = view->verticalScrollBar()->value();
    it->second->reset();
    if (scrolled > 0) {
        view->doItemsLayout();
        view->verticalScrollBar()->setValue(scrolled);
    }
}

void Form1::listLookChanged(ListId which) {
    const auto it = lists_.find(which);
    if (it == lists_.end()) {
        return;
    }
    // Redraws the rows and selects the chosen row again. The base colour comes from the
    // application palette, so switching between the tooltip colour and the normal colour many
    // times never builds on an earlier change.
    models_.at(which)->appended();
    showSelection(which);
    QListView* view = it->second;
    QPalette palette = view->palette();
    const QPalette system = QApplication::palette(view);
    palette.setColor(QPalette::Base, state_.lists.background(which) == ListBackground::ToolTip
                                         ? system.color(QPalette::ToolTipBase)
                                         : system.color(QPalette::Base));
    view->setPalette(palette);
}

void Form1::showSelection(ListId which) {
    QListView* view = lists_.at(which);
    // A row the model does not have, such as a negative one, gives an invalid index, and the
    // selection is then cleared.
    const int row = state_.lists.selected(which);
    const QModelIndex current = view->model()->index(row, 0);
    if (!current.isValid()) {
        view->clearSelection();
        return;
    }
    if (view->currentIndex() != current) {
        view->setCurrentIndex(current);
    }
}

void Form1::captionChanged(Caption which) {
    if (state_.cycle.passInProgress()) {
        // During a pass a new caption is only marked stale; the next refresh() draws it.
        staleCaptions_.set(static_cast<std::size_t>(which));
        scheduleRefresh();
        return;
    }
    showCaption(which);
}

void Form1::showCaption(Caption which) {
    // The stale bit is cleared first, so refresh() does not draw this caption again.
    staleCaptions_.reset(static_cast<std::size_t>(which));
    const QString value = qs(state_.captions.get(which));
    switch (which) {
        case Caption::Title:
            setWindowTitle(value);
            return;
        case Caption::StartButton:
            startButton_->setText(value);
            menuStart_->setText(value);
            return;
        case Caption::MenuFolios:
            menuFolios_->setText(value);
            return;
        default:
            break;
    }
    if (const auto it = labels_.find(which); it != labels_.end() && !isCommandCaption(which)) {
        it->second->setText(value);
    }
}

void Form1::scheduleRefresh() {
    // A running timer is left alone, so the first change fixes the moment of drawing. Changes at
    // 0, 10 and 40 ms are all drawn at 50 ms, and a steady stream of changes cannot hold the
    // drawing back.
    if (!refreshTimer_->isActive()) {
        refreshTimer_->start();
    }
}

void Form1::refresh() {
    for (int c = 0; c < kCaptionCount; ++c) {
        if (staleCaptions_.test(static_cast<std::size_t>(c))) {
            showCaption(static_cast<Caption>(c));
        }
    }
    for (const auto& [id, model] : models_) {
        if (model->behind()) {
            model->appended();
        }
    }
}

void Form1::editStateChanged() {
    const EditState& edit = state_.edit;
    const bool idle = !state_.cycle.passInProgress();
    for (int i = 0; i < slot::kCount; ++i) {
        // A field is read-only while a pass runs, or whenever the edit state does not allow
        // editing that slot.
        fields_[static_cast<std::size_t>(i)]->setReadOnly(!idle || !edit.slotEditable(i));
    }
    menuConfigure_->setText(QString::fromUtf8(edit.configureCaption()));
    opnPrimario_->setEnabled(edit.editing());
    opnSecundario_->setEnabled(edit.editing());
    (edit.server() == ServerOption::Primario ? opnPrimario_ : opnSecundario_)->setChecked(true);

    // Host and password show together with the other hidden fields; the record-500 length has its
    // own switch. Each field's label follows its field.
    for (int i : {slot::kHost, slot::kPassword, slot::kRecord500Length}) {
        const auto k = static_cast<std::size_t>(i);
        const bool shown =
            i == slot::kRecord500Length ? edit.record500Visible() : edit.hiddenFieldsVisible();
        fields_[k]->setVisible(shown);
        fieldLabels_[k]->setVisible(shown);
    }
    const Panel panel = edit.panel();
    fmeServidor_->setVisible(panel == Panel::Servidor);
    fmeFea_->setVisible(panel == Panel::Fea);
    fmeRutas_->setVisible(panel == Panel::Rutas);
    // The three buttons that open a panel show only when no panel is open.
    for (auto* b : {cmdServidor_, cmdDatosFirma_, cmdRutas_}) {
        b->setVisible(panel == Panel::None);
    }
}

void Form1::gaugesChanged() {
    progressBar_->setValue(static_cast<int>(state_.gauges.progress()));
    if (sldControl_->value() != state_.gauges.cycleSeconds()) {
        // The slider's signals are blocked here, so its valueChanged handler runs only when the
        // operator moves it.
        const QSignalBlocker block(sldControl_);
        sldControl_->setValue(state_.gauges.cycleSeconds());
    }
    txtMin_->setText(qs(state_.gauges.minutesText()));
    txtSeg_->setText(qs(state_.gauges.secondsText()));
}

void Form1::showTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

void Form1::testsEnabledChanged() {
    conexion_->showButtons();
}

void Form1::passChanged() {
    const bool idle = !state_.cycle.passInProgress();
    // Menu commands, flag boxes and the secure box can be used only between passes.
    for (QAction* a : passLocked_) {
        a->setEnabled(idle);
    }
    for (auto [slotIndex, box] : flagBoxes_) {
        box->setEnabled(idle);
    }
    chkSeguro_->setEnabled(idle);
    editStateChanged();
    if (!idle) {
        return;
    }
    // The pass has ended, so any refresh still waiting is cancelled and whatever is still stale is
    // drawn now.
    refreshTimer_->stop();
    refresh();
    if (gate_.holding()) {
        // Held commands and a pending close run from the event loop with a zero delay, after the
        // operation that ended the pass has returned.
        QTimer::singleShot(0, this, &Form1::runHeldCommands);
    }
    if (closePending_) {
        // Not from inside the operation that ended the pass.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void Form1::bindSettingsControls() {
    connect(cmdServidor_, &QPushButton::clicked, this,
            [this] { command([this] { CmdServidor(state_.profiles(ports_.dialogs)); }); });
    connect(cmdDatosFirma_, &QPushButton::clicked, this,
            [this] { command([this] { CmdDatosFirma(state_.profiles(ports_.dialogs)); }); });
    connect(cmdRutas_, &QPushButton::clicked, this,
            [this] { command([this] { CmdRutas(state_.profiles(ports_.dialogs)); }); });
    for (QPushButton* hide : cmdOcultar_) {
        connect(hide, &QPushButton::clicked, this, [this] {
            command([this] {
                OcultaPanel(state_.profiles(ports_.dialogs));
                // Once a panel is hidden, focus goes to the user field.
                fields_[slot::kUser]->setFocus();
            });
        });
    }
    for (ClickableLabel* picture : image3_) {
        connect(picture, &ClickableLabel::doubleClicked, this, [this] {
            command([this] { AlternaCamposOcultos(state_.profiles(ports_.dialogs)); });
        });
    }
    // Programmatic changes are made with the slider's signals blocked, so this
    // is the operator scrolling.
    connect(sldControl_, &QSlider::valueChanged, this, [this](int value) {
        command([this, value] { SldControl_Scroll(state_.profiles(ports_.dialogs), value); });
    });
    // Leaving either box sends both texts as they are at that moment, so minutes and seconds are
    // always applied together.
    for (QLineEdit* box : {txtMin_, txtSeg_}) {
        connect(box, &QLineEdit::editingFinished, this, [this] {
            command([this, minutes = txtMin_->text().toStdString(),
                     seconds = txtSeg_->text().toStdString()] {
                AplicaLapso(state_.profiles(ports_.dialogs), minutes, seconds);
            });
        });
    }
}

void Form1::showAbout() {
    (new FrmAbout(this))->show();
}

void Form1::command(std::function<void()> work) {
    // submit() returns true when the gate holds the command back for later. The command reports
    // nothing, so it returns an empty Report.
    const bool held = gate_.submit([work = std::move(work)] {
        work();
        return CommandGate::Report{};
    });
    // A command that ran a whole pass (Iniciar) returns when it has ended:
    // what was held meanwhile runs now, before the operator sees the result.
    if (!held && gate_.holding() && !state_.cycle.passInProgress()) {
        runHeldCommands();
    }
}

void Form1::startClicked() {
    // A click stops the work only while a pass runs and the captions say the cycle is running. Any
    // other click is an ordinary command.
    if (state_.cycle.passInProgress() && cycleRunning(state_.captions)) {
        requestStop();
        return;
    }
    command([this] { onStartButton(state_, ports_); });
}

void Form1::requestStop() {
    torva::requestStop(state_, ports_);
}

void Form1::closeEvent(QCloseEvent* event) {
    if (state_.cycle.passInProgress()) {
        // The pass ends with the call in flight aborted; the window then closes.
        event->ignore();
        // closePending_ makes the question appear only once per pass, however often the operator
        // tries to close.
        if (!closePending_ && askYesNo(ports_.dialogs, kCierreDuranteCiclo)) {
            closePending_ = true;
            requestStop();
        }
        return;
    }
    // Cleared here so that, if DescargaForm1 refuses to unload, a later close goes through this
    // check again from the start.
    closePending_ = false;
    if (!DescargaForm1(state_, ports_.dialogs, ports_.ftp)) {
        event->ignore();
        return;
    }
    tmrControl_->stop();
    event->accept();
}

}  // namespace torva::ui
