#include <cmath>

#include <gtest/gtest.h>

#include "app/FrameClock.h"

namespace {

TEST(FrameClock, StepsByTheTimeBetweenFramesWithinLimits) {
    App::FrameClock clock;
    EXPECT_FLOAT_EQ(clock.Step(100.0), 1.0f / 60.0f);
    EXPECT_NEAR(clock.Step(100.02), 0.02f, 1e-6f);
    // A one-second stall moves the game on by no more than a short frame.
    EXPECT_FLOAT_EQ(clock.Step(101.02), static_cast<float>(App::FrameClock::MAX_STEP));
    // A clock that goes back never runs the game backwards.
    EXPECT_EQ(clock.Step(100.5), 0.0f);
    EXPECT_NEAR(clock.Step(100.51), 0.01f, 1e-6f);
    // Nonsense from the clock restarts it rather than poisoning the game's time.
    EXPECT_FLOAT_EQ(clock.Step(NAN), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(clock.Step(5.0), 1.0f / 60.0f);
}

}  // namespace
