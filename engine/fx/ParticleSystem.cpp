/*
 * Runs a particle emitter on parallel arrays whose size the first Reserve fixes; live particles
 * fill slots 0 to count - 1. Each LateUpdate passes the scene's game delta to Simulate, which
 * moves particles, retires the expired, emits new ones, then refreshes looks and trails and checks
 * whether the system has finished. Bursts, rates and outside calls all go through EmitFromShape to
 * SpawnOne. Births and deaths can call EmitAt on other systems, so spawning may re-enter this
 * code.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleRegistry.h"

namespace Engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Sub-emitters may chain (a split star that crackles); a loop of them must not hang.
constexpr int kMaxSubEmitterDepth = 8;

glm::quat RandomRotation(Random& random) {
    const float angle = random.Range(0.0f, kTwoPi);
    return glm::angleAxis(angle, random.OnUnitSphere());
}

template <class T>
void Resize(std::vector<T>& v, std::size_t n) {
    // Sets every element to its zero value as well as setting the length.
    v.assign(n, T{});
}

// Declared ahead because it and SubEmittersAlive call each other.
bool AliveDeep(const ParticleSystem& system, int depth);

bool SubEmittersAlive(const std::vector<SubEmitter>& subs, int depth) {
    // Systems at this depth count as finished, which ends the walk when sub-emitters form a ring.
    if (depth >= kMaxSubEmitterDepth) return false;
    for (const SubEmitter& sub : subs)
        if (const ParticleSystem* other = sub.system.Get(); other && AliveDeep(*other, depth + 1)) return true;
    return false;
}

bool AliveDeep(const ParticleSystem& system, int depth) {
    return system.IsEmitting() || system.ParticleCount() > 0 || SubEmittersAlive(system.subEmitters, depth);
}

}  // namespace

void ParticleSystem::SetTrailColor(const glm::vec4& color) {
    trail.colorOverLifetime = ColorGradient::Constant(color);
    trail.colorOverTrail = ColorGradient::Constant(color);
}

void ParticleSystem::Awake() {
    Reserve();
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { GetScene().Service<ParticleRegistry>().Add(this); }
void ParticleSystem::OnDisable() { GetScene().Service<ParticleRegistry>().Remove(this); }

void ParticleSystem::LateUpdate() { Simulate(GetScene().GetTime().deltaTime); }

void ParticleSystem::Reserve() {
    // Only the first call has an effect. Later changes to maxParticles, trail.enabled or
    // trail.maxPoints do not alter the arrays.
    if (capacity > 0) return;
    capacity = static_cast<std::size_t>(std::max(maxParticles, 1));
    for (auto* v : {&data.px, &data.py, &data.pz, &data.vx, &data.vy, &data.vz, &data.age, &data.lifetime,
                    &data.startSize, &data.size, &data.phase, &data.strobeRate})
        Resize(*v, capacity);
    Resize(data.startColor, capacity);
    Resize(data.color, capacity);
    Resize(data.lingering, capacity);
    // Trail points kept per particle; 0 means no trails and is what the rest of the code tests.
    // With 16 points, particle 3 owns entries 48 to 63. The upper bound also keeps ring positions
    // within the 16-bit head and count.
    trailStride = trail.enabled ? static_cast<std::size_t>(std::clamp(trail.maxPoints, 2, 1024)) : 0;
    for (auto* v : {&data.tx, &data.ty, &data.tz, &data.tTime}) Resize(*v, capacity * trailStride);
    Resize(data.trailHead, trailStride ? capacity : 0);
    Resize(data.trailCount, trailStride ? capacity : 0);
}

// Restarts the emission cycle and the fractional carries, but leaves live particles and the
// running clock alone.
void ParticleSystem::Play() {
    Reserve();
    playing = true;
    emitting = true;
    stopHandled = false;
    cycleTime = 0.0f;
    rateCarry = 0.0f;
    distanceCarry = 0.0f;
    // Starting from the present place keeps movement made before Play from counting as distance
    // travelled.
    lastEmitterPosition = GetTransform().Position();
    haveLastPosition = true;
}

void ParticleSystem::Stop(bool clear) {
    // Particles already alive go on until they expire unless clear is set.
    emitting = false;
    if (clear) Clear();
}

// Slots are not wiped, since SpawnOne overwrites them; no DEATH sub-emitters fire for particles
// dropped this way.
void ParticleSystem::Clear() { data.count = 0; }

bool ParticleSystem::IsAlive() const { return AliveDeep(*this, 0); }

std::size_t ParticleSystem::VisibleCount() const {
    std::size_t n = 0;
    // A lingering particle is dead and holds its slot only until its trail has expired, so it is
    // not counted.
    for (std::size_t i = 0; i < data.count; ++i) n += data.lingering[i] ? 0u : 1u;
    return n;
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (simulationSpace == EnSimulationSpace::WORLD) return glm::mat4(1.0f);
    const Transform& t = GetTransform();
    // Leaves the scale out, to match the frame in which EmitFromShape stores local particles.
    return glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
}

void ParticleSystem::Emit(int count) {
    Reserve();
    const Transform& t = GetTransform();
    EmitFromShape(count, t.Position(), t.Rotation(), glm::vec3(0.0f), nullptr);
}

void ParticleSystem::EmitAt(const glm::vec3& worldPosition, const glm::vec3& addedVelocity, int count,
                            const glm::vec4* color) {
    Reserve();
    // The place comes from the caller but the facing from this system's own transform. A null
    // colour makes SpawnOne pick from startColor.
    EmitFromShape(count, worldPosition, GetTransform().Rotation(), addedVelocity, color);
}

// Gives one particle's start position and velocity in the emitter's frame, with turn already
// applied. Only POINTS uses k; the other shapes draw at random.
void ParticleSystem::ShapeSample(Random& random, int k, const glm::quat& turn, glm::vec3& position,
                                 glm::vec3& velocity) {
    const float speed = startSpeed.Pick(random);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    position = glm::vec3(0.0f);
    switch (shape.type) {
        case EnParticleShape::POINT:
            direction = random.OnUnitSphere();
            break;
        case EnParticleShape::SPHERE:
            direction = random.OnUnitSphere();
            // The cube root spreads them evenly through the volume rather than crowding the centre.
            position = direction * shape.radius * std::cbrt(random.Value());
            break;
        case EnParticleShape::SPHERE_SURFACE:
            direction = random.OnUnitSphere();
            position = direction * shape.radius;
            break;
        case EnParticleShape::CIRCLE: {
            const float a = random.Value() * kTwoPi;
            direction = glm::vec3(std::cos(a), std::sin(a), 0.0f);
            const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
            // A thickness of 0.25 places particles between 0.75 and 1 of the radius: a draw of
            // 0.25 gives 1 - 0.25 + 0.25 * 0.5 = 0.875. At thickness 0 they sit on the ring and no
            // random number is spent.
            const float r = thickness > 0.0f ? 1.0f - thickness + thickness * std::sqrt(random.Value()) : 1.0f;
            position = direction * shape.radius * r;
            break;
        }
        case EnParticleShape::CONE: {
            const glm::vec2 disc = random.InsideUnitCircle() * shape.radius;
            // The disc lies in local XZ because the cone opens along +Y.
            position = glm::vec3(disc.x, 0.0f, disc.y);
            // Even over the spherical cap around +Y.
            const float cosMax = std::cos(glm::radians(std::clamp(shape.angle, 0.0f, 180.0f)));
            // Equal steps in the cosine cover equal areas of the cap. For an angle of 60 degrees
            // cosMax is 0.5, so a draw of 0.5 gives 0.75, about 41 degrees off the axis.
            const float cosTheta = 1.0f - random.Value() * (1.0f - cosMax);
            // The max keeps rounding from handing sqrt a negative number.
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float phi = random.Value() * kTwoPi;
            direction = glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
            break;
        }
        case EnParticleShape::POINTS:
            if (shape.points.empty()) {
                direction = random.OnUnitSphere();
                break;
            }
            {
                // Particles beyond the last point start over: with 5 points, particle 7 takes
                // point 2.
                const glm::vec3 p = shape.points[static_cast<std::size_t>(k) % shape.points.size()];
                position = turn * (p * shape.radius);
                // Scaling by p itself, not by its direction, makes far points fly faster in
                // proportion. Speed is drawn per particle, so the outline keeps its shape only
                // while startSpeed is constant.
                velocity = turn * (p * speed);
                // Returns here because turn has been applied already; the shared lines below would
                // apply it twice.
                return;
            }
    }
    position = turn * position;
    velocity = turn * (direction * speed);
}

void ParticleSystem::EmitFromShape(int count, const glm::vec3& origin, const glm::quat& rotation,
                                   const glm::vec3& added, const glm::vec4* color) {
    if (count <= 0) return;
    Random& random = GetScene().GetRandom();
    glm::quat turn =
        shape.rotation == glm::vec3(0.0f) ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : Transform::FromEuler(shape.rotation);
    // Drawn once per call, so all particles of one burst share the turn. The random rotation acts
    // first and shape.rotation after it.
    if (shape.randomOrientation) turn = turn * RandomRotation(random);
    const bool local = simulationSpace == EnSimulationSpace::LOCAL;
    const Transform& t = GetTransform();
    // Carries a world origin and rotation into the emitter's frame for LOCAL systems. When the
    // caller passes the emitter's own pose, the origin comes out as zero and the rotation as
    // identity.
    const glm::quat inverse = glm::inverse(t.Rotation());
    const glm::vec3 localOrigin = inverse * (origin - t.Position());
    const glm::quat localRotation = inverse * rotation;
    for (int k = 0; k < count; ++k) {
        // Once the system is full, the rest of the emission is dropped. This is tested on each
        // pass because a BIRTH sub-emitter may lead back here and take slots in between.
        if (data.count >= capacity) return;
        glm::vec3 p, v;
        ShapeSample(random, k, turn, p, v);
        if (local) {
            SpawnOne(localOrigin + localRotation * p, localRotation * v + inverse * added, color);
        } else {
            SpawnOne(origin + rotation * p, rotation * v + added, color);
        }
    }
}

void ParticleSystem::SpawnOne(const glm::vec3& position, const glm::vec3& velocity, const glm::vec4* color) {
    if (data.count >= capacity) return;
    Random& random = GetScene().GetRandom();
    // The slot is claimed before anything else can spawn, so a nested spawn takes the next one.
    const std::size_t i = data.count++;
    data.px[i] = position.x;
    data.py[i] = position.y;
    data.pz[i] = position.z;
    data.vx[i] = velocity.x;
    data.vy[i] = velocity.y;
    data.vz[i] = velocity.z;
    data.age[i] = 0.0f;
    // The floor keeps the lifetime above zero, as UpdateLooks divides by it.
    data.lifetime[i] = std::max(startLifetime.Pick(random), 1e-4f);
    data.startSize[i] = startSize.Pick(random);
    data.size[i] = data.startSize[i];
    data.startColor[i] = color ? *color : startColor.Pick(random);
    data.color[i] = data.startColor[i];
    data.phase[i] = strobe.enabled ? random.Value() : 0.0f;
    data.strobeRate[i] = strobe.enabled ? strobe.frequency.Pick(random) : 0.0f;
    data.lingering[i] = 0;
    if (trailStride) {
        // The trail starts where the particle is born.
        const std::size_t base = i * trailStride;
        data.tx[base] = position.x;
        data.ty[base] = position.y;
        data.tz[base] = position.z;
        data.tTime[base] = static_cast<float>(clock);
        data.trailHead[i] = 0;
        data.trailCount[i] = 1;
    }
    // Has to come last, because it reads the position, velocity and start colour stored above.
    FireSubEmitters(EnSubEmitterEvent::BIRTH, i);
}

void ParticleSystem::FireSubEmitters(EnSubEmitterEvent event, std::size_t i) {
    if (subEmitters.empty()) return;
    Random& random = GetScene().GetRandom();
    const glm::vec3 position(data.px[i], data.py[i], data.pz[i]);
    const glm::vec3 velocity(data.vx[i], data.vy[i], data.vz[i]);
    const glm::mat4 toWorld = SimulationToWorld();
    const glm::vec3 worldPosition = glm::vec3(toWorld * glm::vec4(position, 1.0f));
    // A w of 0 leaves out the translation, so the velocity is only rotated.
    const glm::vec3 worldVelocity = glm::vec3(toWorld * glm::vec4(velocity, 0.0f));
    for (const SubEmitter& sub : subEmitters) {
        if (sub.event != event) continue;
        ParticleSystem* other = sub.system.Get();
        // A system never feeds itself directly, and a disabled target receives nothing.
        if (!other || other == this || !other->IsActiveAndEnabled()) continue;
        if (sub.probability < 1.0f && random.Value() >= sub.probability) continue;
        // Rounds to the nearest whole particle, so 2.6 becomes 3; a result of 0 or less is turned
        // away in EmitFromShape.
        const int n = static_cast<int>(std::lround(sub.count.Pick(random)));
        // Hands on the colour the particle was born with, not the faded or blinking one of this
        // moment.
        other->EmitAt(worldPosition, worldVelocity * sub.inheritVelocity, n,
                      sub.inheritColor ? &data.startColor[i] : nullptr);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A dt of 0, as when game time is paused, still runs the steps below; only negative steps are
    // refused.
    if (capacity == 0 || dt < 0.0f) return;
    clock += dt;
    Integrate(dt);
    // Comes before emission so that expired particles free their slots for new ones. Particles
    // emitted below keep age 0 this frame and still get their looks before it ends.
    KillOrLinger();
    if (emitting) RunEmission(cycleTime, cycleTime + dt, dt);
    UpdateLooks();
    if (trailStride) RecordTrails();
    // Runs last because the stop action may disable or destroy the object.
    CheckStopped();
}

void ParticleSystem::Integrate(float dt) {
    // Exact over the step for constant acceleration g and drag k:
    //   v' = v e + g a,  p' = p + v a + g b,
    // with e = exp(-k dt), a = (1 - e) / k and b = (dt - a) / k (a = dt, b = dt^2 / 2 without drag).
    const float k = std::max(drag, 0.0f);
    float e = 1.0f, a = dt, b = 0.5f * dt * dt;
    // For tiny k * dt, 1 - e loses nearly all its digits in float, so the drag-free values set
    // above are used instead.
    if (k * dt > 1e-5f) {
        e = std::exp(-k * dt);
        a = (1.0f - e) / k;
        b = (dt - a) / k;
    }
    const float gx = gravity.x, gy = gravity.y, gz = gravity.z;
    const std::size_t n = data.count;
    // The arrays are separate vectors, so __restrict holds and lets the compiler work on several
    // particles at once.
    float* __restrict px = data.px.data();
    float* __restrict py = data.py.data();
    float* __restrict pz = data.pz.data();
    float* __restrict vx = data.vx.data();
    float* __restrict vy = data.vy.data();
    float* __restrict vz = data.vz.data();
    float* __restrict age = data.age.data();
    for (std::size_t i = 0; i < n; ++i) {
        // Positions go first because they need the velocity from the start of the step. Without
        // drag, at rest under a gravity of -10, a step of 0.1 moves a particle by -0.05 and leaves
        // its velocity at -1.
        px[i] += vx[i] * a + gx * b;
        py[i] += vy[i] * a + gy * b;
        pz[i] += vz[i] * a + gz * b;
        vx[i] = vx[i] * e + gx * a;
        vy[i] = vy[i] * e + gy * a;
        vz[i] = vz[i] * e + gz * a;
        age[i] += dt;
    }
}

void ParticleSystem::KillOrLinger() {
    const bool linger = trailStride && !trail.dieWithParticle;
    // The index moves on only when the slot is kept: RemoveAt puts the last particle into slot i,
    // and that one still has to be tested.
    for (std::size_t i = 0; i < data.count;) {
        if (!data.lingering[i] && data.age[i] >= data.lifetime[i]) {
            // Must run before the removal, since it reads the particle from slot i.
            FireSubEmitters(EnSubEmitterEvent::DEATH, i);
            if (linger) {
                // The mark also keeps the death from firing again on later frames. The slot is
                // freed once RecordTrails has dropped the last trail point.
                data.lingering[i] = 1;
            } else {
                RemoveAt(i);
                continue;
            }
        } else if (data.lingering[i] && data.trailCount[i] == 0) {
            RemoveAt(i);
            continue;
        }
        ++i;
    }
}

// Fills the gap with the last particle, which costs the same for any count but does not keep the
// order. Each per-particle array has to be copied here, or the moved particle would mix its data
// with that of the removed one.
void ParticleSystem::RemoveAt(std::size_t i) {
    const std::size_t last = data.count - 1;
    if (i != last) {
        for (auto* v : {&data.px, &data.py, &data.pz, &data.vx, &data.vy, &data.vz, &data.age, &data.lifetime,
                        &data.startSize, &data.size, &data.phase, &data.strobeRate})
            (*v)[i] = (*v)[last];
        data.startColor[i] = data.startColor[last];
        data.color[i] = data.color[last];
        data.lingering[i] = data.lingering[last];
        if (trailStride) {
            const auto from = static_cast<std::ptrdiff_t>(last * trailStride);
            const auto to = static_cast<std::ptrdiff_t>(i * trailStride);
            const auto span = static_cast<std::ptrdiff_t>(trailStride);
            for (auto* v : {&data.tx, &data.ty, &data.tz, &data.tTime})
                std::copy(v->begin() + from, v->begin() + from + span, v->begin() + to);
            data.trailHead[i] = data.trailHead[last];
            data.trailCount[i] = data.trailCount[last];
        }
    }
    data.count = last;
}

// Fires the bursts that fall in [from, to) of the cycle, then the two steady rates. With a looping
// duration of 2, a step from 1.9 to 2.1 is handled as [1.9, 2) and then [0, 0.1), so a burst at
// time 0 fires again.
void ParticleSystem::RunEmission(float from, float to, float dt) {
    const Transform& t = GetTransform();
    const glm::vec3 origin = t.Position();
    const glm::quat rotation = t.Rotation();
    Random& random = GetScene().GetRandom();
    // The floor keeps a zero duration from making cycles that take no time.
    const float cycle = std::max(duration, 1e-3f);
    // Limits how many cycles one long step can run through.
    for (int guard = 0; guard < 64; ++guard) {
        const float end = std::min(to, cycle);
        for (const ParticleBurst& burst : bursts) {
            const float interval = std::max(burst.interval, 1e-3f);
            // The first cycle at or after `from`, then each one before `end`.
            int c = burst.time >= from ? 0 : static_cast<int>(std::ceil((from - burst.time) / interval));
            // For a burst at 0.5 with interval 0.1 and from = 0.72, the start is ceil(2.2) = 3,
            // which is time 0.8.
            for (;; ++c) {
                // A negative cycle count never meets this test, so such a burst repeats to the end
                // of the window.
                if (burst.cycles >= 0 && c >= burst.cycles) break;
                const float at = burst.time + static_cast<float>(c) * interval;
                if (at >= end) break;
                // Rounding can put the first computed time just before the window; that cycle
                // belonged to the previous step.
                if (at < from) continue;
                if (burst.probability < 1.0f && random.Value() >= burst.probability) continue;
                EmitFromShape(static_cast<int>(std::lround(burst.count.Pick(random))), origin, rotation,
                              glm::vec3(0.0f), nullptr);
            }
        }
        // A step that ends exactly on the cycle's end goes on to wrap. The new window is then
        // empty, and a burst at time 0 waits for the next step, so it fires once.
        if (to < cycle) {
            cycleTime = to;
            break;
        }
        if (!looping) {
            cycleTime = cycle;
            emitting = false;
            break;
        }
        from = 0.0f;
        to -= cycle;
    }
    if (rateOverTime > 0.0f) {
        // Carries the fraction between frames. At 50 per second and a step of 0.016, each frame
        // adds 0.8: the first emits none, the second reaches 1.6, emits one and keeps 0.6.
        rateCarry += rateOverTime * dt;
        const int n = static_cast<int>(rateCarry);
        rateCarry -= static_cast<float>(n);
        EmitFromShape(n, origin, rotation, glm::vec3(0.0f), nullptr);
    }
    if (rateOverDistance > 0.0f && haveLastPosition) {
        const glm::vec3 step = origin - lastEmitterPosition;
        distanceCarry += glm::length(step) * rateOverDistance;
        const int n = static_cast<int>(distanceCarry);
        distanceCarry -= static_cast<float>(n);
        // Spread along the path, so a fast emitter leaves a line rather than clumps.
        for (int k = 0; k < n; ++k) {
            // For n = 4 the places are 0.25, 0.5, 0.75 and 1 of the way: the last is at the
            // emitter now, and none repeats the previous position.
            const float f = static_cast<float>(k + 1) / static_cast<float>(n);
            EmitFromShape(1, lastEmitterPosition + step * f, rotation, glm::vec3(0.0f), nullptr);
        }
    }
    // Updated even while rateOverDistance is 0, so that switching it on later does not count old
    // movement.
    lastEmitterPosition = origin;
    haveLastPosition = true;
}

void ParticleSystem::UpdateLooks() {
    const bool colorCurve = !colorOverLifetime.Empty();
    const bool sizeCurve = !sizeOverLifetime.Empty();
    const bool blink = strobe.enabled;
    const float duty = strobe.duty;
    const float dim = strobe.dim;
    // The curves are sampled once per frame and read back by linear lookup: exact for
    // the piecewise-linear curves between samples, and far cheaper than a key search per particle.
    constexpr int kSteps = 64;
    // 65 samples plus a copy of the last, so that reading k + 1 stays in bounds at the end of
    // life, where k is 64.
    std::array<glm::vec4, kSteps + 2> colors;
    std::array<float, kSteps + 2> sizes;
    for (int k = 0; k <= kSteps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kSteps);
        colors[static_cast<std::size_t>(k)] = colorCurve ? colorOverLifetime.Evaluate(t) : glm::vec4(1.0f);
        sizes[static_cast<std::size_t>(k)] = sizeCurve ? sizeOverLifetime.Evaluate(t) : 1.0f;
    }
    colors[kSteps + 1] = colors[kSteps];
    sizes[kSteps + 1] = sizes[kSteps];
    const std::size_t n = data.count;
    const float* __restrict age = data.age.data();
    const float* __restrict lifetime = data.lifetime.data();
    const float* __restrict baseSize = data.startSize.data();
    float* __restrict sizeNow = data.size.data();
    const glm::vec4* __restrict baseColor = data.startColor.data();
    glm::vec4* __restrict colorNow = data.color.data();
    for (std::size_t i = 0; i < n; ++i) {
        // Written so that a zero lifetime reads as the end of life, never as NaN.
        const float x =
            age[i] < lifetime[i] ? age[i] / lifetime[i] * static_cast<float>(kSteps) : static_cast<float>(kSteps);
        // An age of 0.51 in a lifetime of 2 gives x = 16.32, so the value lies 0.32 of the way
        // from sample 16 to sample 17.
        const auto k = static_cast<std::size_t>(x);
        const float f = x - static_cast<float>(k);
        // Starts from the birth colour each frame, so fading and dimming do not build up.
        glm::vec4 c = baseColor[i] * (colors[k] + (colors[k + 1] - colors[k]) * f);
        if (blink) {
            // Counts blinks since birth. At 12 per second, age 0.1 and phase 0.5 it is 1.7; the
            // fraction 0.7 is past a duty of 0.5, so the particle is dimmed, alpha included.
            const float cyclePos = age[i] * data.strobeRate[i] + data.phase[i];
            if (cyclePos - std::floor(cyclePos) >= duty) c *= dim;
        }
        colorNow[i] = c;
        sizeNow[i] = baseSize[i] * (sizes[k] + (sizes[k + 1] - sizes[k]) * f);
    }
}

// Each particle's points form a ring: head is the newest entry, and count says how many entries
// going back from it are valid.
void ParticleSystem::RecordTrails() {
    const float now = static_cast<float>(clock);
    const float keep = trail.lifetime;
    const float minDistance2 = trail.minVertexDistance * trail.minVertexDistance;
    const auto stride = static_cast<std::uint16_t>(trailStride);
    for (std::size_t i = 0; i < data.count; ++i) {
        const std::size_t base = i * trailStride;
        std::uint16_t head = data.trailHead[i];
        std::uint16_t count = data.trailCount[i];
        // Drop points that have outlived the trail, oldest first.
        while (count > 0) {
            // With stride 16, head 2 and count 5, this is entry 14, and the trail runs 14, 15, 0,
            // 1, 2. Adding stride keeps the unsigned subtraction from going below zero.
            const std::size_t oldest = base + (head + stride + 1u - count) % stride;
            // Points were stored in time order, so the first one still young enough ends the
            // search.
            if (now - data.tTime[oldest] <= keep) break;
            --count;
        }
        // A dead particle gets no new points, so its trail shrinks to nothing and KillOrLinger can
        // release the slot.
        if (!data.lingering[i]) {
            const float x = data.px[i], y = data.py[i], z = data.pz[i];
            bool add = count == 0;
            if (!add) {
                const std::size_t newest = base + head;
                const float dx = x - data.tx[newest], dy = y - data.ty[newest], dz = z - data.tz[newest];
                // Compares squared distances, which avoids a square root per particle.
                add = dx * dx + dy * dy + dz * dz >= minDistance2;
            }
            if (add) {
                head = static_cast<std::uint16_t>((head + 1u) % stride);
                data.tx[base + head] = x;
                data.ty[base + head] = y;
                data.tz[base + head] = z;
                data.tTime[base + head] = now;
                // In a full ring the new point has replaced the oldest, so count stays at stride.
                if (count < stride) ++count;
            }
        }
        data.trailHead[i] = head;
        data.trailCount[i] = count;
    }
}

void ParticleSystem::CheckStopped() {
    // The system must have been played: one that only emits through EmitAt takes no stop action.
    // IsAlive also waits for the sub-emitters' particles.
    if (!playing || stopHandled || IsAlive()) return;
    // Both flags are settled before the action, so it runs at most once for each Play.
    stopHandled = true;
    playing = false;
    switch (stopAction) {
        case EnStopAction::NONE:
            break;
        case EnStopAction::DISABLE:
            GetGameObject().SetActive(false);
            break;
        case EnStopAction::DESTROY:
            GetScene().Destroy(GetGameObject());
            break;
    }
}

}  // namespace Engine
