#include <QAction>

#include "ui/Form1.h"
#include "ui/FrmEliminarBusqueda.h"
#include "ui/FrmPedirArchivo.h"

namespace torva::ui {
namespace {

// Brings the open window forward, or opens a new one.
template <typename Make>
void abre(QPointer<QDialog>& window, Make make) {
    if (!window) {
        window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// "Solicitar Archivo" and "Eliminar Busqueda": modeless, one window of each.
void Form1::bindManual() {
    auto* solicita = findChild<QAction*>(QStringLiteral("SolicitaArchivo"));
    auto* elimina = findChild<QAction*>(QStringLiteral("EliminarBuscqueda"));
    connect(solicita, &QAction::triggered, this, [this] {
        abre(frmPedirArchivo_, [this] {
            return new FrmPedirArchivo(state_.config, state_.captions, ports_.dialogs, gate_, this);
        });
    });
    connect(elimina, &QAction::triggered, this, [this] {
        abre(frmEliminarBusqueda_, [this] {
            return new FrmEliminarBusqueda(state_.config, ports_.dialogs, gate_, this);
        });
    });
}

// Posted when an operation ends, so that the held commands run from the
// event loop and not inside the operation's own return.
void Form1::runHeldCommands() {
    for (const CommandGate::Report& report : gate_.runHeld()) {
        report();
    }
}

}  // namespace torva::ui
