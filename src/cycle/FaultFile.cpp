/*
 * Records pass faults in two places: as a timed line appended to the day's fault file in the
 * receive folder, and in the cycle's in-memory fault record. failFile also counts the file among
 * the pass's failures. A failed file write only shows in the event caption. The summary reports
 * the faults not yet seen and names the latest.
 */
#include "cycle/FaultFile.h"

#include "platform/Ansi.h"
#include "platform/DateText.h"
#include "platform/Paths.h"
#include "transport/DescripcionError.h"

namespace torva {

// The day is written unpadded, so patente P and day 5 give "P5.fallas".
std::string faultFilePath(const ConfigRecord& config, int julianDay) {
    return joinPath(config.get(slot::kReceiveDir),
                    config.patente() + std::to_string(julianDay) + ".fallas");
}

void recordFault(CycleContext& ctx, std::string operation, std::string file, std::string reason) {
    Fault fault{formatTime(ctx.clock.now()), std::move(operation), std::move(file),
                std::move(reason)};
    const std::string line =
        fault.time + " - " + fault.operation + " - " + fault.file + " - " + fault.reason;
    const std::string path = faultFilePath(ctx.config, ctx.julianDay);
    std::error_code written;
    // The append runs on the worker and its result is checked after.
    ctx.blocking([&] { written = appendAnsiLines(path, {line}); });
    // Kept in memory even when the file write failed.
    ctx.cycle.faults.add(std::move(fault));
    if (written) {
        ctx.captions.set(Caption::Evento, "ERROR, no se pudo escribir en " + path);
    }
}

void failFile(CycleContext& ctx, const std::string& name, std::string operation,
              std::string reason) {
    ctx.faults.fail(name);
    recordFault(ctx, std::move(operation), name, std::move(reason));
}

std::string codeReason(std::int32_t code) {
    return "código " + std::to_string(code) + ": " + DescripcionError(code);
}

std::string faultSummary(const FaultRecord& faults) {
    if (faults.unseen() == 0) {
        return {};
    }
    const Fault& last = faults.latest();
    const std::string count =
        faults.unseen() == 1 ? std::string("1 falla") : std::to_string(faults.unseen()) + " fallas";
    std::string text = "ERROR: " + count + ", la última: " + last.operation;
    if (!last.file.empty()) {
        text += " de " + last.file;
    }
    return text + ": " + last.reason + " (doble clic para verlas)";
}

}  // namespace torva
