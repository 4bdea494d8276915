#pragma once

#include <functional>
#include <vector>

#include "state/CycleState.h"

namespace torva {

// The one place that decides what a window command does while an operation
// runs (a pass, a search, a signature, the purge: all of them marked as a
// pass). The window stays open to the operator then, but a command that
// touches the core would change what the operation works on from inside
// it: such a command is held, and runs, in the order given, once the
// operation has ended. Detener and closing the window are requests to the
// operation, not commands; they never pass through here.
class CommandGate {
  public:
    // What the operator is told once a command has run, if anything.
    using Report = std::function<void()>;
    // Does the command's work and says how to report it.
    using Command = std::function<Report()>;

    explicit CommandGate(const CycleState& cycle) : cycle_(cycle) {}

    // No operation runs: the command runs and is reported now, false. An
    // operation runs: the command is held, true.
    bool submit(Command command);

    // The operation has ended: the held commands run, all of them before any
    // report, and their reports are returned for the caller to show outside
    // the operation that ended. Nothing runs while an operation still runs;
    // a held command that starts one leaves the rest held for its end.
    std::vector<Report> runHeld();

    bool holding() const { return !held_.empty(); }

  private:
    const CycleState& cycle_;
    std::vector<Command> held_;
};

}  // namespace torva
