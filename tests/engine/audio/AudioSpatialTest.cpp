/*
 * Measures how loud a 3D source is on each side for a given distance, direction and blend. The
 * sources play a constant signal, so the rendered samples are the gains themselves and can be
 * compared with the rolloff and panning formulas. A source is moved, rendered until its gains have
 * settled, and then read from a single frame. One listener at the origin serves all the tests, and
 * one test removes it to check the fallback.
 */
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using AudioTesting::AudioFixture;
using AudioTesting::kRampFrames;
using AudioTesting::kRate;
using Engine::AudioRolloffMode;
using Engine::AudioSource;

// Equal power panning puts the centre at 45 degrees, where both sides get 0.7071 and their squares
// still add up to 1.
constexpr float kHalfPower = std::numbers::sqrt2_v<float> / 2.0f;  // each side of a centred source

class AudioSpatialTest : public AudioFixture {
protected:
    // The base fixture is constructed before this member, so Create can already be used here. The
    // reference dangles once a test destroys the listener's object.
    Engine::AudioListener& ears = Create("ears").AddComponent<Engine::AudioListener>();

    // A looping 3D source of full-scale DC, so its output is its gains.
    AudioSource& Placed(glm::vec3 position) {
        auto& source = Source(AudioTesting::Constant(1.0f, 64), true, position);
        source.spatialBlend = 1.0f;
        source.Play();
        return source;
    }
    // Left and right once any ramp toward `position` has settled.
    std::pair<float, float> Levels(AudioSource& source, glm::vec3 position) {
        // No frame is stepped between the move and the render, so the mixer has to pick the new
        // position up from the transform itself. One frame is enough to read, as the signal is
        // constant.
        source.GetTransform().SetPosition(position);
        Render(3 * kRampFrames);
        const auto out = Render(1);
        return {out.Left(0), out.Right(0)};
    }
};

TEST_F(AudioSpatialTest, GetsQuieterWithDistanceByItsRolloff) {
    struct Case {
        AudioRolloffMode mode;
        float minDistance, maxDistance, distance;
        float gain;
    };
    // The logarithmic gain is minDistance / distance, as in 2 / 8 = 0.25, with the distance held
    // between the two limits: at 400 it stays at 1 / 100 instead of 0.0025. The linear gain falls
    // from 1 to 0 between the limits, so at 6 in 1..11 it is 1 - 5 / 10 = 0.5.
    const Case cases[] = {
        {AudioRolloffMode::LOGARITHMIC, 1, 100, 0.5f, 1.0f},  // inside minDistance: full
        {AudioRolloffMode::LOGARITHMIC, 1, 100, 1, 1.0f},    {AudioRolloffMode::LOGARITHMIC, 1, 100, 2, 0.5f},
        {AudioRolloffMode::LOGARITHMIC, 1, 100, 4, 0.25f},   {AudioRolloffMode::LOGARITHMIC, 2, 100, 8, 0.25f},
        {AudioRolloffMode::LOGARITHMIC, 1, 100, 400, 0.01f},  // held from maxDistance on
        {AudioRolloffMode::LINEAR, 1, 11, 6, 0.5f},          {AudioRolloffMode::LINEAR, 1, 11, 11, 0.0f},
        {AudioRolloffMode::LINEAR, 1, 11, 30, 0.0f},
    };
    // The source stays straight ahead of the listener, which keeps the panning centred and leaves
    // distance as the only thing that changes.
    auto& source = Placed({0, 0, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == AudioRolloffMode::LINEAR ? "linear" : "logarithmic") << " "
                                        << c.minDistance << ".." << c.maxDistance << " at " << c.distance);
        source.rolloffMode = c.mode;
        source.minDistance = c.minDistance;
        source.maxDistance = c.maxDistance;
        const auto [left, right] = Levels(source, {0, 0, c.distance});
        EXPECT_NEAR(left, c.gain * kHalfPower, 1e-5f);
        EXPECT_NEAR(right, c.gain * kHalfPower, 1e-5f);
    }
}

