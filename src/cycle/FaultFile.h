#pragma once

#include <string>

#include "cycle/CycleContext.h"

namespace torva {

// The day's fault file, beside the day's log in the receive folder: receive
// folder + patente + julian day + ".fallas". The purge backs it up at the
// day change as it does the log.
std::string faultFilePath(const ConfigRecord& config, int julianDay);

// A failure of an operation on a file: kept in the window's record and
// written to the day's fault file. `Evento` keeps the operation's own word;
// the end of the pass shows the count not seen yet and the latest, and the
// countdown leaves that in place until the operator opens the file.
void recordFault(CycleContext& ctx, std::string operation, std::string file, std::string reason);

// A file of the pass not sent, or whose response was not fetched: counted
// for the pass's report, and recorded.
void failFile(CycleContext& ctx, const std::string& name, std::string operation,
              std::string reason);

// "código N: " and the code's description, the reason of a failed transfer.
std::string codeReason(std::int32_t code);

// `Evento` for the failures not seen yet; empty when there are none.
std::string faultSummary(const FaultRecord& faults);

}  // namespace torva
