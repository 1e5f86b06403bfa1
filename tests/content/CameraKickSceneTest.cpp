/*
 * Flies a crafted firework twice in the full game scene and measures how far its bursts shake the
 * camera, first with full motion and then with the motion setting off. Fly() crafts, launches and
 * compares the camera's transform with the pose its CameraBrain reports on each frame; the gap
 * between the two is the kick. The second flight needs the first to have ended on the finish
 * screen, whose menu button leads back to the settings.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraKick.h"
#include "engine/core/Scene.h"
#include "framework/save/SaveManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/RocketLaunch.h"
#include "tests/content/GameSceneFixture.h"

namespace {

class CameraKickSceneTest : public TestSupport::GameSceneFixture {
protected:
    struct Flight {
        float mostDegrees = 0.0f;     // the furthest the camera's aim strayed from the brain's pose
        float mostLift = 0.0f;        // and its position, world units
        bool restsOnThePose = false;  // once the sparks are gone
    };

    // Crafts the Crimson firework and watches its launch to the finish screen.
    Flight Fly() {
        Flight flight;
        Wait();
        TestSupport::FinishCraftingOnCrimson(*scene, *stages);
        Wait();
        // One burst of the default form in each filling, as if poured: on every tube, the one on the pad among them.
        for (auto* rocket : scene->FindObjectsOfType<Fireworks::RocketLaunch>()) {
            auto* model = rocket->GetGameObject().GetComponent<Fireworks::FireworkCraftingData>();
            // The null check in the condition skips rockets that carry no crafting data.
            for (int i = 0; model && i < model->GetStepsCount(); ++i)
                if (model->GetStep(i) == Fireworks::EnCraftStep::FILLING) {
                    // A reference, so the changes reach the firework itself; they must be made
                    // before the launch button is tapped.
                    Fireworks::FillingData& filling = model->GetFillingDataInStep(i);
                    filling.useExplosionForm = false;
                    filling.explosionNumber = 1;
                }
        }
        Tap("ButtonLaunch");
        const auto* brain = scene->FindFirstObjectOfType<Engine::CameraBrain>();
        // Ends at the finish screen, or after 15 * 60 = 900 frames if that does not appear.
        for (int frame = 0; frame < 15 * 60 && FrontScreen() != "FinishLaunchScreen"; ++frame) {
            StepFrames(1);
            const Engine::Transform& eye = brain->GetTransform();
            const Engine::CameraPose& pose = brain->CurrentPose();
            // A rotation and its negated quaternion are the same turn, hence the absolute value;
            // the cap at 1 keeps rounding from handing acos a value that gives NaN. The angle is
            // twice the arc cosine: a dot of 0.99999 is about 0.5 degrees.
            const float dot = std::min(1.0f, std::abs(glm::dot(eye.Rotation(), pose.rotation)));
            flight.mostDegrees = std::max(flight.mostDegrees, glm::degrees(2.0f * std::acos(dot)));
            flight.mostLift = std::max(flight.mostLift, glm::length(eye.Position() - pose.position));
        }
        StepSeconds(1.0f);
        const Engine::Transform& eye = brain->GetTransform();
        // Compared exactly, so even a tiny leftover offset counts as not at rest.
        flight.restsOnThePose =
            eye.Position() == brain->CurrentPose().position && eye.Rotation() == brain->CurrentPose().rotation;
        return flight;
    }
};

TEST_F(CameraKickSceneTest, BigBreaksJoltTheCameraWithFullMotionAndNotWithReduced) {
    const Flight full = Fly();
    EXPECT_GT(full.mostDegrees, 0.1f) << "a break as big as a peony kicks the camera";
    EXPECT_LT(full.mostDegrees, 2.0f) << "a kick, not a tumble";
    EXPECT_GT(full.mostLift, 0.0f);
    EXPECT_TRUE(full.restsOnThePose) << "the kick dies away where the camera was";

    Tap("ButtonMenu");
    Wait();
    Tap("ButtonSettings");
    Wait();
    TapShown("ButtonMotion");
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Tamber::Save::SaveManager::GetKey("Motion", -1), 0);
    TapShown("ButtonClose");
    Wait();
    const Flight reduced = Fly();
    // Exactly zero: reduced motion means no kick at all, not a weaker one.
    EXPECT_EQ(reduced.mostDegrees, 0.0f);
    EXPECT_EQ(reduced.mostLift, 0.0f);
}

}  // namespace
