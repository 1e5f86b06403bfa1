#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// Where a camera is, where it looks (its rotation's +Z) and its vertical field
// of view in degrees: what a virtual camera offers and what the brain blends.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;

    // weight 0 gives a and 1 gives b, both exactly; the rotation takes the shorter arc.
    static CameraPose Blend(const CameraPose& a, const CameraPose& b, float weight);

    friend bool operator==(const CameraPose&, const CameraPose&) = default;
};

}  // namespace Engine
