#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace Engine {

// A box in the object's local space: it turns, moves and scales (non-uniform
// scale included) with the transform. Negative sizes count as their size.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    bool Raycast(const Ray& ray, RaycastHit& out,
                 float maxDistance = std::numeric_limits<float>::infinity()) const override;
};

}  // namespace Engine
