#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class Scene;
}  // namespace Engine

namespace Tamber::UI {
class UIViewData;
}

namespace Fireworks {
class StageAreaScreen;
class StagesManager;
}  // namespace Fireworks

namespace Fireworks::Content {

struct ContentAssets;
struct UiArt;

// Where the launch site is: every area's environment is placed here, and the rocket starts from it.
inline constexpr glm::vec3 kLaunchSite{0.0f, 0.0f, 100.0f};

// One launch area as the area screen lists it.
struct LaunchArea {
    std::string name;        // shown on its entry
    std::string assetKey;    // the environment template in the asset library
    std::string ambientKey;  // its looping ambience in the sound bank
};
// In display order: the meadow under the stars, the harbour, the snowy hills.
const std::vector<LaunchArea>& LaunchAreas();

// The night sky an area brings with it. The scene has one sky, so it is the
// area's near the launch site and the workshop's (the "away" colours) once
// the camera is far from it, blended in between so a camera flight fades it.
class AreaSky : public Engine::Component {
public:
    glm::vec3 zenith{0.03f, 0.05f, 0.16f};
    glm::vec3 horizon{0.30f, 0.22f, 0.34f};
    glm::vec3 awayZenith{0.035f, 0.055f, 0.17f};
    glm::vec3 awayHorizon{0.55f, 0.30f, 0.32f};
    float nearDistance = 45.0f;  // the area's sky fully within this distance of its origin
    float farDistance = 90.0f;   // the away sky fully beyond this one
    // How much a break's flash brightens the sky and the light on the ground,
    // the water and the scenery (the area's ambient light), per unit of glow.
    float flashSky = 0.06f;
    float flashAmbient = 0.5f;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    glm::vec3 ambientSky{0.0f}, ambientGround{0.0f};  // the scene's own, without flashes
};

// Still water that mirrors the bursts: while the camera is near, it puts the
// plane of its object's height on the scene's RenderSettings as the mirror.
class WaterMirror : public Engine::Component {
public:
    float strength = 0.35f;      // how much of the sparks' light the water gives back
    float nearDistance = 90.0f;  // mirrors while the camera is this close to the object

    void LateUpdate() override;
    void OnDisable() override;
};

// Creates "AreaParent" at the launch site, adds each area's environment
// template to the asset library, lays out the area screen's entries with
// their select buttons and marks, and wires them, the screen's menu button
// and a storage button to the area stage.
void BuildAreas(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, Tamber::UI::UIViewData& areaScreen,
                StagesManager& stages, StageAreaScreen& areaStage, Engine::Button* menuButton);

}  // namespace Fireworks::Content
