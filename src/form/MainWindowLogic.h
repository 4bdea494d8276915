#pragma once

#include <cstdint>
#include <string>

#include "form/MainState.h"

namespace torva {

// The main window's load: configuration, julian day, lists, checks, purge,
// notices and labels, in that order.
void CargaForm1(MainState& state, MainPorts& ports, std::uint8_t profileIndex,
                const std::string& configDirectory);

// `TmrControl`'s tick, every second while the window is open: the cycle's
// TmrControl_Timer on the window's state.
void onTimerTick(MainState& state, MainPorts& ports);

// `Start_Button` and `Menu_Start` outside an operation: the cycle's
// Start_Button_Click, unless a connectivity test runs. During a pass the
// window asks for requestStop instead.
void onStartButton(MainState& state, MainPorts& ports);

// Detener or closing the window during a pass: the client's call in flight is
// aborted, the pass makes no further transfer, and its end stops the cycle.
// The status line says so at once.
void requestStop(MainState& state, MainPorts& ports);

// `Menu_GuardaConf`: saves, clears the modified flag and locks the folio slots.
void GuardaConfiguracion(MainState& state, OperatorDialogs& dialogs);

// The main window is closing: offers to save a modified configuration, then
// closes the FTP session. False when the operator asked to save and the save
// failed, so the window stays open and the changes are not lost.
bool DescargaForm1(MainState& state, OperatorDialogs& dialogs, FtpClient* ftp = nullptr);

}  // namespace torva
