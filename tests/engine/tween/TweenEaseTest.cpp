/*
 * These tests check the easing curves as plain functions of progress, then as tweens use them. The
 * shaped eases share one table and one sweep, where each curve's family picks the property tested
 * at every sample. The flash eases swing between start and end value, so they are tested by where
 * each swing peaks and where the last one ends. The fixture tests at the end turn the same numbers
 * into positions and colours after a given count of steps.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace Engine;
using TweenTesting::Near;
using TweenTesting::Tint;

// How a curve lies against the straight line v = t; it selects the check made at each sample.
enum class Family { LINE, IN, OUT, IN_OUT };

struct Shaped {
    Ease ease;
    Family family;
    // Tells apart curves of the same family: IN_QUAD gives 0.25^2 = 0.0625 and IN_CUBIC 0.25^3 =
    // 0.015625. IN_OUT_CUBIC also gives 0.0625, but the symmetry check separates it from IN_QUAD.
    float atQuarter;
};

const std::vector<Shaped> kShapedEases = {
    {Ease::LINEAR, Family::LINE, 0.25f},         {Ease::IN_SINE, Family::IN, 0.0761205f},
    {Ease::OUT_SINE, Family::OUT, 0.3826834f},   {Ease::IN_OUT_SINE, Family::IN_OUT, 0.1464466f},
    {Ease::IN_QUAD, Family::IN, 0.0625f},        {Ease::OUT_QUAD, Family::OUT, 0.4375f},
    {Ease::IN_OUT_QUAD, Family::IN_OUT, 0.125f}, {Ease::IN_CUBIC, Family::IN, 0.015625f},
    {Ease::OUT_CUBIC, Family::OUT, 0.578125f},   {Ease::IN_OUT_CUBIC, Family::IN_OUT, 0.0625f},
};

TEST(TweenEase, ShapedEasesRunFromZeroToOneWithoutTurningBack) {
    for (const Shaped& s : kShapedEases) {
        SCOPED_TRACE(static_cast<int>(s.ease));
        EXPECT_EQ(EaseValue(s.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(s.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(s.ease, 0.25f), s.atQuarter, 1e-6f);
        EXPECT_EQ(EaseValue(s.ease, -1.0f), 0.0f) << "clamped";
        EXPECT_NEAR(EaseValue(s.ease, 2.0f), 1.0f, 1e-6f) << "clamped";
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float t = static_cast<float>(i) / 1000.0f;
            const float v = EaseValue(s.ease, t);
            // Each sample is compared with the one before it, so a dip anywhere fails even if both
            // ends are right.
            ASSERT_GE(v, previous) << "t = " << t;
            previous = v;
            switch (s.family) {
                case Family::LINE:
                    ASSERT_FLOAT_EQ(v, t);
                    break;
                case Family::IN:
                    // The small allowance is for rounding where the curve meets the line, at both
                    // ends.
                    ASSERT_LE(v, t + 1e-6f);
                    break;
                case Family::OUT:
                    ASSERT_GE(v, t - 1e-6f);
                    break;
                case Family::IN_OUT:
                    // The second half mirrors the first about the middle: IN_OUT_QUAD gives 0.125
                    // at 0.25 and so must give 0.875 at 0.75.
                    ASSERT_NEAR(v + EaseValue(s.ease, 1.0f - t), 1.0f, 1e-5f) << "t = " << t;
                    break;
            }
        }
    }
}

TEST(TweenEase, FlashesEndOnTheStartForAnEvenCountAndOnTheEndForAnOddOne) {
    for (Ease ease : {Ease::FLASH, Ease::IN_FLASH, Ease::OUT_FLASH, Ease::IN_OUT_FLASH}) {
        for (float count : {1.0f, 2.0f, 5.0f, 6.0f}) {
            SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease) << ", " << count << " flashes");
            EXPECT_EQ(EaseValue(ease, 0.0f, count), 0.0f);
            EXPECT_EQ(EaseValue(ease, 1.0f, count), static_cast<int>(count) % 2 == 1 ? 1.0f : 0.0f);
            // Just before the end the value must already be on the side where it finishes, or the
            // last frame would show a jump.
            EXPECT_EQ(EaseValue(ease, 0.9999f, count) > 0.5f, static_cast<int>(count) % 2 == 1) << "arrives, no jump";
        }
    }
    // A plain flash swings all the way every time.
    for (int leg = 1; leg <= 4; ++leg)
        EXPECT_NEAR(EaseValue(Ease::FLASH, leg / 4.0f, 4.0f), leg % 2 == 1 ? 1.0f : 0.0f, 1e-6f) << leg;
}

TEST(TweenEase, FlashStrengthFadesGrowsOrDoesBoth) {
    // Six flashes: the swings towards the end value peak at 1/6, 3/6 and 5/6.
    auto peaks = [](Ease ease) {
        return std::vector<float>{EaseValue(ease, 1.0f / 6.0f, 6.0f), EaseValue(ease, 0.5f, 6.0f),
                                  EaseValue(ease, 5.0f / 6.0f, 6.0f)};
    };
    const auto fading = peaks(Ease::IN_FLASH);
    const auto growing = peaks(Ease::OUT_FLASH);
    const auto both = peaks(Ease::IN_OUT_FLASH);
    // Order alone would also pass for a weak flash, so the strongest peak must come close to the
    // full swing too.
    EXPECT_GT(fading[0], 0.8f);
    EXPECT_GT(fading[0], fading[1]);
    EXPECT_GT(fading[1], fading[2]);
    EXPECT_LT(growing[0], growing[1]);
    EXPECT_LT(growing[1], growing[2]);
    EXPECT_GT(growing[2], 0.8f);
    EXPECT_LT(both[0], both[1]);
    EXPECT_GT(both[1], both[2]);
    EXPECT_NEAR(both[1], 1.0f, 1e-5f);
    // The plain flash as a control: at the same three moments, 1/6, 3/6 and 5/6, it reaches the
    // end value in full.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(EaseValue(Ease::FLASH, (2 * i + 1) / 6.0f, 6.0f), 1.0f, 1e-5f);
}

// A suite name of its own, since GoogleTest does not let TEST and TEST_F share one.
class TweenEaseInUse : public TweenTesting::TweenFixture {};

TEST_F(TweenEaseInUse, TweensEaseOutQuadUnlessToldOtherwise) {
    Transform& t = Place("mover");
    Tweens::Move(t, {4, 0, 0}, 0.4f);
    // Four 0.05 s steps are half of 0.4 s, and ease-out quad gives 1 - 0.5^2 = 0.75 there, so 3 of
    // 4 units. A linear default would give 2.
    Steps(4);
    EXPECT_TRUE(Near(t.Position(), {3, 0, 0}));
}

TEST_F(TweenEaseInUse, ALabelFlashesRedSixTimesAndEndsInItsOwnColour) {
    Tint& label = Create("label").AddComponent<Tint>();
    const glm::vec4 own(0.2f, 0.3f, 0.9f, 1.0f);
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    label.color = own;
    Tweens::Color(label, red, 0.6f).SetEase(Ease::FLASH, 6);
    // Six flashes in 0.6 s take 0.1 s each, two steps: red after two steps, its own colour after
    // four.
    Steps(2);
    EXPECT_TRUE(Near(label.color, red, 1e-4f));
    Steps(2);
    EXPECT_TRUE(Near(label.color, own, 1e-4f));
    Steps(8);
    // Compared exactly, because an even count eases to exactly 0 and must leave no trace of red.
    EXPECT_EQ(label.color, own);
}

}  // namespace
