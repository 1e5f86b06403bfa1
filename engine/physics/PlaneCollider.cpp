/*
 * Strikes an endless plane by finding the t at which the ray's height along the plane's normal
 * reaches zero.
 */
#include "engine/physics/PlaneCollider.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace Engine {

bool PlaneCollider::Raycast(const Ray& ray, RaycastHit& out, float maxDistance) const {
    const Transform& transform = GetTransform();
    const glm::vec3 up = glm::normalize(transform.Up());
    const float approach = glm::dot(up, ray.direction);
    if (std::abs(approach) < 1e-7f) return false;
    // Plane at height 0, origin at height 5, direction (0, -1, 0): -5 / -1 gives t = 5.
    const float t = glm::dot(transform.Position() - ray.origin, up) / approach;
    // Negated so that a NaN t is a miss too.
    if (!(t >= 0.0f) || t > maxDistance) return false;

    out.collider = const_cast<PlaneCollider*>(this);
    out.distance = t;
    out.point = ray.GetPoint(t);
    out.normal = approach < 0.0f ? up : -up;
    return true;
}

}  // namespace Engine
