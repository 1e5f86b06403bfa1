/*
 * Checks the pose a virtual camera reports: its transform's world pose and its own field of view,
 * or a rotation towards a target when it has one. Each call to Pose must follow the target's
 * present position, as the tests move the target between calls. Without a usable target the pose
 * falls back to the transform's rotation. The look rotation underneath is also tested alone.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/engine/camera/CameraTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using CameraTesting::AngleBetween;
using CameraTesting::Near;
using Engine::VirtualCamera;

class VirtualCameraTest : public TestSupport::SceneFixture {};

TEST_F(VirtualCameraTest, PoseIsTheTransformsWorldPoseAndFieldOfView) {
    auto& go = Create("Cam");
    go.GetTransform().SetPosition({1, 2, 3});
    go.GetTransform().SetEulerAngles({10, 20, 0});
    auto& cam = go.AddComponent<VirtualCamera>();
    cam.fieldOfView = 35.0f;
    const Engine::CameraPose pose = cam.Pose();
    EXPECT_TRUE(Near(pose.position, {1, 2, 3}));
    EXPECT_LT(AngleBetween(pose.rotation, go.GetTransform().Rotation()), 1e-2f);
    EXPECT_EQ(pose.fieldOfView, 35.0f);
}

// Facing the target must keep the horizon level (world up) and survive the
// degenerate spots: straight above, straight below, on top of the camera.
TEST_F(VirtualCameraTest, LookAtFacesTheTargetWithTheHorizonLevel) {
    auto& cam = Create("Cam").AddComponent<VirtualCamera>();
    cam.GetTransform().SetPosition({0, 1, 0});
    cam.GetTransform().SetEulerAngles({0, 30, 0});
    auto& target = Create("Rocket").GetTransform();
    cam.lookAt = target;

    // The last two lie straight above and below, where world up is parallel to the view and can't
    // fix the roll.
    const glm::vec3 offsets[] = {{0, 0, 5}, {3, 4, -2}, {-1, -7, 0.5f}, {0, 10, 0}, {0, -3, 0}};
    for (const auto& offset : offsets) {
        target.SetPosition(cam.GetTransform().Position() + offset);
        const glm::quat r = cam.Pose().rotation;
        EXPECT_TRUE(Near(r * glm::vec3(0, 0, 1), glm::normalize(offset)))
            << offset.x << "," << offset.y << "," << offset.z;
        const glm::vec3 right = r * glm::vec3(1, 0, 0);
        // A right axis without any y is what a level horizon means.
        EXPECT_NEAR(right.y, 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(right), 1.0f, 1e-4f);
        // For a vertical view the up axis lies flat, with a y of 0, so there is nothing to check.
        if (offset.x != 0.0f || offset.z != 0.0f) {
            EXPECT_GT((r * glm::vec3(0, 1, 0)).y, 0.0f);
        }
    }

    // Straight below, roll comes from the camera's own up: its heading, 30 degrees about Y.
    target.SetPosition({0, -5, 0});
    EXPECT_TRUE(Near(cam.Pose().rotation * glm::vec3(0, 1, 0), cam.GetTransform().Forward()));

    const glm::quat own = cam.GetTransform().Rotation();
    // With the target on the camera there is no direction to face, so the camera's own rotation
    // stays.
    target.SetPosition(cam.GetTransform().Position());
    EXPECT_LT(AngleBetween(cam.Pose().rotation, own), 1e-2f);

    target.SetPosition({5, 5, 5});
    scene->Destroy(target.GetGameObject());
    // Destruction waits for the end of the frame; only after this step does lookAt read as empty.
    StepFrames(1);
    EXPECT_LT(AngleBetween(cam.Pose().rotation, own), 1e-2f);
}

TEST_F(VirtualCameraTest, ATiltTurnsTheViewDownFromTheTargetKeepingTheHorizonLevel) {
    auto& cam = Create("Cam").AddComponent<VirtualCamera>();
    auto& target = Create("Rocket").GetTransform();
    target.SetPosition({0, 10, 10});  // 45 degrees up
    cam.lookAt = target;
    cam.lookAtTilt = 9.0f;
    const glm::quat r = cam.Pose().rotation;
    const glm::vec3 forward = r * glm::vec3(0, 0, 1);
    // The target is 45 degrees up and the tilt takes off 9, which leaves 36.
    EXPECT_NEAR(glm::degrees(std::asin(forward.y)), 36.0f, 1e-3f) << "9 degrees below the target";
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR((r * glm::vec3(1, 0, 0)).y, 0.0f, 1e-5f) << "no roll";
    cam.lookAt = {};
    EXPECT_LT(AngleBetween(cam.Pose().rotation, cam.GetTransform().Rotation()), 1e-2f) << "no target, no tilt";
}

TEST_F(VirtualCameraTest, LookRotationIsAlwaysAProperRotation) {
    const glm::vec3 forwards[] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 1, 1}, {0, 0, 0}};
    for (const auto& forward : forwards) {
        const glm::quat r = Engine::LookRotation(forward);
        EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
        const glm::mat3 m = glm::mat3_cast(r);
        EXPECT_NEAR(glm::determinant(m), 1.0f, 1e-4f);
        // A zero vector has no direction to compare and can't be normalized, but it must still
        // have given a unit quaternion above.
        if (glm::length(forward) > 0.0f) {
            // Column 2 is where the rotation sends +Z, the forward axis.
            EXPECT_TRUE(Near(m[2], glm::normalize(forward)));
        }
    }
}

}  // namespace
