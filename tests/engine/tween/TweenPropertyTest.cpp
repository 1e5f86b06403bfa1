/*
 * These tests run each kind of property tween on real transforms and a tintable component and
 * compare the result with known values. The first is a table in which every entry starts one tween
 * and knows how to tell that it has landed; one loop checks that it is under way, then finished
 * and in place. The others look at the path as well as the end: which coordinates a tween owns,
 * which way a rotation turns, and how far a shake swings. Expected values in between rest on 0.05
 * s steps, so changing a duration or step count means working them out again.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace Engine;
using TweenTesting::DegreesBetween;
using TweenTesting::Near;
using TweenTesting::SameRotation;
using TweenTesting::Tint;

class TweenProperty : public TweenTesting::TweenFixture {};

TEST_F(TweenProperty, EachKindLandsOnItsEndValue) {
    // Under a moved, turned and scaled parent, so that world and local values differ.
    Transform& parent = Place("parent", {10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    // Stands in for a property in the Number case; it must outlive the lambdas that hold a
    // reference to it.
    float number = 0.0f;
    struct Case {
        const char* name;
        std::function<Tween(Transform&, Tint&)> make;
        // Gets the world position from before the tween, for checks on what must not have changed,
        // and returns an AssertionResult so that a failure can say what it found.
        std::function<testing::AssertionResult(const Transform&, const Tint&, const glm::vec3& startWorld)> landed;
    };
    const std::vector<Case> cases = {
        {"Move",
         [](Transform& t, Tint&) {
             return Tweens::Move(t, {1, 2, 3}, 0.25f);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             return Near(t.Position(), {1, 2, 3});
         }},
        {"LocalMove",
         [](Transform& t, Tint&) {
             return Tweens::LocalMove(t, {1, 2, 3}, 0.25f);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             // A tolerance of 0 asks for the end value itself. The world-space Move above has to
             // pass through the parent's transform, so it is allowed some rounding.
             return Near(t.LocalPosition(), {1, 2, 3}, 0.0f);
         }},
        {"MoveY", [](Transform& t, Tint&) { return Tweens::MoveY(t, 7.0f, 0.25f); },
         [](const Transform& t, const Tint&, const glm::vec3& start) {
             // Only y may differ from the start, even though the parent is turned and world y is
             // not simply copied across.
             return Near(t.Position(), {start.x, 7.0f, start.z});
         }},
        {"Rotate",
         [](Transform& t, Tint&) {
             return Tweens::Rotate(t, {30, 45, 60}, 0.25f);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             // The looser tolerance is in degrees and covers the conversion from Euler angles to a
             // rotation and back.
             return Near(t.EulerAngles(), {30, 45, 60}, 1e-2f);
         }},
        {"Rotate beyond 360",
         [](Transform& t, Tint&) {
             return Tweens::Rotate(t, {10, 200, 30}, 0.25f, RotateMode::FAST_BEYOND_360);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             return Near(t.EulerAngles(), {10, 200, 30}, 1e-2f);
         }},
        {"LocalRotate",
         [](Transform& t, Tint&) {
             return Tweens::LocalRotate(t, {0, 120, 0}, 0.25f);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             return Near(t.LocalEulerAngles(), {0, 120, 0}, 1e-2f);
         }},
        {"LocalRotate beyond 360",
         [](Transform& t, Tint&) {
             return Tweens::LocalRotate(t, {0, 0, 450}, 0.25f, RotateMode::FAST_BEYOND_360);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             // 450 is one full turn plus 90, and a stored rotation does not keep full turns, so it
             // reads back as 90.
             return Near(t.LocalEulerAngles(), {0, 0, 90}, 1e-2f);
         }},
        {"Scale",
         [](Transform& t, Tint&) {
             return Tweens::Scale(t, {2, 3, 4}, 0.25f);
         },
         [](const Transform& t, const Tint&, const glm::vec3&) {
             return Near(t.LocalScale(), {2, 3, 4}, 0.0f);
         }},
        {"Scale uniform", [](Transform& t, Tint&) { return Tweens::Scale(t, 0.5f, 0.25f); },
         [](const Transform& t, const Tint&, const glm::vec3&) { return Near(t.LocalScale(), glm::vec3(0.5f), 0.0f); }},
        {"Color",
         [](Transform&, Tint& tint) {
             return Tweens::Color(tint, {1, 0, 0, 0.5f}, 0.25f);
         },
         [](const Transform&, const Tint& tint, const glm::vec3&) {
             return Near(tint.color, {1, 0, 0, 0.5f}, 0.0f);
         }},
        {"Number",
         [&number](Transform& t, Tint&) {
             // There is no property to read back, so the setter keeps the last value it was given;
             // the last call must pass exactly 9.
             return Tweens::Number(t, 3.0f, 9.0f, 0.25f, [&number](float v) { number = v; });
         },
         [&number](const Transform&, const Tint&, const glm::vec3&) {
             if (number == 9.0f) return testing::AssertionSuccess();
             return testing::AssertionFailure() << "last value " << number;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Place(c.name, {1, 0, 2}, &parent);
        // The starting rotation and colour differ from the end values, or the check that a tween
        // is still on its way would fail.
        t.SetLocalEulerAngles({5, 10, 15});
        Tint& tint = t.GetGameObject().AddComponent<Tint>();
        tint.color = {0, 1, 1, 1};
        const glm::vec3 startWorld = t.Position();
        const Tween tween = c.make(t, tint);
        // 0.25 s is five steps. Two leave the tween under way, and four more pass the end with one
        // step to spare.
        Steps(2);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_FALSE(c.landed(t, tint, startWorld)) << "still on its way";
        Steps(4);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_TRUE(c.landed(t, tint, startWorld));
    }
}

TEST_F(TweenProperty, MoveYLeavesTheOtherCoordinatesToWhoeverSetsThem) {
    Transform& t = Place("lift", {1, 0, 2});
    Tweens::MoveY(t, 5.0f, 0.4f).SetEase(Ease::LINEAR);
    Steps(4);
    EXPECT_TRUE(Near(t.Position(), {1, 2.5f, 2}));
    // Moved by other code halfway, y included. The tween goes on writing y from its own start and
    // end, reaching 5, and leaves the new x and z alone.
    t.SetPosition({-3, 0, 8});
    Steps(4);
    EXPECT_TRUE(Near(t.Position(), {-3, 5, 8}));
}

TEST_F(TweenProperty, FastBeyond360TurnsAllTheWayWhileFastTakesTheShortestWay) {
    Transform& beyond = Place("beyond");
    Transform& fast = Place("fast");
    Transform& shortWay = Place("short");
    // As a rotation, 360 degrees equals no turn at all, so only a tween that works on the angles
    // themselves can make the full circle.
    Tweens::Rotate(beyond, {0, 0, 360}, 0.4f, RotateMode::FAST_BEYOND_360).SetEase(Ease::LINEAR);
    Tweens::Rotate(fast, {0, 0, 360}, 0.4f).SetEase(Ease::LINEAR);
    Tweens::Rotate(shortWay, {0, 0, 270}, 0.4f).SetEase(Ease::LINEAR);
    // Eight steps fill 0.4 s: 360 / 8 = 45 degrees a step for the full turn, and -90 / 8 = -11.25
    // for the short way.
    for (int step = 1; step <= 8; ++step) {
        Steps(1);
        SCOPED_TRACE(step);
        // Orientations are compared, not Euler angles, which may read back in another form once
        // past half a turn.
        EXPECT_LT(DegreesBetween(beyond.Rotation(), Transform::FromEuler({0, 0, 45.0f * step})), 1e-2f);
        EXPECT_TRUE(SameRotation(fast.Rotation(), glm::quat(1, 0, 0, 0))) << "360 is where it started";
        EXPECT_LT(DegreesBetween(shortWay.Rotation(), Transform::FromEuler({0, 0, -11.25f * step})), 1e-2f)
            << "270 is reached by turning -90";
    }
}

TEST_F(TweenProperty, ShakeRotationSwingsWithinItsStrengthAndEndsOnTheStartRotation) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        // The widest angle allowed from the start rotation. A single strength of 20 acts on three
        // axes, so the bound is 20 * sqrt(3), about 34.64 degrees.
        float maxDegrees;
        bool zOnly;
        // With a linear ease and 0.05 s frames, even frames land on the swings' ends.
        std::vector<float> swingDegrees;
    };
    const std::vector<Case> cases = {
        {"float strength",
         [](Transform& t) { return Tweens::ShakeRotation(t, 0.5f, 20.0f); },
         20.0f * 1.7321f,
         false,
         {}},
        {"z only, fading",
         [](Transform& t) {
             // The 0.5 s hold five swings of two steps each. Fading takes a fifth of 20 off each
             // time, giving 16, 12, 8 and 4, and the fifth swing ends at 0.
             return Tweens::ShakeRotation(t, 0.5f, {0, 0, 20}).SetEase(Ease::LINEAR);
         },
         20.0f,
         true,
         {16, 12, 8, 4}},
        {"z only, steady",
         [](Transform& t) {
             // With fading off, the swings keep the full 20 degrees, and the last one still
             // returns to the start.
             return Tweens::ShakeRotation(t, 0.5f, {0, 0, 20}, 10, 0.0f, false).SetEase(Ease::LINEAR);
         },
         20.0f,
         true,
         {20, 20, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Place(c.name);
        // A start away from zero shows that the shake is added to the rotation it finds and does
        // not replace it.
        t.SetLocalEulerAngles({10, 20, 30});
        const glm::quat start = t.LocalRotation();
        const Tween shake = c.make(t);
        float widest = 0.0f;
        std::vector<float> atSwingEnds;
        for (int step = 1; step <= 10; ++step) {
            Steps(1);
            const float degrees = DegreesBetween(t.LocalRotation(), start);
            widest = std::max(widest, degrees);
            // Step 10 is left out because the shake is back at its start there; the four entries
            // match the filled swing tables.
            if (step % 2 == 0 && step < 10) atSwingEnds.push_back(degrees);
            if (c.zOnly) {
                // Undoing the start rotation leaves the shake's own offset, which must be a pure z
                // turn; the raw angles would mix in {10, 20, 30}.
                const glm::vec3 offset = Transform::ToEuler(glm::inverse(start) * t.LocalRotation());
                EXPECT_TRUE(Near(glm::vec2(offset.x, offset.y), glm::vec2(0.0f), 1e-2f)) << "step " << step;
            }
        }
        EXPECT_FALSE(shake.IsActive());
        EXPECT_TRUE(SameRotation(t.LocalRotation(), start));
        // Without a lower bound, a shake that never moved would pass the other checks of the first
        // case.
        EXPECT_GT(widest, 3.0f);
        EXPECT_LE(widest, c.maxDegrees + 1e-2f);
        // An empty table skips this loop, so the float-strength case is held only to its bounds
        // and its end.
        for (std::size_t i = 0; i < c.swingDegrees.size(); ++i)
            EXPECT_NEAR(atSwingEnds[i], c.swingDegrees[i], 1e-2f) << "swing " << i + 1;
    }
}

}  // namespace
