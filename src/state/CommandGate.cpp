/*
 * Runs a window command at once, or holds it while an operation runs, and later runs the held ones
 * in order once none runs.
 */
#include "state/CommandGate.h"

#include <utility>

namespace torva {

bool CommandGate::submit(Command command) {
    if (cycle_.passInProgress()) {
        held_.push_back(std::move(command));
        return true;
    }
    // Runs now and its report is shown at once; an empty Report means nothing is shown.
    if (const Report report = command()) {
        report();
    }
    return false;
}

std::vector<CommandGate::Report> CommandGate::runHeld() {
    std::vector<Report> reports;
    while (!held_.empty() && !cycle_.passInProgress()) {
        const Command command = std::move(held_.front());
        held_.erase(held_.begin());
        if (Report report = command()) {
            reports.push_back(std::move(report));
        }
    }
    return reports;
}

}  // namespace torva
