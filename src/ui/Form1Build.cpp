// Widgets of the main window: the three tabs, the panels, the work controls
// and the menu bar. Every control carries its name as objectName.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "form/MainWindowLogic.h"
#include "profiles/EditMode.h"
#include "ui/ClickableLabel.h"
#include "ui/DayListModel.h"
#include "ui/Form1.h"
#include "ui/OneLineEdit.h"
#include "ui/SteadyLabel.h"

namespace torva::ui {
namespace {

// Sets the object name from Latin-1 text and returns the same pointer with its own type, so
// creating, naming and storing a widget fit into one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A plain caption with no object name, for fixed texts placed in the layouts.
QLabel* text(const QString& caption, QWidget* parent) {
    return new QLabel(caption, parent);
}

// A field whose typed characters show as "*", whatever the style's own mark.
void secretField(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
    return named(new QPushButton(caption, parent), name);
}

QGroupBox* frame(const char* name, const QString& caption, QWidget* parent) {
    return named(new QGroupBox(caption, parent), name);
}

// Tool tips of the configuration fields: the meaning of their slot.
const char* slotToolTip(int i) {
    // Only eight slots have a tip. Any other index returns nullptr, and slotField then sets no
    // tip.
    switch (i) {
        case slot::kUser:
            return "Usuario autorizado para validar";
        case slot::kSendDir:
            return "Directorio de Envio";
        case slot::kReceiveDir:
            return "Directorio de Recepción";
        case slot::kLowerFolio:
            return "Folio inferior permitido para enviar a validar";
        case slot::kUpperFolio:
            return "Folio Superior permitido para enviar a validar";
        case slot::kPort:
            return "Puerto por el cual se da la salida a Internet al servicio de FTP";
        case slot::kSendRoutes:
            return "Rutas de Envio Local";
        case slot::kReceiveRoutes:
            return "Rutas de Recibo Local";
        default:
            return nullptr;
    }
}

// A read-only field takes the window's background, so it does not look editable.
class ReadOnlyLook final : public QObject {
  public:
    using QObject::QObject;

