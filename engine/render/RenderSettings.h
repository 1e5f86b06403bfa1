#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneService.h"

namespace Engine {

class Scene;

// A scene's look that belongs to no single object: the sky behind the 3D
// view, the ambient light and how far shadows reach. Reach it with
// scene.Service<RenderSettings>(); the defaults suit a cosy room at night.
class RenderSettings : public SceneService {
public:
    explicit RenderSettings(Scene&) {}

    // Behind the 3D scene of a camera: a gradient from skyHorizon (looking
    // level or down) to skyZenith (looking straight up). False clears to the
    // camera's backgroundColor instead.
    bool drawSky = true;
    glm::vec3 skyZenith{0.035f, 0.055f, 0.17f};  // night blue
    glm::vec3 skyHorizon{0.55f, 0.30f, 0.32f};   // dusk
    // Ambient light from above and from below, blended by a surface's facing.
    glm::vec3 ambientSky{0.34f, 0.33f, 0.42f};
    glm::vec3 ambientGround{0.20f, 0.16f, 0.14f};
    // Shadows are drawn up to this far from the camera, world units; 25 by default.
    float shadowDistance = 25.0f;
    // Still water that mirrors the sparks and smoke above it: a horizontal
    // plane at world height mirrorHeight, drawn where a surface lies near it.
    // Off by default; mirrorStrength (0..1, default 0.35) is how much of the light comes back.
    bool mirror = false;
    float mirrorHeight = 0.0f;
    float mirrorStrength = 0.35f;
    // How far a break's flash reaches before its light has halved, world units; 40 by default.
    float flashReach = 40.0f;
};

}  // namespace Engine
