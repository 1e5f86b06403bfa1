#pragma once

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Fireworks::Content {

struct ContentAssets;

// The height the rockets climb to before they burst, world units.
inline constexpr float kTakeOffAltitude = 30.0f;

// Makes a tube model a rocket: its flight (RocketLaunch, climbing to
// kTakeOffAltitude) and the flame, sparks and smoke it flies on, which wait
// unseen until the launch. tubeHeight: the model's height above its base.
void AddRocketLaunch(Engine::Scene& scene, ContentAssets& assets, Engine::GameObject& tubeRoot, float tubeHeight);

}  // namespace Fireworks::Content
