/*
 * Fits an orthographic box around what the light must draw into a shadow map. Everything is
 * measured in the light's own space, with the eye at the world origin: the sides come from the
 * overlap of view corners and receivers, the depth from casters and receivers together. Each early
 * return hands back a fit whose valid is still false.
 */
#include "app/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace App {

namespace {

Engine::Bounds InSpace(const Engine::Bounds& world, const glm::mat4& view) { return world.Transformed(view); }

}  // namespace

ShadowFit FitShadow(const glm::vec3& lightDirection, std::span<const glm::vec3> viewCorners,
                    const Engine::Bounds& casters, const Engine::Bounds& receivers, int mapSize) {
    ShadowFit fit;
    const float length = glm::length(lightDirection);
    // Written as a negation so that a NaN length is refused as well as zero.
    if (receivers.empty || casters.empty || viewCorners.empty() || !(length > 0.0f) || mapSize < 1) return fit;
    const glm::vec3 direction = lightDirection / length;
    // A light close to vertical would be nearly parallel to the y axis, and lookAt cannot build a
    // basis from that.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtRH(glm::vec3(0.0f), direction, up);

    Engine::Bounds slice;
    for (const glm::vec3& corner : viewCorners) slice.Encapsulate(glm::vec3(view * glm::vec4(corner, 1.0f)));
    const Engine::Bounds shaded = InSpace(receivers, view);
    Engine::Bounds depth = InSpace(casters, view);
    depth.Encapsulate(shaded);

    const glm::vec2 lo = glm::max(glm::vec2(slice.min), glm::vec2(shaded.min));
    const glm::vec2 hi = glm::min(glm::vec2(slice.max), glm::vec2(shaded.max));
    if (hi.x <= lo.x || hi.y <= lo.y) return fit;

    // Square, with a rim for the soft filter's reach, and on whole texels.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y) * 1.04f;
    const float texel = extent / static_cast<float>(mapSize);
    const glm::vec2 center = (lo + hi) * 0.5f;
    const glm::vec2 start = glm::floor((center - extent * 0.5f) / texel) * texel;
    // Flooring can move the start down by almost a texel, so one is added at the far end: with
    // extent 8, texel 2 and centre 5, the wanted 1 to 9 becomes 0 to 10.
    const glm::vec2 end = start + glm::vec2(extent + texel);

    // The light looks down -z: near and far are the negated z range, with a margin.
    const float margin = 0.05f * (depth.max.z - depth.min.z) + 0.1f;
    // For z from -12 to -2 the margin is 0.6, giving near 1.4 and far 12.6.
    const glm::mat4 projection =
        glm::orthoRH_NO(start.x, end.x, start.y, end.y, -depth.max.z - margin, -depth.min.z + margin);
    fit.valid = true;
    fit.viewProjection = projection * view;
    fit.texelSize = (extent + texel) / static_cast<float>(mapSize);
    return fit;
}

}  // namespace App
