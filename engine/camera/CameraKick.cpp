/*
 * Computes a decaying shake and layers it on a camera pose. Kick stores only a strength and a
 * start time; Envelope derives what is left from the scene's clock, so Active and Apply need no
 * per-frame update.
 */
#include "engine/camera/CameraKick.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"

namespace Engine {

namespace {

constexpr float kTwoPi = 6.2831853f;

}  // namespace

float CameraKick::Envelope(double age) const {
    if (start < 0.0 || age < 0.0 || age >= DURATION) return 0.0f;
    const float t = static_cast<float>(age);
    return strength * std::exp(-6.0f * t) * (1.0f - t / DURATION);
}

void CameraKick::Kick(float amount) {
    if (!enabled || !(amount > 0.0f)) return;
    const double now = scene.GetTime().time;
    // Read before strength and start are overwritten, as Envelope uses both: 1.5 left plus a kick
    // of 1 makes 2.5, capped to 2.
    const float left = Envelope(now - start);
    strength = std::min(left + amount, MAX_STRENGTH);
    start = now;
}

bool CameraKick::Active() const { return enabled && Envelope(scene.GetTime().time - start) > 0.0f; }

void CameraKick::Apply(glm::vec3& position, glm::quat& rotation) const {
    if (!enabled) return;
    const double age = scene.GetTime().time - start;
    const float e = Envelope(age);
    if (e <= 0.0f) return;
    // Two swings at different rates, so the jolt reads as a shake and not a nod.
    const float t = static_cast<float>(age);
    const float pitch = glm::radians(PITCH_DEGREES) * e * std::sin(kTwoPi * 7.0f * t + 0.5f);
    const float yaw = glm::radians(YAW_DEGREES) * e * std::sin(kTwoPi * 5.0f * t + 1.7f);
    const glm::quat turn = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
    // Uses the rotation before the turn is applied, so the lift follows the unkicked up axis.
    position += rotation * glm::vec3(0.0f, LIFT * e * std::sin(kTwoPi * 7.0f * t), 0.0f);
    rotation = rotation * turn;
}

}  // namespace Engine