TEST_F(AudioSpatialTest, PansWithEqualPowerRelativeToTheListenersPose) {
    struct Case {
        const char* what;
        glm::vec3 earPosition;
        float earYaw;  // degrees; 90 turns the listener to face +X, its right then being -Z
        glm::vec3 sourcePosition;
        float side;  // -1 hard left, 1 hard right
    };
    // The side is the sideways part of the direction in the listener's own axes: {3, 0, 4} gives 3
    // / 5 = 0.6. Height and front or back do not change it. All the points are 5 units from the
    // listener, including the moved one.
    const Case cases[] = {
        {"right", {}, 0, {5, 0, 0}, 1.0f},
        {"left", {}, 0, {-5, 0, 0}, -1.0f},
        {"ahead", {}, 0, {0, 0, 5}, 0.0f},
        {"behind", {}, 0, {0, 0, -5}, 0.0f},
        {"above", {}, 0, {0, 5, 0}, 0.0f},
        {"ahead and to the right", {}, 0, {3, 0, 4}, 0.6f},
        {"turned: once right is now ahead", {}, 90, {5, 0, 0}, 0.0f},
        {"turned: once behind is now right", {}, 90, {0, 0, -5}, 1.0f},
        {"moved: the same point is now left", {10, 0, 0}, 0, {5, 0, 0}, -1.0f},
    };
    auto& source = Placed({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ears.GetTransform().SetPosition(c.earPosition);
        ears.GetTransform().SetEulerAngles({0, c.earYaw, 0});
        const auto [left, right] = Levels(source, c.sourcePosition);
        // Maps the side from -1..1 onto 0..90 degrees. At 0.6 the angle is 72 degrees, so left is
        // 0.309 / 5 = 0.062 and right is 0.951 / 5 = 0.190.
        const float angle = (c.side + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        // Distance 5 with minDistance 1: a fifth of full.
        EXPECT_NEAR(left, std::cos(angle) / 5.0f, 1e-5f);
        EXPECT_NEAR(right, std::sin(angle) / 5.0f, 1e-5f);
    }
}

TEST_F(AudioSpatialTest, SpatialBlendMixesTheFlatAndPlacedSound) {
    auto& source = Placed({});
    struct Case {
        float blend;
        float left, right;
    };
    // Hard right at distance 5: placed is (0, 0.2), flat is (1, 1).
    for (const Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 0.6f}, Case{1.0f, 0.0f, 0.2f}}) {
        SCOPED_TRACE(c.blend);
        // The blend interpolates the two gains on each side: at 0.5 the right side is 0.5 * 1 +
        // 0.5 * 0.2 = 0.6.
        source.spatialBlend = c.blend;
        const auto [left, right] = Levels(source, {5, 0, 0});
        EXPECT_NEAR(left, c.left, 1e-5f);
        EXPECT_NEAR(right, c.right, 1e-5f);
    }
}

TEST_F(AudioSpatialTest, StereoClipIsHeardAsOnePointInSpace) {
    // A single looped frame gives a constant signal with sound in the left channel only. Were the
    // channels kept apart, the right side would be silent instead of matching the left at 0.354.
    auto& stereo = Source(Engine::AudioClip::Create("left only", std::vector<float>{1.0f, 0.0f}, 2, kRate), true);
    stereo.spatialBlend = 1.0f;
    stereo.Play();
    const auto [left, right] = Levels(stereo, {0, 0, 1});
    EXPECT_NEAR(left, 0.5f * kHalfPower, 1e-5f) << "the two channels are averaged, then panned";
    EXPECT_NEAR(right, 0.5f * kHalfPower, 1e-5f);
}

TEST_F(AudioSpatialTest, WithoutAListenerTheWorldOriginListens) {
    // The listener goes away only when the frame is stepped, and `ears` must not be used after
    // that.
    scene->Destroy(ears.GetGameObject());
    StepFrames(1);
    EXPECT_EQ(Mix().Listener(), nullptr);
    auto& source = Placed({});
    // Seen from the origin the source is hard right at distance 2, so the left side is silent and
    // the right gets 1 / 2.
    const auto [left, right] = Levels(source, {2, 0, 0});
    EXPECT_NEAR(left, 0.0f, 1e-5f);
    EXPECT_NEAR(right, 0.5f, 1e-5f);
}

}  // namespace
