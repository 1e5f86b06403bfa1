/*
 * Places a virtual camera beside the launch pad and steers it by priority alone. AddLaunchCloseUp
 * builds the camera at priority 0 and puts a LaunchCloseUp on the same object. Each update that
 * component checks whether the stage camera's priority is above zero: on the change to positive it
 * lifts the close-up, and on timeout or launch it drops it to 0 again.
 */
#include "content/LaunchCloseUp.h"

#include <glm/vec3.hpp>

#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace Fireworks::Content {

namespace {

// The firework is a hand's span tall: looked at from a little over a metre.
const glm::vec3 kEyeFromPad{0.35f, 0.55f, -1.25f};
const glm::vec3 kLookFromPad{0.0f, 0.22f, 0.0f};
// Seconds the close-up holds, counted from the stage's entry (its blend in included).
constexpr float kHold = 2.4f;

class LaunchCloseUp : public Engine::Component {
public:
    Engine::Ref<Engine::VirtualCamera> stageCamera;
    Engine::Ref<Engine::VirtualCamera> closeUp;
    Engine::Ref<Engine::Button> launchButton;

    void Update() override {
        if (!stageCamera || !closeUp) return;
        const bool entered = stageCamera->Priority() > 0;
        if (!entered) {
            watching = false;
            closeUp->SetPriority(0);
            return;
        }
        if (!watching) {
            watching = true;
            since = 0.0f;
            // One above the stage camera, so 10 gives 11. This is set only on entry, so a close-up
            // that has been dropped stays down until the stage camera has been seen at 0 or below.
            closeUp->SetPriority(stageCamera->Priority() + 1);
        }
        since += GetScene().GetTime().deltaTime;
        // Pressed: the launch screen is up and has hidden its button.
        const Engine::Transform* holder = launchButton ? launchButton->GetTransform().Parent() : nullptr;
        // The parent has to be active as well, or a button hidden while its screen is closed would
        // count as pressed.
        const bool launched =
            holder && holder->GetGameObject().ActiveInHierarchy() && !launchButton->GetGameObject().ActiveSelf();
        if (since >= kHold || launched) closeUp->SetPriority(0);
    }

private:
    bool watching = false;
    float since = 0.0f;
};

}  // namespace

void AddLaunchCloseUp(Engine::Scene& scene, Engine::VirtualCamera& stageCamera, Engine::Transform& pad,
                      Engine::Button& launchButton) {
    Engine::GameObject& go = scene.CreateObject("CameraLaunchPad");
    const glm::vec3 eye = pad.Position() + kEyeFromPad;
    go.GetTransform().SetPosition(eye);
    // The pad's position cancels out, leaving the direction (-0.35, -0.33, 1.25), a slight look
    // down. It is worked out once, so a pad moved later is not followed.
    go.GetTransform().SetRotation(Engine::LookRotation(pad.Position() + kLookFromPad - eye));
    auto& camera = go.AddComponent<Engine::VirtualCamera>();
    camera.fieldOfView = 45.0f;
    camera.SetPriority(0);
    auto& watcher = go.AddComponent<LaunchCloseUp>();
    watcher.stageCamera = &stageCamera;
    watcher.closeUp = &camera;
    watcher.launchButton = &launchButton;
}

}  // namespace Fireworks::Content
