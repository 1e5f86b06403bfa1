#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.h"

namespace Engine {

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& out, float maxDistance) const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const glm::mat3 linear(toWorld);
    // A zero scale flattens the box into nothing a ray can be said to strike.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return false;
    const glm::mat4 toLocal = glm::inverse(toWorld);

    // An affine map keeps the ray's parameter, so t found in local space is the
    // world distance even though the local direction is no longer unit.
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::mat3(toLocal) * ray.direction;
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 low = center - half;
    const glm::vec3 high = center + half;

    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
        }
        leave = std::min(leave, t1);
    }
    // Starting inside (enter < 0) is a miss by the rule on Collider.
    if (enterAxis < 0 || enter > leave || enter < 0.0f || enter > maxDistance) return false;

    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    out.collider = const_cast<BoxCollider*>(this);
    out.distance = enter;
    out.point = ray.GetPoint(enter);
    // Normals go through the inverse transpose, or non-uniform scale tilts them.
    out.normal = glm::normalize(glm::transpose(glm::mat3(toLocal)) * localNormal);
    return true;
}

}  // namespace Engine
