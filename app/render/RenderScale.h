#pragma once

#include "engine/render/GraphicsQuality.h"

namespace App {

// The share of the framebuffer's width and height the 3D view is drawn at,
// from the Graphics choice and the frames' times. Under AUTO it steps down
// when more than half the frames of a window miss the display's budget, and
// tries a step up after a long run of frames that meet it; a step up whose
// first window is too slow goes back down, and the next try waits twice as
// long. Pure arithmetic: tests drive it with a fake frame clock.
class RenderScale {
public:
    static constexpr float HIGH = 1.0f;
    static constexpr float LOW = 0.5f;
    static constexpr float STEP = 0.125f;
    static constexpr int WINDOW = 30;        // frames judged together before stepping down
    static constexpr int CLIMB_AFTER = 180;  // frames in budget before trying a step up (3 s at 60 Hz)
    static constexpr int MAX_CLIMB_AFTER = 1440;
    // A frame counts as missed when it takes this much longer than the budget (timer jitter).
    static constexpr double SLACK = 1.15;

    // Applies a new choice; LOW and HIGH take effect at once, AUTO starts from HIGH.
    void SetQuality(Engine::EnGraphicsQuality quality);
    Engine::EnGraphicsQuality Quality() const { return quality; }

    // One finished frame: how long it took and the display's budget, in seconds.
    // Nonsense (negative, not finite, a stall over a second) is ignored. Returns Scale().
    float AddFrame(double frameSeconds, double budgetSeconds);
    float Scale() const { return scale; }

private:
    void Step(float by);

    Engine::EnGraphicsQuality quality = Engine::EnGraphicsQuality::AUTO;
    float scale = HIGH;
    int framesJudged = 0;
    int framesMissed = 0;
    int framesInBudget = 0;
    int climbAfter = CLIMB_AFTER;
    bool tryingClimb = false;  // the last step was up: a miss now means it was too far
};

}  // namespace App
