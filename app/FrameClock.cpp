/*
 * Turns clock readings into bounded frame steps.
 */
#include "app/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace App {

float FrameClock::Step(double now) {
    // A reading that isn't finite restarts the clock, so it never enters a difference.
    if (!started || !std::isfinite(now)) {
        started = std::isfinite(now);
        previous = now;
        return static_cast<float>(std::min(FIRST_STEP, maxStep));
    }
    const double elapsed = now - previous;
    previous = now;
    return static_cast<float>(std::clamp(elapsed, 0.0, maxStep));
}

}  // namespace App
