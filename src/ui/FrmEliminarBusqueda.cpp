/*
 * Lists the patente's pending markers and hands the deletion of the chosen one to the command
 * gate. The constructor lays out the window and fills the list once through llena. eliminar
 * submits work that deletes the marker; the report the work returns tells the operator the outcome
 * and, if the window still exists, calls cancelada. A submission the gate holds puts the name in
 * held_, takes its row out of the list and shows the waiting note. cancelada drops the name from
 * held_, updates the note and refills the list, which skips names still held.
 */
#include "ui/FrmEliminarBusqueda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "manual/EliminarBusqueda.h"
#include "names/WorkDirs.h"
#include "ui/CommandButton.h"

namespace torva::ui {
FrmEliminarBusqueda::FrmEliminarBusqueda(const ConfigRecord& config, OperatorDialogs& dialogs,
                                         CommandGate& gate, QWidget* parent)
    : QDialog(parent), config_(config), dialogs_(dialogs), gate_(gate) {
    setObjectName(QStringLiteral("FrmEliminarBusqueda"));
    setWindowTitle(QStringLiteral("TORVA Centro de Prevalidación    - Eliminar Busqueda"));
    setModal(false);

    auto* scope = new QLabel(
        QStringLiteral("Esta opción cancela la busqueda de un Archivo específico, esto SOLO "
                       "aplica para la transmisión del archivo, lo que siginifica que cancelar el "
                       "archivo aquí no tiene ninguna relación con su sistema de Trabajo de "
                       "Pedimentos, ni con la Aduana, el sistema solo dejará de buscar la "
                       "respuesta del archivo."),
        this);
    scope->setWordWrap(true);
    lstFiles_ = new QListWidget(this);
    lstFiles_->setObjectName(QStringLiteral("LstFiles"));
    // The TypeWriter style hint lets font matching pick a fixed-width face when Courier itself is
    // missing.
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    lstFiles_->setFont(courier);
    cmdEliminar_ = commandButton("CmdEliminar", QStringLiteral("&Eliminar"), this);
    // Stays disabled until llena lists at least one row.
    cmdEliminar_->setEnabled(false);
    auto* cmdCancelar = commandButton("CmdCancelar", QStringLiteral("&Cancelar"), this);
    lblEspera_ = new QLabel(this);
    lblEspera_->setObjectName(QStringLiteral("LblEspera"));
    lblEspera_->setWordWrap(true);
    lblEspera_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEliminar_);
    buttons->addWidget(cmdCancelar);
    auto* root = new QVBoxLayout(this);
    root->addWidget(scope);
    root->addWidget(new QLabel(QStringLiteral("Eliminar:"), this));
    root->addWidget(lstFiles_, 1);
    root->addWidget(lblEspera_);
    root->addLayout(buttons);
    resize(420, 360);

    connect(cmdEliminar_, &QPushButton::clicked, this, &FrmEliminarBusqueda::eliminar);
    // Cancelar only closes the window; a held deletion still runs, because the submitted work
    // never uses the window.
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
    llena();
}

void FrmEliminarBusqueda::llena() {
    lstFiles_->clear();
    // The pending folder is recomputed from the configuration on every fill.
    const std::string pending = workDirs(config_).pending;
    std::error_code ec;
    const std::vector<std::string> names = marcasDeLaPatente(pending, config_.patente(), ec);
    // On a read error the operator is told, and the loop below still lists whatever names came
    // back.
    if (ec) {
        showCritical(dialogs_, "Error. No se pudo leer la carpeta " + pending + ".");
    }
    for (const std::string& name : names) {
        const QString row = QString::fromStdString(name);
        // A name already handed to the gate is skipped, so a refill never shows it again while it
        // waits.
        if (!held_.contains(row)) {
            lstFiles_->addItem(row);
            // Stays enabled once a row was listed, also when the list empties.
            cmdEliminar_->setEnabled(true);
        }
    }
}

void FrmEliminarBusqueda::eliminar() {
    QListWidgetItem* item = lstFiles_->currentItem();
    // A current item that is not selected, for example after it was deselected, does nothing.
    if (!item || !item->isSelected()) {
        return;
    }
    const QString row = item->text();
    const std::string name = row.toStdString();
    const std::string pending = workDirs(config_).pending;
    // The QPointer becomes null if the window is destroyed before the report runs, and cancelada
    // is then skipped; dialogs is captured by reference, so the OperatorDialogs object must
    // outlive the report.
    QPointer<FrmEliminarBusqueda> window(this);
    OperatorDialogs& dialogs = dialogs_;
    const bool held = gate_.submit([pending, name, row, window, &dialogs] {
        const Cancelacion resultado = borraMarca(pending, name);
        return CommandGate::Report([pending, name, row, resultado, window, &dialogs] {
            informaCancelacion(dialogs, pending, name, resultado);
            if (window) {
                window->cancelada(row);
            }
        });
    });
    // Only a held submission changes the window here; otherwise the list is refreshed only through
    // cancelada.
    if (held) {
        held_.append(row);
        // Deleting a QListWidgetItem also removes it from its list widget.
        delete item;
        muestraEspera();
    }
}

void FrmEliminarBusqueda::cancelada(const QString& name) {
    // removeOne drops only the first match; a name cannot be held twice, because held rows leave
    // the list and are skipped by refills.
    held_.removeOne(name);
    muestraEspera();
    llena();
}

void FrmEliminarBusqueda::muestraEspera() {
    // The text is set even when the note is hidden; with held_ empty it simply names no files.
    lblEspera_->setVisible(!held_.isEmpty());
    lblEspera_->setText(QStringLiteral("Hay un ciclo de validación en curso: la busqueda de ") +
                        held_.join(QStringLiteral(", ")) +
                        QStringLiteral(" se cancelará al terminar, aunque cierre esta ventana."));
}

}  // namespace torva::ui
