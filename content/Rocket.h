#pragma once

namespace Engine {
class GameObject;
class ObjectTemplate;
class Scene;
}  // namespace Engine

namespace Fireworks::Content {

struct ContentAssets;

// The height the rockets climb to before they burst, world units.
inline constexpr float kTakeOffAltitude = 30.0f;

// Makes a tube model a rocket: its flight (RocketLaunch, climbing to
// kTakeOffAltitude) and the flame, sparks and smoke it flies on, which wait
// unseen until the launch. tubeHeight: the model's height above its base.
// Every rocket bursts as the default burst when its filling offers no form.
void AddRocketLaunch(Engine::Scene& scene, ContentAssets& assets, Engine::GameObject& tubeRoot, float tubeHeight);

// Makes the powder cup that stands for the default burst (an inactive scene
// object, never shown); call before the first rocket is made.
void BuildDefaultBurstCup(Engine::Scene& scene, const Engine::ObjectTemplate* form);

}  // namespace Fireworks::Content
