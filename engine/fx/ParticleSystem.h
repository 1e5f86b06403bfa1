#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/fx/ParticleCurves.h"
#include "engine/fx/ParticleModules.h"

namespace Engine {

class Random;

// The live particles of one system, one flat array per quantity, index i
// being particle i (0 .. count-1, in no fixed order). Capacity is reserved
// when the system first becomes active and never grows during play.
struct ParticleData {
    std::size_t count = 0;
    std::vector<float> px, py, pz;  // position (world, or local in LOCAL space)
    std::vector<float> vx, vy, vz;  // velocity, units per second
    std::vector<float> age, lifetime;
    std::vector<float> startSize, size;        // size: this frame's, after size over lifetime
    std::vector<glm::vec4> startColor, color;  // color: this frame's, after colour over lifetime and strobe
    std::vector<float> phase;                  // per-particle random 0..1 (strobe phase)
    std::vector<float> strobeRate;             // blinks per second
    std::vector<std::uint8_t> lingering;       // 1: died, only its trail is left
    // Trails: maxPoints slots per particle from i * maxPoints, a ring of the
    // kept points (oldest overwritten) with the newest at trailHead.
    std::vector<float> tx, ty, tz, tTime;
    std::vector<std::uint16_t> trailHead, trailCount;
};

// A CPU particle system with the modules fireworks need: start values,
// gravity and drag, bursts and rates, emission shapes, colour and size over
// lifetime, trails, strobe and sub-emitters, and a stop action. It steps in
// LateUpdate (after the tweens have moved its emitter) with the scene's game
// delta and the scene's Random, so a fixed dt replays exactly.
//
// Settings are read as the system runs; change them before it plays, or at
// spawn, as a burst's owner sets its colours. maxParticles, trail.enabled and
// trail.maxPoints are read once, when the arrays are reserved (at Awake, or at
// the first Play or Emit of a copy that never woke).
class ParticleSystem : public Component {
public:
    // Timing.
    float duration = 5.0f;    // seconds of one emission cycle; 5 by default
    bool looping = false;     // start a new cycle at the end of each; false by default
    bool playOnAwake = true;  // starts playing when first active; true by default
    int maxParticles = 1000;  // live particles at most; extra emissions are dropped

    // Start values, drawn for each new particle.
    MinMaxFloat startLifetime{1.0f};  // seconds
    MinMaxFloat startSpeed{5.0f};     // units per second along the shape's direction
    MinMaxFloat startSize{0.2f};      // world units across
    MinMaxColor startColor;           // white by default

    // Motion: constant acceleration and linear drag (per second), integrated
    // exactly over each frame so the path does not depend on the frame rate.
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;
    EnSimulationSpace simulationSpace = EnSimulationSpace::WORLD;

    // Emission.
    float rateOverTime = 0.0f;      // particles per second while emitting
    float rateOverDistance = 0.0f;  // particles per unit the emitter moves (spread along its path)
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    // Over each particle's lifetime (0 birth .. 1 death), multiplied in.
    ColorGradient colorOverLifetime;  // empty: off
    FloatCurve sizeOverLifetime;      // empty: off
    ParticleTrail trail;
    ParticleStrobe strobe;
    std::vector<SubEmitter> subEmitters;

    EnStopAction stopAction = EnStopAction::NONE;
    ParticleRender render;
    int layer = 0;  // which cameras draw it (Camera::cullingMask); 0 by default

    // The colour a burst's owner gives it: one start colour.
    void SetStartColor(const glm::vec4& color) { startColor = MinMaxColor(color); }
    // Trail colour over lifetime and over the trail, both one colour.
    void SetTrailColor(const glm::vec4& color);

    // Starts (or restarts) the emission cycle; live particles stay.
    void Play();
    // Stops emitting; with clear, every particle goes at once too.
    void Stop(bool clear = false);
    void Clear();
    // count particles now, from the shape, whether playing or not.
    void Emit(int count);
    // count particles at a world point (for sub-emitters): directions from the
    // shape (centred there), plus addedVelocity; colour replaces the start
    // colour when given.
    void EmitAt(const glm::vec3& worldPosition, const glm::vec3& addedVelocity, int count,
                const glm::vec4* color = nullptr);
    // One step of dt seconds; LateUpdate calls it with the scene's delta.
    void Simulate(float dt);

    bool IsPlaying() const { return playing; }
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles (its own or its sub-emitters') still live.
    bool IsAlive() const;
    // Seconds into the current emission cycle.
    float Time() const { return cycleTime; }
    // Seconds simulated since the system was made; trail point times are on this clock.
    double Clock() const { return clock; }
    std::size_t ParticleCount() const { return data.count; }
    // Particles whose head still shows (not counting lingering trails).
    std::size_t VisibleCount() const;
    const ParticleData& Particles() const { return data; }
    // Emitter to world for LOCAL space; identity for WORLD space.
    glm::mat4 SimulationToWorld() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Reserve();
    void SpawnOne(const glm::vec3& position, const glm::vec3& velocity, const glm::vec4* color);
    // Shape position and direction for particle `k` of an emission, in the emitter's frame.
    void ShapeSample(Random& random, int k, const glm::quat& turn, glm::vec3& position, glm::vec3& velocity);
    void EmitFromShape(int count, const glm::vec3& origin, const glm::quat& rotation, const glm::vec3& added,
                       const glm::vec4* color);
    void RunEmission(float from, float to, float dt);
    void Integrate(float dt);
    void KillOrLinger();
    void RemoveAt(std::size_t i);
    void UpdateLooks();
    void RecordTrails();
    void FireSubEmitters(EnSubEmitterEvent event, std::size_t i);
    void CheckStopped();

    ParticleData data;
    std::size_t capacity = 0;
    std::size_t trailStride = 0;
    bool playing = false;
    bool emitting = false;
    bool stopHandled = false;
    float cycleTime = 0.0f;
    double clock = 0.0;  // the system's own time, for trail point ages
    float rateCarry = 0.0f;
    float distanceCarry = 0.0f;
    glm::vec3 lastEmitterPosition{0.0f};
    bool haveLastPosition = false;
};

}  // namespace Engine
