#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/fx/ParticleCurves.h"

namespace Engine {

class ParticleSystem;

// Where particles keep their positions: in the world (they stay behind when
// the emitter moves, as smoke does) or relative to the emitter.
enum class EnSimulationSpace : std::uint8_t { WORLD, LOCAL };

// What a system does once it has stopped emitting and its last particle (and
// those of its sub-emitters) has gone.
enum class EnStopAction : std::uint8_t { NONE, DISABLE, DESTROY };

// How particles are mixed into the picture: added as light (sparks, stars)
// or laid over what is behind (smoke).
enum class EnParticleBlend : std::uint8_t { ADDITIVE, ALPHA };

// Where new particles start and which way they fly, in the emitter's frame
// (its position and rotation; scale is ignored).
enum class EnParticleShape : std::uint8_t {
    POINT,           // at the centre, in random directions
    SPHERE,          // inside the sphere of `radius`, flying out from the centre
    SPHERE_SURFACE,  // on the sphere of `radius`, flying out from the centre
    CIRCLE,          // on the ring of `radius` in the local XY plane, flying out in that plane
    CONE,            // from a disc of `radius`, flying along local +Y within `angle` of it
    POINTS,          // from the centre along each of `points` in turn (see ParticleShape)
};

struct ParticleShape {
    EnParticleShape type = EnParticleShape::POINT;
    float radius = 0.0f;           // world units; 0 by default
    float radiusThickness = 0.0f;  // CIRCLE and CONE: 0 on the rim, 1 anywhere inside; 0 by default
    float angle = 25.0f;           // CONE: half angle in degrees; 25 by default
    // POINTS: particle k of an emission starts at points[k % size] * radius and
    // flies with velocity points[k % size] * startSpeed, so the figure grows
    // from its outline without changing shape. Empty: acts as POINT.
    std::vector<glm::vec3> points;
    // Turns the shape within the emitter's frame, Euler degrees (as Transform's); none by default.
    glm::vec3 rotation{0.0f};
    // Each emission call (a burst, a sub-emission) turns the shape by a new
    // random rotation, so splits and figures do not all face the same way. Off by default.
    bool randomOrientation = false;
};

// count particles at `time` seconds into the cycle, then again every
// `interval` seconds, `cycles` times in all (-1: for as long as it emits).
struct ParticleBurst {
    float time = 0.0f;
    MinMaxFloat count{30.0f};  // rounded to the nearest whole particle
    int cycles = 1;
    float interval = 0.1f;
    float probability = 1.0f;  // chance that each cycle fires at all
};

// A ribbon behind each particle through the places it has been.
struct ParticleTrail {
    bool enabled = false;
    int maxPoints = 16;                                     // history points kept per particle; 16 by default
    float lifetime = 0.5f;                                  // seconds a point stays; 0.5 by default
    float minVertexDistance = 0.2f;                         // the particle moves this far before a new point is kept
    float width = 0.1f;                                     // world units at the head; 0.1 by default
    FloatCurve widthOverTrail{{0.0f, 1.0f}, {1.0f, 0.0f}};  // 0 head .. 1 tail; tapers by default
    ColorGradient colorOverLifetime;                        // by the particle's age; white by default
    ColorGradient colorOverTrail;                           // 0 head .. 1 tail; white by default
    bool inheritParticleColor = true;                       // multiplied by the particle's own colour
    // Alpha falls to 0 towards the tail whatever the colours are, so a trail
    // given one flat colour still reads as a trail. On by default.
    bool fadeOut = true;
    // False: when a particle dies its trail stays until its points expire.
    bool dieWithParticle = true;
};

// Particles that blink: on for `duty` of each period, dim otherwise, each
// with its own phase.
struct ParticleStrobe {
    bool enabled = false;
    MinMaxFloat frequency{12.0f};  // blinks per second
    float duty = 0.5f;
    float dim = 0.0f;  // brightness while off
};

enum class EnSubEmitterEvent : std::uint8_t { BIRTH, DEATH };

// Another system that emits where a particle of this one is born or dies:
// splitting stars, crackle. The other system should not play on its own
// (playOnAwake false, no emission of its own) and simulate in world space.
struct SubEmitter {
    Ref<ParticleSystem> system;
    EnSubEmitterEvent event = EnSubEmitterEvent::DEATH;
    MinMaxFloat count{4.0f};
    float probability = 1.0f;
    bool inheritColor = true;      // the new particles take the parent's start colour
    float inheritVelocity = 0.0f;  // share of the parent's velocity they add to their own
};

// How the renderer draws the particles of a system.
struct ParticleRender {
    EnParticleBlend blend = EnParticleBlend::ADDITIVE;
    // How much of each sprite is a white-hot core (0 none .. 1 large); 0.5 by default.
    float core = 0.5f;
    // The glow around a sprite, as a multiple of its size; 3 by default. 1 draws a plain soft dot.
    float halo = 3.0f;
};

}  // namespace Engine
