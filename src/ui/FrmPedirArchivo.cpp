/*
 * Lets the operator ask for a file by its type letter and folio. aceptar checks the input with
 * revisaSolicitud. When that yields a request, it submits creaMarca through the command gate
 * together with a report that informs the operator and, if the window still exists, passes the
 * outcome to escrito. While the gate holds the work, enEspera disables the inputs and shows the
 * waiting note. escrito closes the window on success, or re-enables the inputs for another try.
 * The event filter on the letter combo clears the folio and resets its length limit whenever that
 * combo really loses focus.
 */
#include "ui/FrmPedirArchivo.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "manual/PedirArchivo.h"
#include "ui/CommandButton.h"

namespace torva::ui {
namespace {

// Word-wrapped label used for the explanatory notes and the waiting note.
QLabel* note(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

FrmPedirArchivo::FrmPedirArchivo(const ConfigRecord& config, const Captions& captions,
                                 OperatorDialogs& dialogs, CommandGate& gate, QWidget* parent)
    : QDialog(parent), config_(config), captions_(captions), dialogs_(dialogs), gate_(gate) {
    setObjectName(QStringLiteral("FrmPedirArchivo"));
    setWindowTitle(QStringLiteral("TORVA Centro de Prevalidación  - Pedir Archivo"));
    setModal(false);

    cboLetra_ = new QComboBox(this);
    cboLetra_->setObjectName(QStringLiteral("CboLetra"));
    // The letters offered come from the configuration's kSendLetters slot, filtered through
    // letrasSolicitables.
    for (const std::string& item : letrasSolicitables(config_.get(slot::kSendLetters))) {
        cboLetra_->addItem(QString::fromStdString(item));
    }
    // Installing the filter routes the combo's events through this dialog's eventFilter.
    cboLetra_->installEventFilter(this);
    txtFolio_ = new QLineEdit(this);
    txtFolio_->setObjectName(QStringLiteral("TxtFolio"));
    // The folio's length limit starts from the letter shown first and is reset in eventFilter.
    txtFolio_->setMaxLength(largoFolio(cboLetra_->currentText().toStdString()));
    cmdAceptar_ = commandButton("CmdAceptar", QStringLiteral("&Aceptar"), this);
    auto* cmdCancelar = commandButton("CmdCancelar", QStringLiteral("&Cancelar"), this);
    lblEspera_ = note(QString(), this);
    lblEspera_->setObjectName(QStringLiteral("LblEspera"));
    lblEspera_->hide();

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Tipo de Archivo:"), this), 0, 0);
    fields->addWidget(cboLetra_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Folio del Archivo:"), this), 1, 0);
    fields->addWidget(txtFolio_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAceptar_);
    buttons->addWidget(cmdCancelar);
    auto* root = new QVBoxLayout(this);
    root->addWidget(note(QStringLiteral("Esta opción solo buscará un archivo con previa respuesta "
                                        "en el día de hoy, el cual  hubiese sido borrado, NO "
                                        "genera un archivo de envio."),
                         this));
    root->addLayout(fields);
    root->addWidget(note(QStringLiteral("* Para los solicitar archivos de Sagarpa es necesario "
                                        "teclear el número de la OISA seguido del número de folio "
                                        "del archivo."),
                         this));
    root->addWidget(lblEspera_);
    root->addLayout(buttons);
    resize(420, 260);

    connect(cmdAceptar_, &QPushButton::clicked, this, &FrmPedirArchivo::aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
}

// The folio is typed anew whenever the letter list loses the focus, not when
// the window itself does or the list opens its popup.
bool FrmPedirArchivo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboLetra_ && event->type() == QEvent::FocusOut) {
        // The cast is sound because every FocusOut event is a QFocusEvent.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            txtFolio_->clear();
            // Clearing before setting the limit means a longer folio typed for the old letter is
            // never silently cut to the new length.
            txtFolio_->setMaxLength(largoFolio(cboLetra_->currentText().toStdString()));
        }
    }
    // The event is never consumed here; it still reaches the combo through the base filter.
    return QDialog::eventFilter(watched, event);
}

void FrmPedirArchivo::aceptar() {
    const auto solicitud =
        revisaSolicitud(config_, captions_, dialogs_, cboLetra_->currentText().toStdString(),
                        txtFolio_->text().toStdString());
    // An empty result stops here, and the input stays as typed.
    if (!solicitud) {
        return;
    }
    QPointer<FrmPedirArchivo> window(this);
    OperatorDialogs& dialogs = dialogs_;
    // The request is copied into the work and again into the report, so neither depends on the
    // window's state.
    const bool held = gate_.submit([s = *solicitud, window, &dialogs] {
        const FalloMarca fallo = creaMarca(s);
        return CommandGate::Report([s, fallo, window, &dialogs] {
            informaMarca(dialogs, s, fallo);
            if (window) {
                // Only FalloMarca::Ninguno counts as written.
                window->escrito(fallo == FalloMarca::Ninguno);
            }
        });
    });
    // Only a held submission disables the inputs here; any other outcome reaches the window
    // through escrito.
    if (held) {
        enEspera(true, QString::fromStdString(solicitud->name));
    }
}

void FrmPedirArchivo::escrito(bool ok) {
    if (ok) {
        close();
    } else {
        enEspera(false);  // the input stays for another try
    }
}

void FrmPedirArchivo::enEspera(bool waiting, const QString& name) {
    cboLetra_->setEnabled(!waiting);
    txtFolio_->setEnabled(!waiting);
    cmdAceptar_->setEnabled(!waiting);
    lblEspera_->setVisible(waiting);
    // Leaving the waiting state also clears the note's text.
    lblEspera_->setText(
        waiting ? QStringLiteral("Hay un ciclo de validación en curso: el archivo ") + name +
                      QStringLiteral(" se registrará para su busqueda al terminar, "
                                     "aunque cierre esta ventana.")
                : QString());
}

}  // namespace torva::ui
