/*
 * Connects every part of the window's state to one observer and builds the two views the
 * validation cycle and the connectivity tests take of the main window, from the state's members
 * and the ports.
 */
#include "form/MainState.h"

namespace torva {

// All six parts get the same observer, so a change in any of them reaches the one window.
void MainState::setObserver(MainObserver* observer) {
    config.setObserver(observer);
    captions.setObserver(observer);
    lists.setObserver(observer);
    edit.setObserver(observer);
    gauges.setObserver(observer);
    cycle.setObserver(observer);
}

CycleContext cycleContext(MainState& state, MainPorts& ports) {
    // The empty braces value-initialize the member between the signer and the designators; the
    // host name and the current user's name, each followed by a newline, form the last one.
    return {state.config,
            state.captions,
            state.lists,
            state.edit,
            state.gauges,
            state.cycle,
            state.julianDay,
            state.letterOffset,
            state.profileIndex,
            state.configPath(),
            ports.dialogs,
            ports.clock,
            ports.ftpClient(),
            ports.signer,
            {},
            ports.amPm,
            ports.worker,
            &state.sendLock,
            ports.host.name + "\n" + currentUserName() + "\n"};
}

PruebasContext pruebasContext(MainState& state, MainPorts& ports) {
    return {state.pruebas, state.captions, state.config, state.cycle, ports.dialogs, ports.ping1};
}

}  // namespace torva
