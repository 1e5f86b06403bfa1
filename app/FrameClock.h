#pragma once

namespace App {

// The time step each frame ticks the scene by, from the wall clock: the time
// since the previous frame, never negative and never more than maxStep, so
// that a stall (a dragged window, a breakpoint, a slow disk) does not fling
// tweens and camera blends far along in one frame. The game simply runs
// slower for that moment.
class FrameClock {
public:
    static constexpr double MAX_STEP = 1.0 / 15.0;
    static constexpr double FIRST_STEP = 1.0 / 60.0;

    explicit FrameClock(double largestStep = MAX_STEP) : maxStep(largestStep) {}

    // The step for the frame starting at `now` (seconds on any steady clock);
    // FIRST_STEP for the first frame.
    float Step(double now);

private:
    double maxStep;
    double previous = 0.0;
    bool started = false;
};

}  // namespace App
