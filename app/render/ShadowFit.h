#pragma once

#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace App {

// The light's view for one shadow map: an orthographic box along the light's
// direction, as small as covers what the camera sees of the shadow receivers
// (so texels are not spent off screen) and deep enough to hold every caster
// that can shade them.
struct ShadowFit {
    bool valid = false;  // false: nothing visible can be shaded
    glm::mat4 viewProjection{1.0f};
    float texelSize = 0.0f;  // world units per shadow-map texel
};

// viewCorners: the corners of the part of the camera's view that gets shadows (world space).
// The box's sides snap to whole texels, so it does not shimmer while the camera holds still.
ShadowFit FitShadow(const glm::vec3& lightDirection, std::span<const glm::vec3> viewCorners,
                    const Engine::Bounds& casters, const Engine::Bounds& receivers, int mapSize);

}  // namespace App
