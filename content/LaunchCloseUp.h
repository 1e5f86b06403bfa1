#pragma once

namespace Engine {
class Button;
class Scene;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace Fireworks::Content {

// A camera close by the launch pad that takes over as the launch stage is
// entered, so the player sees their own firework standing there, and hands
// back to the stage camera (which pulls back to the sky) after a moment or
// as soon as the launch button is pressed.
void AddLaunchCloseUp(Engine::Scene& scene, Engine::VirtualCamera& stageCamera, Engine::Transform& pad,
                      Engine::Button& launchButton);

}  // namespace Fireworks::Content
