#include <cmath>

#include <gtest/gtest.h>

#include "app/render/RenderScale.h"

namespace {

using App::RenderScale;
using Engine::EnGraphicsQuality;

constexpr double kBudget = 1.0 / 60.0;

// A fake frame clock: n frames of the given length.
float Frames(RenderScale& scale, int frames, double seconds) {
    for (int i = 0; i < frames; ++i) scale.AddFrame(seconds, kBudget);
    return scale.Scale();
}

TEST(RenderScale, AutoStepsDownUnderLoadAndClimbsBackWithHeadroom) {
    RenderScale scale;
    EXPECT_EQ(scale.Scale(), RenderScale::HIGH);
    // A few slow frames are not a trend.
    Frames(scale, 10, 0.030);
    EXPECT_EQ(Frames(scale, 20, kBudget), RenderScale::HIGH);
    // A window of slow frames is.
    EXPECT_FLOAT_EQ(Frames(scale, RenderScale::WINDOW, 0.030), RenderScale::HIGH - RenderScale::STEP);
    // It keeps stepping while the load lasts, and no lower than LOW.
    EXPECT_FLOAT_EQ(Frames(scale, RenderScale::WINDOW * 20, 0.030), RenderScale::LOW);
    // Headroom for long enough brings it back one step at a time.
    EXPECT_FLOAT_EQ(Frames(scale, RenderScale::CLIMB_AFTER, 0.008), RenderScale::LOW + RenderScale::STEP);
    EXPECT_FLOAT_EQ(Frames(scale, RenderScale::CLIMB_AFTER * 10, 0.008), RenderScale::HIGH);
}

TEST(RenderScale, AStepUpThatMissesGoesBackAndWaitsLongerBeforeTheNextTry) {
    RenderScale scale;
    Frames(scale, RenderScale::WINDOW * 20, 0.030);
    ASSERT_FLOAT_EQ(scale.Scale(), RenderScale::LOW);
    // In budget at LOW, too slow one step above it: a machine that fits exactly at LOW.
    const auto frame = [&] { return scale.Scale() > RenderScale::LOW ? 0.030 : 0.012; };
    int climbs = 0;
    float last = scale.Scale();
    for (int i = 0; i < RenderScale::CLIMB_AFTER * 8; ++i) {
        scale.AddFrame(frame(), kBudget);
        climbs += scale.Scale() > last ? 1 : 0;
        last = scale.Scale();
    }
    // Tries after 180, 360 and 720 frames in budget, each followed by a window
    // and a step back down: three tries in 1,440 frames, where a fixed wait makes six.
    EXPECT_EQ(climbs, 3);
    EXPECT_FLOAT_EQ(scale.Scale(), RenderScale::LOW);
}

TEST(RenderScale, FixedChoicesHoldWhateverTheFramesAndNonsenseIsIgnored) {
    RenderScale scale;
    scale.SetQuality(EnGraphicsQuality::LOW);
    EXPECT_EQ(Frames(scale, 1000, 0.001), RenderScale::LOW);
    scale.SetQuality(EnGraphicsQuality::HIGH);
    EXPECT_EQ(Frames(scale, 1000, 0.100), RenderScale::HIGH);
    // Back to AUTO starts from HIGH.
    scale.SetQuality(EnGraphicsQuality::LOW);
    scale.SetQuality(EnGraphicsQuality::AUTO);
    EXPECT_EQ(scale.Scale(), RenderScale::HIGH);
    // Stalls (a dragged window), clocks gone wrong and a zero budget say nothing about the load.
    for (const double nonsense : {5.0, -0.01, static_cast<double>(NAN), static_cast<double>(INFINITY)})
        EXPECT_EQ(Frames(scale, RenderScale::WINDOW * 4, nonsense), RenderScale::HIGH) << nonsense;
    for (int i = 0; i < RenderScale::WINDOW * 4; ++i) scale.AddFrame(0.030, 0.0);
    EXPECT_EQ(scale.Scale(), RenderScale::HIGH);
}

}  // namespace
