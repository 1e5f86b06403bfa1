#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneService.h"

namespace Engine {

class Scene;

// A short jolt of the main camera when something big goes off: a few quick,
// fading swings of its aim and height on top of the pose the CameraBrain
// writes (the brain's own pose and its blends stay untouched). Reach it with
// scene.Service<CameraKick>().
class CameraKick : public SceneService {
public:
    // The kick's swing for a strength of 1, and how long it rings.
    static constexpr float PITCH_DEGREES = 0.6f;
    static constexpr float YAW_DEGREES = 0.3f;
    static constexpr float LIFT = 0.05f;  // world units, along the camera's up
    static constexpr float DURATION = 0.6f;
    static constexpr float MAX_STRENGTH = 2.0f;

    explicit CameraKick(Scene& owner) : scene(owner) {}

    // False for a player who asked for less motion: kicks are ignored and one
    // ringing now stops at once. True by default.
    bool enabled = true;

    // A kick of the given strength (1: a full break) starting now; it adds to
    // what is left of one still ringing, up to MAX_STRENGTH. 0 or less: nothing.
    void Kick(float strength);
    // Whether a kick still moves the camera now.
    bool Active() const;
    // The kicked pose for a camera at position and rotation now; both unchanged when nothing rings.
    void Apply(glm::vec3& position, glm::quat& rotation) const;

private:
    float Envelope(double age) const;

    Scene& scene;
    float strength = 0.0f;
    double start = -1.0;
};

}  // namespace Engine
