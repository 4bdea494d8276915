/*
 * Advances the bar between passes by one step per call, so the bar fills after cycleSeconds calls,
 * and shows the seconds left in Evento.
 */
#include "cycle/MuestraSiguienteCiclo.h"

namespace torva {

namespace {
constexpr float kBarMaximum = 100;
}

void MuestraSiguienteCiclo(CycleContext& ctx) {
    const int length = ctx.gauges.cycleSeconds();
    // With a 20-second cycle the step is 5: at 90 the bar goes to 95; at 95 the test 100 > 100
    // fails and the bar restarts at 1.
    const float step = kBarMaximum / static_cast<float>(length);
    const float value = ctx.gauges.progress();
    if (kBarMaximum > value + step) {
        // Failures not seen yet stay in view.
        if (ctx.cycle.faults.unseen() == 0) {
            ctx.captions.set(Caption::Evento,
                             "Siguiente ciclo en :" +
                                 std::to_string(length - ctx.cycle.elapsedSeconds) + " Seg.");
        }
        ctx.gauges.setProgress(value + step);
    } else {
        ctx.gauges.setProgress(1);
    }
}

}  // namespace torva