    static void apply(QLineEdit* field) {
        // Starts from the application palette on every call, so a field that becomes editable
        // again gets the normal Base colour back instead of keeping the window colour.
        QPalette palette = QApplication::palette(field);
        if (field->isReadOnly()) {
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        }
        field->setPalette(palette);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Re-applies the look on each change of the read-only flag. Returning false lets the field
        // go on handling the event as usual.
        if (event->type() == QEvent::ReadOnlyChange) {
            apply(static_cast<QLineEdit*>(watched));
        }
        return false;
    }
};

// Keeps the widget's place in the layout while it is hidden, so showing it
// does not make the window grow.
template <typename W>
W* keepsPlace(W* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

}  // namespace

QLineEdit* Form1::slotField(int i, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    // Names the field by its index, e.g. "TxtConfiguration(3)" for i = 3.
    field->setObjectName(QStringLiteral("TxtConfiguration(%1)").arg(i));
    field->setReadOnly(true);
    // Applied once here because the read-only flag was set before the filter existed. The filter
    // is a child of the field and is destroyed with it.
    ReadOnlyLook::apply(field);
    field->installEventFilter(new ReadOnlyLook(field));
    keepToOneLine(field);
    if (const char* tip = slotToolTip(i)) {
        field->setToolTip(QString::fromUtf8(tip));
    }
    // Replaces any field stored earlier for i. buildWorkControls treats a null entry as a slot
    // that has no field yet.
    fields_[static_cast<std::size_t>(i)] = field;
    return field;
}

QCheckBox* Form1::flagBox(const char* name, const QString& caption, int slot, QWidget* parent) {
    auto* box = named(new QCheckBox(caption, parent), name);
    // flagBoxes_ is indexed by slot, like fields_, so the box of a slot can be found from its slot
    // number.
    flagBoxes_[slot] = box;
    return box;
}

QLabel* Form1::captionLabel(const char* name, Caption caption, QWidget* parent) {
    auto* label = named(new QLabel(parent), name);
    // The label starts empty and is recorded in labels_ under its Caption key.
    labels_[caption] = label;
    return label;
}

QWidget* Form1::steadyCaption(const char* name, Caption caption, QWidget* parent) {
    // labels_ records the inner QLabel, while the widget returned and placed in the layout is the
    // SteadyLabel wrapping it.
    return new SteadyLabel(captionLabel(name, caption, parent), parent);
}

QListView* Form1::list(const char* name, ListId id, QWidget* parent) {
    auto* view = named(new QListView(parent), name);
    // The model is a child of the view and is destroyed with it. It is built over the state list
    // for this id.
    auto* model = new DayListModel(state_.lists.get(id), view);
    view->setModel(model);
    // Uniform item sizes let the view measure one row instead of every row. Rows cannot be edited,
    // and at most one is selected.
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both maps are keyed by id, so a second call with the same id replaces the stored view and
    // model.
    lists_[id] = view;
    models_[id] = model;
    return view;
}

QWidget* Form1::buildConfigurationTab() {
    auto* tab = new QWidget;
    auto* root = new QVBoxLayout(tab);

    auto* frame2 = frame("Frame2", QStringLiteral("Configuración del Sistema "), tab);
    auto* grid = new QGridLayout(frame2);
    int row = 0;
    // Each call puts the caption in column 0 and the field across columns 1 to 3, then moves the
    // shared row counter down one.
    auto addRow = [&](const QString& caption, int slot) {
        fieldLabels_[static_cast<std::size_t>(slot)] = text(caption, frame2);
        grid->addWidget(fieldLabels_[static_cast<std::size_t>(slot)], row, 0);
        grid->addWidget(slotField(slot, frame2), row, 1, 1, 3);
        ++row;
    };
    // The rows fall as follows: user 0, port 1, send folder 2, receive folder 3, the two folios
    // together on 4, the "Validar Archivos" heading on 5, send letters 6, receive letters 7.
    addRow(QStringLiteral("Usuario:"), slot::kUser);
    addRow(QStringLiteral("Puerto:"), slot::kPort);
    addRow(QStringLiteral("Envio Local:"), slot::kSendDir);
    addRow(QStringLiteral("Recibo Local:"), slot::kReceiveDir);
    grid->addWidget(text(QStringLiteral("Folios de Archivos:"), frame2), row, 0);
    grid->addWidget(slotField(slot::kLowerFolio, frame2), row, 1);
    grid->addWidget(slotField(slot::kUpperFolio, frame2), row, 2);
    ++row;
    // The heading takes a row of its own; row++ inside the call moves past it.
    grid->addWidget(text(QStringLiteral("Validar Archivos:"), frame2), row++, 0);
    addRow(QStringLiteral("Enviar:"), slot::kSendLetters);
    addRow(QStringLiteral("Recibir:"), slot::kReceiveLetters);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(flagBox("ChkPasivo", QStringLiteral("Pasivo:"), slot::kPassive, frame2));
    boxes->addWidget(
        flagBox("ChkAutoEnvio", QStringLiteral("Envio Automático"), slot::kAutoSend, frame2));
    boxes->addWidget(
        flagBox("ChkDepurarArchivos", QStringLiteral("Depurar Archivos"), slot::kPurge, frame2));
    // The three check boxes share row 8 across all four columns, and the panel buttons take row 9.
    grid->addLayout(boxes, row++, 0, 1, 4);

    auto* panelButtons = new QHBoxLayout;
    cmdServidor_ = button("CmdServidor", QStringLiteral("Servidor"), frame2);
    cmdDatosFirma_ = button("CmdDatosFirma", QStringLiteral("Datos Firma"), frame2);
    cmdRutas_ = button("CmdRutas", QStringLiteral("Rutas"), frame2);
    panelButtons->addWidget(cmdServidor_);
    panelButtons->addWidget(cmdDatosFirma_);
    panelButtons->addWidget(cmdRutas_);
    grid->addLayout(panelButtons, row++, 0, 1, 4);

    // Fields shown only through the double click on the pictures; their rows
    // stay reserved so that showing them does not grow the window.
    addRow(QStringLiteral("Host:"), slot::kHost);
    addRow(QStringLiteral("Password:"), slot::kPassword);
    addRow(QStringLiteral("Caracteres del Registros 500:"), slot::kRecord500Length);
    // Masked only after addRow has created the field, since fields_ has no entry for the slot
    // before that.
    secretField(fields_[slot::kPassword]);
    // Only these three row labels get object names; the other row captions made by addRow stay
    // unnamed.
    fieldLabels_[slot::kHost]->setObjectName(QStringLiteral("LblHost"));
    fieldLabels_[slot::kPassword]->setObjectName(QStringLiteral("LblPassword"));
    fieldLabels_[slot::kRecord500Length]->setObjectName(QStringLiteral("LblRegistro500"));
    for (int i : {slot::kHost, slot::kPassword, slot::kRecord500Length}) {
        keepsPlace(fields_[static_cast<std::size_t>(i)]);
        keepsPlace(fieldLabels_[static_cast<std::size_t>(i)]);
    }
    // row is 13 here, one past the last field row. Its stretch takes the spare height, so the
    // filled rows stay at the top.
    grid->setRowStretch(row, 1);

    // The panels open beside the frame, one at a time in one reserved place,
    // so the window keeps its size whichever is open.
    auto* columns = new QHBoxLayout;
    // Stretch factors 3 and 2 split spare width between the frame and the panel column, three
    // fifths to two fifths.
    columns->addWidget(frame2, 3);
    auto* panels = new QGridLayout;
    for (QWidget* panel : {buildServerPanel(), buildSignaturePanel(), buildRoutesPanel()}) {
        // All three panels share cell (0,0). keepsPlace makes the cell keep room for them even
        // when they are hidden.
        panels->addWidget(keepsPlace(panel), 0, 0, Qt::AlignTop);
    }
    columns->addLayout(panels, 2);
    root->addLayout(columns);

    auto* bottom = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        // Two pictures, stored as image3_[0] and image3_[1] and named "Image3(0)" and "Image3(1)".
        auto* picture = new ClickableLabel(QStringLiteral("\u2699"), tab);
        image3_[static_cast<std::size_t>(k)] = picture;
        picture->setObjectName(QStringLiteral("Image3(%1)").arg(k));
        picture->setToolTip(QStringLiteral("TORVA"));
        bottom->addWidget(picture);
    }
    bottom->addWidget(text(QStringLiteral("Procesar cada:"), tab));
    txtMin_ = named(new QLineEdit(QStringLiteral("0"), tab), "TxtMinSldControl");
    // A single character for minutes and two for seconds. They start as "0" and "10".
    txtMin_->setMaxLength(1);
    txtMin_->setMaximumWidth(30);
    txtMin_->setToolTip(QStringLiteral("Minutos del lapso de validación"));
    txtSeg_ = named(new QLineEdit(QStringLiteral("10"), tab), "TxtSegSldControl");
    txtSeg_->setMaxLength(2);
    txtSeg_->setMaximumWidth(40);
    txtSeg_->setToolTip(QStringLiteral("Segundos del lapso de validación"));
    bottom->addWidget(txtMin_);
    bottom->addWidget(text(QStringLiteral("Min."), tab));
    bottom->addWidget(txtSeg_);
    bottom->addWidget(text(QStringLiteral("Seg."), tab));
    sldControl_ = named(new QSlider(Qt::Horizontal, tab), "SldControl");
    // The slider runs in whole seconds between the two Gauges limits. Page steps jump five
    // seconds, and a tick is drawn every 30.
    sldControl_->setRange(Gauges::kMinCycleSeconds, Gauges::kMaxCycleSeconds);
    sldControl_->setSingleStep(1);
    sldControl_->setPageStep(5);
    sldControl_->setTickInterval(30);
    sldControl_->setTickPosition(QSlider::TicksBelow);
    sldControl_->setToolTip(QStringLiteral("Ajustar tiempo de espera de los ciclos de busqueda"));
    bottom->addWidget(sldControl_, 1);
    root->addLayout(bottom);

