#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The rotation whose +Z (Transform::Forward) points along forward and whose +Y
// leans as close to up as it can. When up is parallel to forward another up is
// chosen, so the result is always a valid rotation; a zero forward gives identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

}  // namespace Engine
