#pragma once

#include <glm/vec3.hpp>

namespace Engine {

class Collider;

// What a ray struck: the collider, the world point, the surface's unit normal
// there (facing the ray's side), and the distance along the ray to it.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace Engine
