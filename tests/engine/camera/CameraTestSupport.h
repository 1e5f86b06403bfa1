/*
 * Tolerant comparisons of vectors and rotations for the camera tests, where rounding rules out
 * exact equality.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

namespace CameraTesting {

// All three components must differ by less than eps; a NaN fails.
inline testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// Angle in degrees between two rotations, whatever the sign of the quaternions.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // Rounding can lift the dot product just above 1, where acos returns NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace CameraTesting
