#include "cycle/RunAsPass.h"

#include "cycle/CambioDeDia.h"
#include "cycle/Start_Button_Click.h"
#include "cycle/StartCaptions.h"
#include "names/JulianDay.h"

namespace torva {

bool dayChanged(const CycleContext& ctx) {
    // 0: no day held yet (the window has not loaded).
    return ctx.julianDay != 0 && Get_Juliano(ctx.clock) != ctx.julianDay;
}

bool beginPass(CycleContext& ctx) {
    const bool outermost = !ctx.cycle.passInProgress();
    ctx.cycle.setPassInProgress(true);
    return outermost;
}

void endPass(CycleContext& ctx) {
    if (ctx.cycle.stopRequested) {
        ctx.cycle.stopRequested = false;
        // Nothing is in flight now: the session is closed as usual.
        ctx.ftp.ClearAbort();
        if (cycleRunning(ctx.captions)) {
            Start_Button_Click(ctx);  // as Detener
        }
    }
    while (ctx.cycle.dayChangePending || dayChanged(ctx)) {
        ctx.cycle.dayChangePending = false;
        CambioDeDia(ctx);
    }
    ctx.cycle.setPassInProgress(false);
}

void abandonPass(CycleContext& ctx) {
    ctx.cycle.setPassInProgress(false);
}

}  // namespace torva