    auto* patente = new QHBoxLayout;
    patente->addWidget(text(QStringLiteral("Patente:"), tab));
    patente->addWidget(captionLabel("LblPatente", Caption::LblPatente, tab));
    patente->addStretch();
    patente->addWidget(steadyCaption("Fecha", Caption::Fecha, tab));
    root->addLayout(patente);
    // The notice label sits alone below the patent row. The final stretch keeps everything packed
    // at the top of the tab.
    root->addWidget(captionLabel("LblAvisoParticular", Caption::LblAvisoParticular, tab));
    root->addStretch();
    return tab;
}

QWidget* Form1::buildServerPanel() {
    // The frame is created with the main window as its parent; the layout it is placed in later
    // decides where it shows.
    fmeServidor_ = frame("FmeServidor", QStringLiteral("Configuración Servidor de MARLO"), this);
    auto* grid = new QGridLayout(fmeServidor_);
    opnPrimario_ =
        named(new QRadioButton(QStringLiteral("Predeterminado"), fmeServidor_), "OpnPrimario");
    opnSecundario_ =
        named(new QRadioButton(QStringLiteral("Secundario"), fmeServidor_), "OpnSecundario");
    grid->addWidget(opnPrimario_, 0, 0);
    grid->addWidget(slotField(slot::kPrimaryServer, fmeServidor_), 0, 1);
    grid->addWidget(opnSecundario_, 1, 0);
    grid->addWidget(slotField(slot::kSecondaryServer, fmeServidor_), 1, 1);
    auto* notice = text(QStringLiteral("Precaución: No modifique la configuración del servidor, "
                                       "a menos que personal de TORVA lo indique, o el sistema "
                                       "lo realice automáticamente."),
                        fmeServidor_);
    notice->setWordWrap(true);
    grid->addWidget(notice, 2, 0, 1, 2);
    chkSeguro_ =
        named(new QCheckBox(QStringLiteral("Conexión segura (TLS)"), fmeServidor_), "ChkSeguro");
    chkSeguro_->setToolTip(QStringLiteral(
        "Cifra la conexión con el servidor (FTP explícito sobre TLS) y verifica su certificado"));
    grid->addWidget(chkSeguro_, 3, 0, 1, 2);
    // cmdOcultar_ holds the hide buttons by panel: 0 for the server panel, 1 for the signature
    // panel, 2 for the routes panel.
    cmdOcultar_[0] = button("CmdFmeservidor", QStringLiteral("Ocultar"), fmeServidor_);
    grid->addWidget(cmdOcultar_[0], 4, 1, Qt::AlignRight);
    return fmeServidor_;
}

QWidget* Form1::buildSignaturePanel() {
    fmeFea_ = frame("FmeFEA", QStringLiteral(" Datos de Firma Electrónica "), this);
    auto* grid = new QGridLayout(fmeFea_);
    grid->addWidget(text(QStringLiteral("Archivo KEY:"), fmeFea_), 0, 0);
    grid->addWidget(slotField(slot::kKeyFile, fmeFea_), 0, 1);
    grid->addWidget(text(QStringLiteral("Archivo CER:"), fmeFea_), 1, 0);
    grid->addWidget(slotField(slot::kCertFile, fmeFea_), 1, 1);
    grid->addWidget(text(QStringLiteral("Contraseña:"), fmeFea_), 2, 0);
    grid->addWidget(slotField(slot::kKeyPassword, fmeFea_), 2, 1);
    // The key password is masked like the FTP password.
    secretField(fields_[slot::kKeyPassword]);
    grid->addWidget(flagBox("ChkFirmar", QStringLiteral("Firmar Archivos"), slot::kSign, fmeFea_),
                    3, 0, 1, 2);
    auto* notice = text(
        QStringLiteral("Aviso: al activar esta opción se autoriza al programa a que modifique "
                       "los archivos de validación, para cambiarle la clave del prevalidador y "
                       "agregarle la Firma Electrónica Avanzada (FEA)."),
        fmeFea_);
    notice->setWordWrap(true);
    grid->addWidget(notice, 4, 0, 1, 2);
    cmdOcultar_[1] = button("CmdOcultarfmeFEA", QStringLiteral("Ocultar"), fmeFea_);
    grid->addWidget(cmdOcultar_[1], 5, 1, Qt::AlignRight);
    return fmeFea_;
}

QWidget* Form1::buildRoutesPanel() {
    fmeRutas_ = frame("FmeRutas", QStringLiteral("Rutas Adicionales"), this);
    auto* grid = new QGridLayout(fmeRutas_);
    grid->addWidget(
        flagBox("ChkRutas", QStringLiteral("Usar rutas adicionales"), slot::kRoutes, fmeRutas_), 0,
        0, 1, 3);
    grid->addWidget(text(QStringLiteral("Envio Local:"), fmeRutas_), 1, 0);
    grid->addWidget(slotField(slot::kSendRoutes, fmeRutas_), 1, 1, 1, 2);
    auto* envioLocal = list("LstEnvioLocal", ListId::EnvioLocal, fmeRutas_);
    envioLocal->setToolTip(QStringLiteral("Rutas de Envio Local"));
    grid->addWidget(envioLocal, 2, 1);
    grid->addWidget(list("LstArchivosE", ListId::ArchivosE, fmeRutas_), 2, 2);
    grid->addWidget(text(QStringLiteral("Recibo Local:"), fmeRutas_), 3, 0);
    grid->addWidget(slotField(slot::kReceiveRoutes, fmeRutas_), 3, 1, 1, 2);
    auto* reciboLocal = list("LstReciboLocal", ListId::ReciboLocal, fmeRutas_);
    reciboLocal->setToolTip(QStringLiteral("Rutas de Recibo Local"));
    grid->addWidget(reciboLocal, 4, 1);
    grid->addWidget(list("LstArchivosR", ListId::ArchivosR, fmeRutas_), 4, 2);
    for (auto id :
         {ListId::EnvioLocal, ListId::ArchivosE, ListId::ReciboLocal, ListId::ArchivosR}) {
        // The four route lists are capped at 70 pixels high to keep the panel short. This needs
        // list() to have stored them in lists_ first.
        lists_[id]->setMaximumHeight(70);
    }
    auto* notice = text(
        QStringLiteral("Aviso: En estos campos se separan las rutas por comas y sin espacios en "
                       "blanco, en el mismo orden que aparecen en Enviar y Recibir (ej. "
                       "m,b,c,s,...)"),
        fmeRutas_);
    notice->setWordWrap(true);
    grid->addWidget(notice, 5, 0, 1, 3);
    cmdOcultar_[2] = button("CmdOcultarFmeRutas", QStringLiteral("Ocultar"), fmeRutas_);
    grid->addWidget(cmdOcultar_[2], 6, 2, Qt::AlignRight);
    return fmeRutas_;
}

QWidget* Form1::buildStatusTab() {
    auto* tab = new QWidget;
    auto* root = new QVBoxLayout(tab);
    // A double click opens the day's fault file: the failures are seen.
    auto* evento = named(new ClickableLabel(tab), "Evento");
    labels_[Caption::Evento] = evento;
    connect(evento, &ClickableLabel::doubleClicked, this, &Form1::showFaults);
    evento->setFrameShape(QFrame::Panel);
    evento->setFrameShadow(QFrame::Sunken);
    root->addWidget(new SteadyLabel(evento, tab));

    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(named(text(QStringLiteral("Día Juliano"), tab), "LabelJuliano"));
    dayRow->addWidget(steadyCaption("DiaJuliano", Caption::DiaJuliano, tab));
    dayRow->addStretch();
    dayRow->addWidget(steadyCaption("Hora", Caption::Hora, tab));
    root->addLayout(dayRow);

    // The TypeWriter hint and fixed pitch make font matching pick a monospaced font even where no
    // font named Courier exists.
    const QFont courier = [] {
        QFont f(QStringLiteral("Courier"));
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        return f;
    }();
    struct DayList {
        const char* frameName;
        const char* caption;
        const char* listName;
        ListId id;
        const char* tip;
    };
    // One entry per day list: frame name, frame caption, list name, list id and tool tip.
    static constexpr DayList kDayLists[] = {
        {"FmeEnviados", "Enviados", "LstEnviados", ListId::Enviados,
         "Archivos enviados a Validación"},
        {"FmeRecibidos", "Recibidos", "LstRecibidos", ListId::Recibidos,
         "Archivos recibidos de TORVA"},
        {"FmePendientes", "Pendientes", "LstPendientes", ListId::Pendientes,
         "Archivos pedientes de Respuesta"},
        {"FmeRechazados", "Rechazados", "LstRechazados", ListId::Rechazados,
         "Archivos rechazados (ver motivo)"},
    };
    auto* grid = new QGridLayout;
    int k = 0;
    for (const auto& d : kDayLists) {
        auto* box = frame(d.frameName, QString::fromUtf8(d.caption), tab);
        auto* layout = new QVBoxLayout(box);
        auto* widget = list(d.listName, d.id, box);
        widget->setFont(courier);
        widget->setToolTip(QString::fromUtf8(d.tip));
        layout->addWidget(widget);
        // k / 2 gives the row and k % 2 the column: Enviados (0,0), Recibidos (0,1), Pendientes
        // (1,0), Rechazados (1,1).
        grid->addWidget(box, k / 2, k % 2);
        ++k;
    }
    root->addLayout(grid, 1);
    auto* mensajes = list("LstMensajes", ListId::Mensajes, tab);
    mensajes->setMaximumHeight(80);
    root->addWidget(mensajes);
    progressBar_ = named(new QProgressBar(tab), "ProgressBar1");
    progressBar_->setToolTip(QStringLiteral("Tiemp transcurrido para el siguiente ciclo"));
    progressBar_->setTextVisible(false);
    root->addWidget(progressBar_);
    // Must come after the loop, because bindViewer looks up the four day lists with lists_.at,
    // which needs them to exist.
    bindViewer();
    return tab;
}

QWidget* Form1::buildConnectionTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    // "&" marks the access key that moves to the host field.
    auto* website = text(QStringLiteral("&WebSite:"), tab);
    auto* hostName = named(new QLineEdit(tab), "HostName");
    // With the buddy set, the label's access key moves the focus to the host field.
    website->setBuddy(hostName);
    grid->addWidget(website, 0, 0);
    grid->addWidget(hostName, 0, 1, 1, 3);
    testButtons_ = {button("PingTest", QStringLiteral("P&rueba con TORVA"), tab),
                    button("ComdProbar", QStringLiteral("&Una Prueba"), tab),
                    button("CmdPruebas", QStringLiteral("I&niciar Prueba"), tab)};
    for (int column = 0; column < 3; ++column) {
        // The three test buttons fill columns 0 to 2 of row 1, leaving column 3 for the check box.
        grid->addWidget(testButtons_[static_cast<std::size_t>(column)], 1, column);
    }
    auto* check1 = named(new QCheckBox(QStringLiteral("Síncrono"), tab), "Check1");
    check1->setToolTip(
        QStringLiteral("Modo de prueba Síncrono o Asíncrono, se recomiendo Síncrono"));
    grid->addWidget(check1, 1, 3);
    auto* output = named(new QTextEdit(tab), "PingOutPut");
    output->setReadOnly(true);
    grid->addWidget(output, 2, 0, 1, 4);
    // Puts the caption in column col and an empty named value label in col + 1, so two counters
    // fit on each row.
    auto counter = [&](int row, int col, const QString& caption, const char* name) {
        grid->addWidget(text(caption, tab), row, col);
        grid->addWidget(named(new QLabel(tab), name), row, col + 1);
    };
    counter(3, 0, QStringLiteral("Paquetes Enviados"), "SendLabel");
    counter(3, 2, QStringLiteral("Recibidos:"), "RecvLabel");
    counter(4, 0, QStringLiteral("Pérdida:"), "LossLabel");
    counter(4, 2, QStringLiteral("Comunicación:"), "LblResultado");
    // The two address labels are recorded in labels_, unlike the counter labels above, which are
    // reached only by object name.
    auto* localName = captionLabel("LocalNameLabel", Caption::LocalNameLabel, tab);
    localName->setToolTip(QStringLiteral("Identificador del DNS"));
    auto* localAddress = captionLabel("LocalAddressLabel", Caption::LocalAddressLabel, tab);
    localAddress->setToolTip(QStringLiteral("Dirección IP de usuario"));
    grid->addWidget(localName, 5, 0, 1, 2);
    grid->addWidget(localAddress, 5, 2, 1, 2);
    auto* comment = captionLabel("LblComentario", Caption::LblComentario, tab);
    comment->setWordWrap(true);
    grid->addWidget(comment, 6, 0, 1, 4);
    return tab;
}

