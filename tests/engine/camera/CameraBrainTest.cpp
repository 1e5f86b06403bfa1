/*
 * Drives a camera brain through changes of the live virtual camera and checks which one it
 * follows, how it blends and what reaches the real camera. Tests add virtual cameras, change their
 * priority or remove them, and then step frames, since the brain acts on a change only when a
 * frame runs. The results are read from the brain's current pose, from the real camera's transform
 * and from a log of activation events. The blend settings are normally set before the priority
 * change they should apply to, because the choice of cut or blend is made when the brain sees the
 * change. Frame times are passed explicitly wherever the progress of a blend is measured.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "tests/engine/camera/CameraTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using CameraTesting::AngleBetween;
using CameraTesting::Near;
using Engine::CameraBlendDefinition;
using Engine::CameraBlendTable;
using Engine::CameraBrain;
using Engine::EnCameraBlendStyle;
using Engine::Ref;
using Engine::VirtualCamera;

constexpr EnCameraBlendStyle CUT = EnCameraBlendStyle::CUT;
constexpr EnCameraBlendStyle EASE = EnCameraBlendStyle::EASE_IN_OUT;
constexpr EnCameraBlendStyle LINEAR = EnCameraBlendStyle::LINEAR;
const std::string ANY(CameraBlendTable::ANY_CAMERA);

class CameraBrainTest : public TestSupport::SceneFixture {
protected:
    // The brain sits on the same object as the real camera it moves. The listener records names
    // rather than the refs, so that the log stays readable after a camera has been destroyed.
    CameraBrainTest() {
        auto& go = Create("Main Camera");
        camera = &go.AddComponent<Engine::Camera>();
        brain = &go.AddComponent<CameraBrain>();
        brain->onCameraActivated.Add([this](Ref<VirtualCamera> in, Ref<VirtualCamera> out) {
            changes.push_back({NameOf(in), NameOf(out)});
        });
    }

    // A new camera is enabled at priority 0, which makes it the most recent one in a tie. Tests
    // that need another order set the priority before the next StepFrames, so the brain never sees
    // the state in between.
    VirtualCamera& AddVirtual(const std::string& name, const glm::vec3& position, float fov = 60.0f,
                              const glm::vec3& euler = {0, 0, 0}) {
        auto& go = Create(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        auto& cam = go.AddComponent<VirtualCamera>();
        cam.fieldOfView = fov;
        return cam;
    }

    // An empty Ref gives "-", both when there was no camera and when the camera has been destroyed
    // since.
    static std::string NameOf(const Ref<VirtualCamera>& cam) { return cam ? cam->GetGameObject().Name() : "-"; }
    std::string Live() const { return NameOf(brain->ActiveVirtualCamera()); }
    // The pose the brain has worked out, as opposed to the transform of the real camera, which the
    // tests check separately.
    const glm::vec3& Position() const { return brain->CurrentPose().position; }

    Engine::Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    std::vector<std::pair<std::string, std::string>> changes;  // (incoming, outgoing)
};

TEST_F(CameraBrainTest, LiveCameraIsTheHighestPriorityAndTheMostRecentOnATie) {
    brain->SetDefaultBlend({.style = CUT});
    auto& a = AddVirtual("A", {0, 0, 0});
    auto& b = AddVirtual("B", {1, 0, 0});

    // A camera in another scene must not compete with this scene's cameras.
    Engine::Scene other;
    other.CreateObject("Elsewhere").AddComponent<VirtualCamera>().SetPriority(100);

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* live;
    };
    // The steps build on each other and their order matters. Setting a priority to the value it
    // already has must not make a camera the most recent, while disabling and enabling it does. In
    // the last step B wins at priority -1, because it is the only camera left.
    const Step steps[] = {
        {"both 0, B enabled last", [] {}, "B"},
        {"A raised", [&] { a.SetPriority(1); }, "A"},
        {"B raised to the tie", [&] { b.SetPriority(1); }, "B"},
        {"A set to its own value again", [&] { a.SetPriority(1); }, "B"},
        {"A disabled and enabled again",
         [&] {
             a.SetEnabled(false);
             a.SetEnabled(true);
         },
         "A"},
        {"B above", [&] { b.SetPriority(2); }, "B"},
        {"B below", [&] { b.SetPriority(-1); }, "A"},
        {"A's object deactivated", [&] { a.GetGameObject().SetActive(false); }, "B"},
    };
    for (const auto& step : steps) {
        step.act();
        StepFrames(1);
        EXPECT_EQ(Live(), step.live) << step.what;
        // With cuts the brain must take over the pose of the new live camera in the very frame it
        // changes.
        EXPECT_EQ(Position(), brain->ActiveVirtualCamera()->Pose().position) << step.what;
    }
}

TEST_F(CameraBrainTest, CutSwitchesAtOnce) {
    // The three seconds must be ignored, since a cut has no duration whatever its time says.
    brain->SetDefaultBlend({.style = CUT, .time = 3.0f});
    auto& a = AddVirtual("A", {0, 0, 0}, 40.0f);
    a.SetPriority(1);
    StepFrames(1);
    auto& b = AddVirtual("B", {5, 2, -1}, 70.0f, {10, 45, 0});
    b.SetPriority(2);
    StepFrames(1);

    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), b.Pose());
    EXPECT_EQ(camera->GetTransform().Position(), b.Pose().position);
    // The rotation is allowed a hundredth of a degree of rounding, while position and field of
    // view must arrive unchanged.
    EXPECT_LT(AngleBetween(camera->GetTransform().Rotation(), b.Pose().rotation), 1e-2f);
    EXPECT_EQ(camera->fieldOfView, 70.0f);
    // The first camera has nothing to replace, so its outgoing side is empty.
    const std::vector<std::pair<std::string, std::string>> expected = {{"A", "-"}, {"B", "A"}};
    EXPECT_EQ(changes, expected);
}

// The blend must end exactly on the frame where its time is used up: not a
// frame early, and not a frame late when the float frame times add up to a
// hair less than the blend time (0.1f * 3 < 0.3f), nor after many frames.
TEST_F(CameraBrainTest, TimedBlendLandsExactlyOnItsLastFrame) {
    struct Case {
        EnCameraBlendStyle style;
        float time;
        float dt;
        int lastFrame;
        float xAtFrame2;  // A at x 0, B at x 10
    };
    // The blend already advances in the frame that sees the change, so frame 2 stands at 2 * dt /
    // time. The ease is 3t^2 - 2t^3: with t = 0.2 it gives 0.12 - 0.016 = 0.104, and with t = 2/3
    // it gives 0.7407.
    const Case cases[] = {
        {EASE, 0.5f, 0.05f, 10, 10.0f * 0.104f},
        {LINEAR, 0.5f, 0.05f, 10, 2.0f},
        {EASE, 0.3f, 0.1f, 3, 10.0f * 0.740740741f},
        {LINEAR, 1.0f, 1.0f / 60.0f, 60, 10.0f / 30.0f},
        // Summed in float, these frame times fall 1e-4 s short of the end.
        {LINEAR, 20.0f, 1.0f / 60.0f, 1200, 10.0f / 600.0f},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << round);
        // The counter goes up here, so the priorities below use the new value: the first case gets
        // 10 and 11, the second 20 and 21. Cameras from earlier cases stay in the scene, and this
        // is what keeps them outranked.
        const std::string suffix = std::to_string(round++);
        // A cut makes A live at once. With the blend of the previous case still set, A would be
        // approached slowly from that case's B.
        brain->SetDefaultBlend({.style = CUT});
        auto& a = AddVirtual("A" + suffix, {0, 0, 0}, 40.0f);
        a.SetPriority(10 * round);
        StepFrames(1, c.dt);
        ASSERT_EQ(brain->CurrentPose(), a.Pose());

        // Set after A has settled and before B outranks it, so that it applies to the change from
        // A to B only.
        brain->SetDefaultBlend({.style = c.style, .time = c.time});
        auto& b = AddVirtual("B" + suffix, {10, 0, 0}, 60.0f, {0, 90, 0});
        b.SetPriority(10 * round + 1);
        float lastX = 0.0f;
        for (int frame = 1; frame <= c.lastFrame; ++frame) {
            StepFrames(1, c.dt);
            const float x = Position().x;
            if (frame == 2) {
                EXPECT_NEAR(x, c.xAtFrame2, 1e-3f);
            }
            if (frame < c.lastFrame) {
                ASSERT_TRUE(brain->IsBlending()) << "frame " << frame;
                // The position must move every frame, the first included, and may not reach B
                // before the last one.
                EXPECT_GT(x, lastX) << "frame " << frame;
                EXPECT_LT(x, 10.0f) << "frame " << frame;
            }
            // Only cases with an even frame count have a frame exactly halfway. Both styles weigh
            // 0.5 there, so x is 5, the field of view is (40 + 60) / 2 = 50 and the turn is half
            // of 90 degrees.
            if (2 * frame == c.lastFrame) {
                EXPECT_TRUE(Near(Position(), {5, 0, 0}));
                EXPECT_NEAR(brain->CurrentPose().fieldOfView, 50.0f, 1e-3f);
                EXPECT_NEAR(AngleBetween(brain->CurrentPose().rotation, a.Pose().rotation), 45.0f, 1e-2f);
            }
            lastX = x;
        }
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(brain->CurrentPose(), b.Pose());
        EXPECT_EQ(camera->GetTransform().Position(), b.Pose().position);
        EXPECT_EQ(camera->fieldOfView, 60.0f);
        // One frame more checks that a finished blend stays on the camera and does not overshoot
        // or start again.
        StepFrames(1, c.dt);
        EXPECT_EQ(brain->CurrentPose(), b.Pose());
    }
}

TEST_F(CameraBrainTest, RaisedDuringABlendBlendsOnFromTheCurrentPose) {
    brain->SetDefaultBlend({.style = EASE, .time = 1.0f});
    auto& a = AddVirtual("A", {0, 0, 0}, 40.0f);
    a.SetPriority(1);
    StepFrames(1, 0.05f);
    auto& b = AddVirtual("B", {10, 0, 0}, 60.0f, {0, 90, 0});
    b.SetPriority(2);
    // Six frames are 0.3 of the blend, where the ease gives 0.216, so the pose is near x = 2.16
    // and clearly between A and B when C takes over.
    StepFrames(6, 0.05f);
    const Engine::CameraPose before = brain->CurrentPose();
    ASSERT_TRUE(brain->IsBlending());
    ASSERT_GT(before.position.x, 1.0f);

    auto& c = AddVirtual("C", {0, 10, 0}, 80.0f, {-60, 0, 0});
    c.SetPriority(3);
    StepFrames(1, 0.05f);
    // One frame into an eased one-second blend moves well under one per cent of the way.
    const Engine::CameraPose after = brain->CurrentPose();
    // The new blend has to start from the pose as it stood. At t = 0.05 the ease is 0.00725, which
    // moves about 0.07 of the 10.2 units to C. If the old blend kept running underneath, x alone
    // would move by more than 0.6 in this frame.
    EXPECT_LT(glm::distance(after.position, before.position), 0.1f);
    EXPECT_LT(std::abs(after.fieldOfView - before.fieldOfView), 0.5f);
    EXPECT_LT(AngleBetween(after.rotation, before.rotation), 1.0f);
    EXPECT_EQ(Live(), "C");
    EXPECT_EQ(changes.back(), std::make_pair(std::string("C"), std::string("B")));

    float lastDistance = glm::distance(after.position, c.Pose().position);
    // A blend of one second takes 20 frames of 0.05 s. One was stepped above, this loop covers
    // frames 2 to 19, and the step after it must be the one that lands on C.
    for (int frame = 2; frame < 20; ++frame) {
        StepFrames(1, 0.05f);
        const float distance = glm::distance(Position(), c.Pose().position);
        EXPECT_LT(distance, lastDistance) << "frame " << frame;
        lastDistance = distance;
    }
    ASSERT_TRUE(brain->IsBlending());
    StepFrames(1, 0.05f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), c.Pose());
}

TEST_F(CameraBrainTest, BlendDefinitionDurationAndWeight) {
    struct Case {
        CameraBlendDefinition blend;
        float duration;
        float weightAtQuarter;
    };
    // Weight depends on the style and the progress alone, so a negative or NaN time turns the
    // duration into 0 but leaves the weight as it was. The ease at a quarter is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625.
    const Case cases[] = {
        {{.style = CUT, .time = 2.0f}, 0.0f, 1.0f},
        {{.style = EASE, .time = 0.5f}, 0.5f, 0.15625f},
        {{.style = LINEAR, .time = 0.5f}, 0.5f, 0.25f},
        {{.style = EASE, .time = -1.0f}, 0.0f, 0.15625f},
        {{.style = LINEAR, .time = std::nanf("")}, 0.0f, 0.25f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.blend.Duration(), c.duration);
        EXPECT_FLOAT_EQ(c.blend.Weight(0.25f), c.weightAtQuarter);
        EXPECT_EQ(c.blend.Weight(1.0f), 1.0f);
        // Progress beyond the end is held at 1, so a frame that oversteps the blend cannot
        // overshoot the target.
        EXPECT_EQ(c.blend.Weight(2.0f), 1.0f);
    }
    EXPECT_EQ(CameraBlendDefinition{}.style, EASE);
    EXPECT_EQ(CameraBlendDefinition{}.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(CameraBlendDefinition{}.Weight(0.5f), 0.5f);
}

TEST_F(CameraBrainTest, BlendTableTakesTheMostSpecificEntry) {
    auto timed = [](float t) { return CameraBlendDefinition{.style = LINEAR, .time = t}; };
    // Each entry has its own time, which shows the test which entry was chosen. The less specific
    // ones come first, so picking simply the first match would return 2 for A to B instead of 1.
    CameraBlendTable table{.entries = {
                               {ANY, "B", timed(2)},
                               {"A", ANY, timed(3)},
                               {"A", "B", timed(1)},
                               {"C", "D", timed(5)},
                               {"C", "D", timed(6)},
                               {"E", ANY, timed(7)},
                               {"", "F", timed(8)},
                           }};
    struct Case {
        const char* from;
        const char* to;
        std::optional<float> time;
    };
    // The full pair wins over a half-open entry. Of two half-open matches the one naming the
    // incoming camera wins, so E to F gives 8 and not 7. For the duplicate C to D entries the
    // first one counts, and a change without a match finds nothing.
    const Case withoutCatchAll[] = {
        {"A", "B", 1}, {"X", "B", 2}, {"A", "X", 3}, {"C", "D", 5}, {"E", "F", 8}, {"B", "A", std::nullopt},
    };
    for (const auto& c : withoutCatchAll) {
        const CameraBlendDefinition* found = table.Find(c.from, c.to);
        // This has to be an ASSERT: it ties a found entry to an expected time, which the
        // dereference below relies on.
        ASSERT_EQ(found != nullptr, c.time.has_value()) << c.from << " -> " << c.to;
        if (found) {
            EXPECT_EQ(found->time, *c.time) << c.from << " -> " << c.to;
        }
    }
    // A catch-all serves only the changes that nothing else matches. B to A had no entry before
    // and now gets 4, while the more specific entries keep winning even though it was added last.
    table.entries.push_back({"", ANY, timed(4)});
    EXPECT_EQ(table.Find("B", "A")->time, 4.0f);
    EXPECT_EQ(table.Find("A", "B")->time, 1.0f);
    EXPECT_EQ(table.Find("E", "G")->time, 7.0f);
}

TEST_F(CameraBrainTest, CustomTableOverridesTheDefaultForMatchingChanges) {
    brain->SetDefaultBlend({.style = EASE, .time = 2.0f});
    EXPECT_EQ(brain->CustomBlends(), nullptr);
    brain->SetCustomBlends({.entries = {{"A", "B", {.style = CUT}}, {ANY, "C", {.style = LINEAR, .time = 0.5f}}}});
    ASSERT_NE(brain->CustomBlends(), nullptr);
    // Setting a table leaves the default blend as it was; it is still needed for changes the table
    // does not cover.
    EXPECT_EQ(brain->DefaultBlend().Duration(), 2.0f);

    auto& a = AddVirtual("A", {0, 0, 0});
    auto& b = AddVirtual("B", {10, 0, 0});
    auto& c = AddVirtual("C", {10, 10, 0});
    a.SetPriority(1);
    StepFrames(1, 0.05f);

    b.SetPriority(2);  // the pair entry: a cut
    StepFrames(1, 0.05f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), b.Pose());

    c.SetPriority(3);  // the wildcard entry: linear, half a second
    // Half a second is 10 frames of 0.05 s, so after 5 of them a linear blend is halfway from B to
    // C, at y = 5.
    StepFrames(5, 0.05f);
    EXPECT_TRUE(Near(Position(), {10, 5, 0}));
    StepFrames(5, 0.05f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), c.Pose());

    a.SetPriority(4);  // no entry from C to A: the default two-second ease
    // Twenty frames are one of the two seconds, and the ease is exactly 0.5 there: halfway from C
    // at {10, 10, 0} to A at the origin.
    StepFrames(20, 0.05f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(Near(Position(), {5, 5, 0}));

    brain->ClearCustomBlends();
    EXPECT_EQ(brain->CustomBlends(), nullptr);
    b.SetPriority(5);  // A to B is the default again
    // With the table still in place, A to B would be a cut and no blend would be running after
    // this frame.
    StepFrames(1, 0.05f);
    EXPECT_TRUE(brain->IsBlending());
}

enum class Loss { DESTROY_OBJECT, DESTROY_COMPONENT, DISABLE, DEACTIVATE };

// The names are indexed by the enum's value, so both lists must keep the same order and length.
// GoogleTest allows only letters, digits and underscores in such names, and they must be unique.
std::string LossName(const testing::TestParamInfo<Loss>& loss) {
    const char* names[] = {"DestroyObject", "DestroyComponent", "Disable", "Deactivate"};
    return names[static_cast<int>(loss.param)];
}

class CameraBrainLossTest : public CameraBrainTest, public testing::WithParamInterface<Loss> {};

// The table entry from "A" applies even when A is gone by the time the change
// is seen: the brain remembers the name of the camera it followed.
TEST_P(CameraBrainLossTest, LosingTheLiveCameraHandsOverToTheNext) {
    // The default is a long ease on purpose. If the entry for A were not found, the brain would
    // still be blending after the two frames below.
    brain->SetDefaultBlend({.style = EASE, .time = 2.0f});
    brain->SetCustomBlends({.entries = {{"A", ANY, {.style = CUT}}}});
    auto& a = AddVirtual("A", {0, 0, 0});
    auto& b = AddVirtual("B", {3, 0, 0});
    a.SetPriority(1);
    StepFrames(1);
    ASSERT_EQ(Live(), "A");

    switch (GetParam()) {
        case Loss::DESTROY_OBJECT:
            scene->Destroy(a.GetGameObject());
            break;
        case Loss::DESTROY_COMPONENT:
            scene->Destroy(a);
            break;
        case Loss::DISABLE:
            a.SetEnabled(false);
            break;
        case Loss::DEACTIVATE:
            a.GetGameObject().SetActive(false);
            break;
    }
    // A destroyed camera is still live until the end of the frame its destruction was asked in.
    StepFrames(2);
    EXPECT_EQ(Live(), "B");
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), b.Pose());
    const bool destroyed = GetParam() == Loss::DESTROY_OBJECT || GetParam() == Loss::DESTROY_COMPONENT;
    // The event carries a Ref, and that is empty once the camera has been destroyed. A camera that
    // was only disabled or deactivated still exists and can be named.
    EXPECT_EQ(changes.back(), std::make_pair(std::string("B"), std::string(destroyed ? "-" : "A")));
}

INSTANTIATE_TEST_SUITE_P(Ways, CameraBrainLossTest,
                         testing::Values(Loss::DESTROY_OBJECT, Loss::DESTROY_COMPONENT, Loss::DISABLE,
                                         Loss::DEACTIVATE),
                         LossName);

TEST_F(CameraBrainTest, WithNoLiveCameraTheMainCameraIsLeftAlone) {
    brain->SetDefaultBlend({.style = EASE, .time = 1.0f});
    auto& a = AddVirtual("A", {0, 0, 0});
    a.SetPriority(1);
    StepFrames(1);
    auto& b = AddVirtual("B", {10, 0, 0});
    b.SetPriority(2);
    StepFrames(5);
    ASSERT_TRUE(brain->IsBlending());

    // Both ends of the running blend go away together, so there is neither a camera to finish on
    // nor another one to take over.
    scene->Destroy(a.GetGameObject());
    scene->Destroy(b.GetGameObject());
    StepFrames(1);
    // Taken after the frame in which the cameras disappear. From here on the brain must not write
    // to the real camera, or the position would drift during the next three frames.
    const glm::vec3 frozen = camera->GetTransform().Position();
    StepFrames(3);
    EXPECT_EQ(Live(), "-");
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(camera->GetTransform().Position(), frozen);
    EXPECT_EQ(changes.back(), std::make_pair(std::string("-"), std::string("-")));

    // Moved by hand meanwhile; the next camera is taken at once, there being no virtual pose to blend from.
    camera->GetTransform().SetPosition({0, 0, -4});
    StepFrames(1);
    // With no live camera the brain reports the real camera's own pose, so a move by hand shows up
    // in CurrentPose.
    EXPECT_TRUE(Near(Position(), {0, 0, -4}));
    auto& c = AddVirtual("C", {0, 5, 0});
    StepFrames(1);
    // The default is still a one-second ease, so only the lack of an outgoing camera makes this
    // change immediate.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->CurrentPose(), c.Pose());
}

TEST_F(CameraBrainTest, BlendsRunInGameTime) {
    brain->SetDefaultBlend({.style = LINEAR, .time = 0.5f});
    auto& a = AddVirtual("A", {0, 0, 0});
    a.SetPriority(1);
    StepFrames(1, 0.05f);
    auto& b = AddVirtual("B", {10, 0, 0});
    b.SetPriority(2);
    // Ten frames cover the half second, so the linear blend moves one unit per frame and stands at
    // x = 2 after two.
    StepFrames(2, 0.05f);
    ASSERT_TRUE(Near(Position(), {2, 0, 0}));

    // At time scale 0 the blend must hold its place, neither advancing nor ending. At 0.5 two
    // frames count as 0.05 s of game time, one tenth of the blend, which brings x from 2 to 3.
    scene->SetTimeScale(0.0f);
    StepFrames(10, 0.05f);
    EXPECT_TRUE(Near(Position(), {2, 0, 0}));
    scene->SetTimeScale(0.5f);
    StepFrames(2, 0.05f);
    EXPECT_TRUE(Near(Position(), {3, 0, 0}));
    EXPECT_TRUE(brain->IsBlending());
}

TEST_F(CameraBrainTest, FollowsTheLiveCameraAndItsTargetEveryFrame) {
    brain->SetDefaultBlend({.style = CUT});
    auto& a = AddVirtual("A", {0, 0, 0});
    auto& rocket = Create("Rocket").GetTransform();
    rocket.SetPosition({0, 0, 10});
    a.lookAt = rocket;
    StepFrames(1);

    // Camera and target both move before the same frame, and the brain must use both new
    // positions. From {0, 2, 0} to {0, 12, 10} the direction is {0, 10, 10}, while a target
    // position one frame old would give {0, -2, 10}.
    a.GetTransform().SetPosition({0, 2, 0});
    rocket.SetPosition({0, 12, 10});
    StepFrames(1);
    EXPECT_TRUE(Near(camera->GetTransform().Position(), {0, 2, 0}));
    EXPECT_TRUE(Near(camera->GetTransform().Forward(), glm::normalize(glm::vec3(0, 10, 10))));
}

}  // namespace
