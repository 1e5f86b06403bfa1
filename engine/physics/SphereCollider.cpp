/*
 * Intersects a ray with a world-space sphere by solving a quadratic in t and keeping the nearer
 * root, after early tests drop rays that cannot enter from outside.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace Engine {

glm::vec3 SphereCollider::WorldCenter() const { return GetTransform().TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    // The largest axis wins, so the shape stays round under non-uniform scale: radius 0.5 at scale
    // (1, 3, 2) gives 1.5.
    return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& out, float maxDistance) const {
    const float r = WorldRadius();
    if (!(r > 0.0f)) return false;
    const glm::vec3 c = WorldCenter();
    const glm::vec3 toOrigin = ray.origin - c;
    const float a = glm::dot(ray.direction, ray.direction);
    if (a == 0.0f) return false;
    const float b = glm::dot(toOrigin, ray.direction);
    const float outside = glm::dot(toOrigin, toOrigin) - r * r;
    // Starting inside is a miss by the rule on Collider; so is heading away.
    if (outside < 0.0f || b > 0.0f) return false;
    // b is half the usual linear coefficient, so the formula's 4 and 2 cancel. Unit direction
    // aimed at a centre 5 away, r = 1: b = -5, outside = 24, discriminant = 1, t = 4.
    const float discriminant = b * b - a * outside;
    if (discriminant < 0.0f) return false;
    const float t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0.0f || t > maxDistance) return false;

    out.collider = const_cast<SphereCollider*>(this);
    out.distance = t;
    out.point = ray.GetPoint(t);
    out.normal = glm::normalize(out.point - c);
    return true;
}

}  // namespace Engine
