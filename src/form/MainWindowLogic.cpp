/*
 * Drives the main window's logic on its state and ports. The load reads the configuration, julian
 * day, log, lists and notices, then runs the purge and the checks. The timer tick, the start
 * button and the stop request each hand the cycle a freshly built context. Closing offers to save,
 * then disconnects. A pass in progress gates start, stop and the purge.
 */
#include "form/MainWindowLogic.h"

#include "cycle/CargaAvisos.h"
#include "cycle/DepuraArchivos.h"
#include "cycle/FaultFile.h"
#include "cycle/MuestraPendientes.h"
#include "cycle/MuestraRechazados.h"
#include "cycle/RunAsPass.h"
#include "cycle/Start_Button_Click.h"
#include "cycle/StartCaptions.h"
#include "cycle/TmrControl_Timer.h"
#include "logview/CargaBitacora.h"
#include "names/JulianDay.h"
#include "nettest/InicializaPruebas.h"
#include "platform/DateText.h"
#include "profiles/ConfigChecks.h"
#include "transport/FtpSession.h"

namespace torva {
namespace {

// The patente is read once and used for both its label and the window title.
void muestraPatente(MainState& state, const Clock& clock) {
    const std::string patente = state.config.patente();
    state.captions.set(Caption::Fecha, formatLongDate(clock.now()));
    state.captions.set(Caption::LblPatente, patente);
    state.captions.set(Caption::Title, std::string(kAppTitle) + "         Patente  >>> " + patente);
}

// Letter lists always; route lists when the additional routes are on. A route
// error opens the routes panel.
void RevisaConfiguracionInicial(MainState& state, MainPorts& ports) {
    const ProfileContext ctx = state.profiles(ports.dialogs);
    // At load the checks only tell the operator; the cycle checks again.
    (void)RevisaArchivosTipo(ctx);
    // Without the additional-routes flag, only the letter lists are checked.
    if (!state.config.flag(slot::kRoutes)) {
        return;
    }
    // A failed route check opens the routes panel itself.
    if (ok(RevisaRutas(ctx, state.config.get(slot::kSendRoutes),
                       state.config.get(slot::kSendLetters), kSendRoutes))) {
        (void)RevisaRutas(ctx, state.config.get(slot::kReceiveRoutes),
                          state.config.get(slot::kReceiveLetters), kReceiveRoutes);
    }
}

}  // namespace

void CargaForm1(MainState& state, MainPorts& ports, std::uint8_t profileIndex,
                const std::string& configDirectory) {
    // The 30-second cycle length is set before the configuration loads.
    state.captions.set(Caption::Evento, "Listo para Iniciar");
    state.gauges.setCycleSeconds(30);
    // Both must be set before configPath() is called just below, since the path is built from the
    // directory and the profile index.
    state.profileIndex = profileIndex;
    state.configDirectory = configDirectory;
    CargaConfiguracion(state.profiles(ports.dialogs), state.configPath(), ports.host);

    // Taken before the cycle context is built and the log is loaded, since both use it.
    state.julianDay = Get_Juliano(ports.clock);
    state.captions.set(Caption::DiaJuliano, std::to_string(state.julianDay));

    // One context serves every cycle step of the load.
    CycleContext ctx = cycleContext(state, ports);
    CargaBitacora(state.config, state.julianDay, state.captions, state.lists);
    MuestraRechazados(ctx);
    MuestraPendientes(ctx);
    RevisaConfiguracionInicial(state, ports);
    // The purge runs only when the purge slot holds exactly "1".
    if (state.config.get(slot::kPurge) == "1") {
        // Marked as a pass: the window's commands wait for its end.
        runAsPass(ctx, [&ctx] { DepuraArchivos(ctx); });
    }
    CargaAvisos(ctx);
    if (state.cycle.faults.unseen() > 0) {
        // The purge's failures, over the notices' word.
        state.captions.set(Caption::Evento, faultSummary(state.cycle.faults));
    }
    muestraPatente(state, ports.clock);
    PruebasContext pruebas = pruebasContext(state, ports);
    InicializaPruebas(pruebas);
    // Cleared last, so the load's own writes do not count as an operator change that DescargaForm1
    // would offer to save.
    state.config.setModified(false);
}

// A new context each tick, so the cycle sees the state as it stands at that moment.
void onTimerTick(MainState& state, MainPorts& ports) {
    CycleContext ctx = cycleContext(state, ports);
    TmrControl_Timer(ctx);
}

void onStartButton(MainState& state, MainPorts& ports) {
    // A connectivity test runs: the cycle waits for its end.
    if (state.pruebas.inicioBloqueado()) {
        return;
    }
    // During a pass the button never starts a second one; it only asks for a stop, and only while
    // the cycle runs.
    if (state.cycle.passInProgress()) {
        if (cycleRunning(state.captions)) {
            requestStop(state, ports);
        }
        return;  // Iniciar waits for the operation that runs
    }
    CycleContext ctx = cycleContext(state, ports);
    Start_Button_Click(ctx);
}

void requestStop(MainState& state, MainPorts& ports) {
    // Outside a pass there is nothing to stop, and stopRequested makes the abort happen once per
    // pass however often this is called.
    if (!state.cycle.passInProgress() || state.cycle.stopRequested) {
        return;
    }
    state.cycle.stopRequested = true;
    state.captions.set(Caption::Evento, kEventoDeteniendo);
    ports.ftpClient().Abort();
}

// The folio slots are locked whether or not the save succeeded; the modified flag is cleared only
// on success.
void GuardaConfiguracion(MainState& state, OperatorDialogs& dialogs) {
    if (GrabaConfiguracion(state.profiles(dialogs), state.configPath())) {
        state.config.setModified(false);
    }
    state.edit.setFolioUnlocked(false);
}

// Goes on when nothing changed, when the operator declines to save, or when the save works;
// returns false only when the operator accepted and the save failed.
bool DescargaForm1(MainState& state, OperatorDialogs& dialogs, FtpClient* ftp) {
    if (state.config.modified() &&
        askYesNo(dialogs,
                 "Se realizo una modificación en la configuración del sistema, confirmar si desea "
                 "guardar los cambios.") &&
        !GrabaConfiguracion(state.profiles(dialogs), state.configPath())) {
        return false;
    }
    // With no client given nothing is disconnected, and a failed disconnect only warns, so the
    // window still closes.
    if (ftp && !ok(DisconnectFromHost(*ftp))) {
        showCritical(dialogs,
                     "Hubo un error al intentar desconectarse del Host. Cerrar el programa e "
                     "iniciar nuevamente.");
    }
    return true;
}

}  // namespace torva