void Form1::buildWorkControls(QWidget* parent) {
    // Data holders of the logic; never shown.
    // Text boxes of the flag slots, shown through their check boxes only.
    for (int i = 0; i < slot::kCount; ++i) {
        if (!fields_[static_cast<std::size_t>(i)]) {
            slotField(i, parent)->hide();
        }
    }
    named(new QLineEdit(parent), "TxtActualizar")->hide();
    list("LstSendFiles", ListId::SendFiles, parent)->hide();
    list("LstBitacora", ListId::Bitacora, parent)->hide();
    // This list view is given no model.
    named(new QListView(parent), "RemoteFileListBox")->hide();
    button("CmdTest", QStringLiteral("Tests"), parent)->hide();
    button("Command1", QString(), parent)->hide();
    // The timer is a child of the window and ticks once a second when started. Nothing here starts
    // it.
    tmrControl_ = named(new QTimer(this), "TmrControl");
    tmrControl_->setInterval(1000);
}

void Form1::buildMenus() {
    auto action = [this](QMenu* menu, const char* name, const QString& caption) {
        // Each menu action gets an object name, which other code uses to find it.
        auto* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto* file = menuBar()->addMenu(QStringLiteral("&Programa"));
    file->setObjectName(QStringLiteral("Menu_File"));
    menuStart_ = action(file, "Menu_Start", QStringLiteral("&Iniciar"));
    auto* exit = action(file, "Menu_Exit", QStringLiteral("&Salir"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto* system = menuBar()->addMenu(QStringLiteral("Siste&ma"));
    system->setObjectName(QStringLiteral("Menu_SysTray"));
    menuConfigure_ = action(system, "Menu_Configure", QStringLiteral("&Configuración"));
    menuFolios_ = action(system, "Menu_Folios", QStringLiteral("C&ambiar Folios"));
    auto* save = action(system, "Menu_GuardaConf", QStringLiteral("&Guardar Configuración"));
    auto* backup = system->addMenu(QStringLiteral("&Respaldar Configuración"));
    backup->setObjectName(QStringLiteral("Menu_RespaldaConf"));
    auto* hazRespaldo = action(backup, "Menu_HaceRespaldo", QStringLiteral("&Hacer Respaldo"));
    auto* recupera = action(backup, "Menu_RecuperaConf", QStringLiteral("Recuperar Configuración"));

    auto* tools = menuBar()->addMenu(QStringLiteral("&Utilerias"));
    tools->setObjectName(QStringLiteral("utilerias"));
    // Open during a pass too: their writes wait for its end.
    action(tools, "SolicitaArchivo", QStringLiteral("S&olicitar Archivo"));
    action(tools, "EliminarBuscqueda", QStringLiteral("Eliminar Busqueda"));
    // What would change the files, folders or settings a running pass works on.
    passLocked_ = {menuConfigure_, menuFolios_, save, hazRespaldo, recupera};

    auto* help = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    help->setObjectName(QStringLiteral("Menu_Help"));
    auto* about = action(help, "Menu_About", QStringLiteral("Acerca de..."));
    connect(about, &QAction::triggered, this, &Form1::showAbout);

    // Only configure, save, exit and about are connected here. The remaining actions are connected
    // by the other bind methods, which therefore must run after buildMenus.
    connect(menuConfigure_, &QAction::triggered, this,
            [this] { command([this] { AlternaEdicion(state_.profiles(ports_.dialogs)); }); });
    connect(save, &QAction::triggered, this,
            [this] { command([this] { GuardaConfiguracion(state_, ports_.dialogs); }); });
}

}  // namespace torva::ui
