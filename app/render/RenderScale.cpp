/*
 * Turns frame times into a resolution scale: AddFrame counts misses in windows and unbroken runs
 * in budget, and Step moves the scale and restarts the counts.
 */
#include "app/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace App {

void RenderScale::SetQuality(Engine::EnGraphicsQuality newQuality) {
    // An unchanged choice must not reset the counts, as the renderer passes it every frame.
    if (newQuality == quality) return;
    quality = newQuality;
    scale = quality == Engine::EnGraphicsQuality::LOW ? LOW : HIGH;
    framesJudged = framesMissed = framesInBudget = 0;
    climbAfter = CLIMB_AFTER;
    tryingClimb = false;
}

void RenderScale::Step(float by) {
    scale = std::clamp(scale + by, LOW, HIGH);
    framesJudged = framesMissed = framesInBudget = 0;
}

float RenderScale::AddFrame(double frameSeconds, double budgetSeconds) {
    if (quality != Engine::EnGraphicsQuality::AUTO) return scale;
    if (!std::isfinite(frameSeconds) || !std::isfinite(budgetSeconds) || frameSeconds < 0.0 || budgetSeconds <= 0.0 ||
        frameSeconds > 1.0)
        return scale;
    const bool missed = frameSeconds > budgetSeconds * SLACK;
    ++framesJudged;
    framesMissed += missed ? 1 : 0;
    framesInBudget = missed ? 0 : framesInBudget + 1;
    if (framesJudged == WINDOW) {
        // Of 30 frames, 16 misses are too many and 15 are not.
        const bool tooSlow = framesMissed * 2 > WINDOW;
        if (tryingClimb) {
            // The window right after a step up tells whether there was room for it.
            climbAfter = tooSlow ? std::min(climbAfter * 2, MAX_CLIMB_AFTER) : CLIMB_AFTER;
            tryingClimb = false;
        }
        if (tooSlow && scale > LOW) {
            Step(-STEP);
            return scale;
        }
        // The run in budget carries on across windows, since climbAfter is longer than one.
        framesJudged = framesMissed = 0;
    }
    if (framesInBudget >= climbAfter && scale < HIGH) {
        Step(STEP);
        tryingClimb = true;
    }
    return scale;
}

}  // namespace App
