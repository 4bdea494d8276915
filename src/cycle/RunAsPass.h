#pragma once

#include <utility>

#include "cycle/CycleContext.h"

namespace torva {

// Marks the start of work that counts as a pass: ticks start no pass and
// defer the day change, also while it waits on a modal window or on the
// worker. True for the outermost pass, the one whose end runs endPass.
bool beginPass(CycleContext& ctx);

// The outermost pass's end, still marked as a pass so that a tick during
// its own dialogs defers once more: a stop the operator asked for (the
// client's abort cleared, the cycle stopped), then the day change when the
// clock's day is no longer the one held; then the mark goes.
void endPass(CycleContext& ctx);

// The outermost pass left by an exception: only the mark goes, the deferred
// steps wait for the next end, and the exception goes on to the caller.
void abandonPass(CycleContext& ctx);

// Runs work as a pass, and the pass's end after it when it is the outermost.
template <typename Work>
void runAsPass(CycleContext& ctx, Work&& work) {
    const bool outermost = beginPass(ctx);
    if (!outermost) {
        std::forward<Work>(work)();
        return;
    }
    try {
        std::forward<Work>(work)();
    } catch (...) {
        abandonPass(ctx);
        throw;
    }
    endPass(ctx);
}

// The day the clock shows is not the julian day held.
bool dayChanged(const CycleContext& ctx);

}  // namespace torva
