#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

// A sphere around center (local space). It stays round under any scale: the
// radius grows by the largest axis of the world scale.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    // World centre and radius, as rays see them.
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

    bool Raycast(const Ray& ray, RaycastHit& out,
                 float maxDistance = std::numeric_limits<float>::infinity()) const override;
};

}  // namespace Engine
