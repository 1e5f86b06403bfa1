#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

namespace TweenTesting {

// A colour-bearing component, standing in for the UI toolkit's graphics.
class Tint : public Engine::Component {
public:
    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }

    glm::vec4 color{1.0f};
};

// Every component within eps (0: equal).
template <int N>
testing::AssertionResult Near(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float eps = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec<N, float>(eps)))) return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure();
    for (int i = 0; i < N; ++i) failure << (i ? ", " : "(") << a[i];
    failure << ") vs";
    for (int i = 0; i < N; ++i) failure << (i ? ", " : " (") << b[i];
    return failure << ")";
}

// Same orientation, whichever sign the quaternions carry.
inline testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b, float eps = 1e-5f) {
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    if (d > 1.0f - eps) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "orientations differ: |dot| = " << d;
}

// Angle between two orientations, in degrees.
inline float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Frames of 0.05 s make the step counts in the tests easy to check by hand.
class TweenFixture : public TestSupport::SceneFixture {
protected:
    static constexpr float kStep = 0.05f;

    void Steps(int count) { StepFrames(count, kStep); }
    Engine::Transform& Place(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                             Engine::Transform* parent = nullptr) {
        Engine::Transform& t = Create(name, parent).GetTransform();
        t.SetLocalPosition(position);
        return t;
    }
    long long Frame() const { return scene->GetTime().frameCount; }
    Engine::TweenManager& Manager() { return scene->Tweens(); }
};

}  // namespace TweenTesting
