/*
 * Defines the firework bursts and registers each as a template named after it. BuildExplosions
 * pairs a name with a form function; when the template is instantiated, that function fills a new
 * root object with particle systems. A form starts with MainStars, which sets common defaults on
 * the root, then overrides what makes it special and adds child systems for smoke, flash and
 * sparks. Overrides have to come after MainStars, or its defaults would replace them. Systems made
 * by Sparks stay idle until the stars' sub-emitter list, set in the form, triggers them.
 */
#include "content/Explosions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/ContentAssets.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/stages/ExplosionSetter.h"

namespace Fireworks::Content {

namespace {

using Engine::ColorGradient;
using Engine::EnParticleShape;
using Engine::FloatCurve;
using Engine::MinMaxFloat;
using Engine::ParticleSystem;

// Bursts happen some 40 m from the launch camera, 8 to 14 m across: stars are
// about a third of a metre, their glow three times that.
const glm::vec3 kFall(0.0f, -3.0f, 0.0f);

// Bright at first, holding most of the life, then gone.
const ColorGradient kFadeLate{{0.0f, {1.4f, 1.4f, 1.4f, 1.0f}},
                              {0.12f, {1, 1, 1, 1}},
                              {0.7f, {1, 1, 1, 0.85f}},
                              {1.0f, {0.8f, 0.6f, 0.5f, 0.0f}}};

// Heart outline in the XY plane, about a unit across, evenly spaced along its length.
std::vector<glm::vec3> HeartOutline(int count) {
    // Equal steps of t would crowd stars where the curve moves slowly, so the curve is first
    // sampled finely, then measured, then cut into equal lengths.
    std::vector<glm::vec3> dense;
    const int samples = 1000;
    for (int i = 0; i < samples; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(samples);
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // Adding 3 roughly centres the heart on the origin: the tip comes to (-17 + 3) / 17 =
        // -0.82 and the notch to (5 + 3) / 17 = 0.47.
        dense.emplace_back(x / 17.0f, (y + 3.0f) / 17.0f, 0.0f);
    }
    std::vector<float> along(1, 0.0f);
    // Goes one past the last sample and wraps to the first, so the final entry is the length of
    // the whole closed outline.
    for (std::size_t i = 1; i <= dense.size(); ++i)
        along.push_back(along.back() + glm::length(dense[i % dense.size()] - dense[i - 1]));
    std::vector<glm::vec3> points;
    std::size_t j = 0;
    for (int k = 0; k < count; ++k) {
        // Stops one step short of the full length, as that point is the first one again. The
        // targets only grow, so j doesn't have to go back.
        const float at = along.back() * static_cast<float>(k) / static_cast<float>(count);
        while (j + 1 < along.size() && along[j + 1] < at) ++j;
        points.push_back(dense[j % dense.size()]);
    }
    return points;
}

// n directions spread evenly over the sphere (a Fibonacci spiral): few stars
// still read as a round burst, with no clumps or holes.
std::vector<glm::vec3> EvenSphere(int n) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < n; ++i) {
        // The half step keeps points off the poles: for n = 16, y runs from 0.9375 down to -0.9375
        // in steps of 0.125. Equal steps in y cover equal areas of a sphere.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        // The golden angle in radians, about 137.5 degrees, which keeps successive points from
        // lining up.
        const float a = 2.39996323f * static_cast<float>(i);
        points.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
    return points;
}

// Defaults shared by the systems here. World space leaves stars flying where they were thrown even
// if the object moves; the callers set the rest.
ParticleSystem& AddSystem(Engine::Scene& s, Engine::GameObject& on) {
    (void)s;
    auto& fx = on.AddComponent<ParticleSystem>();
    fx.duration = 0.2f;
    fx.simulationSpace = Engine::EnSimulationSpace::WORLD;
    return fx;
}

// The stars of a burst on the template's root: one burst, then the object
// removes itself once every star and every spark they made is gone.
ParticleSystem& MainStars(Engine::Scene& s, Engine::GameObject& root, int count, const glm::vec4& color) {
    ParticleSystem& fx = AddSystem(s, root);
    fx.bursts = {{0.0f, static_cast<float>(count)}};
    // The whole burst comes at once, so the capacity equals the count; a smaller one would drop
    // stars.
    fx.maxParticles = count;
    fx.startColor = color;
    fx.colorOverLifetime = kFadeLate;
    fx.stopAction = Engine::EnStopAction::DESTROY;
    auto& setter = root.AddComponent<ExplosionSetter>();
    setter.particle = &fx;
    return fx;
}

// A system that only emits when a parent's star asks it to.
ParticleSystem& Sparks(Engine::Scene& s, Engine::GameObject& root, const char* name, int capacity) {
    Engine::GameObject& child = s.CreateObject(name, &root.GetTransform());
    ParticleSystem& fx = AddSystem(s, child);
    fx.playOnAwake = false;
    // Must hold the sparks of all the stars together, as they can die almost at once: stars times
    // sparks per star.
    fx.maxParticles = capacity;
    return fx;
}

// Points lie at least `spacing` apart, so the count has to grow with the length wanted: at their
// closest, Willow's 40 points at 0.3 span 12 metres, Peony's 10 at 0.25 only 2.5.
void Trail(ParticleSystem& fx, float seconds, float width, int points, float spacing) {
    fx.trail.enabled = true;
    fx.trail.lifetime = seconds;
    fx.trail.width = width;
    fx.trail.maxPoints = points;
    fx.trail.minVertexDistance = spacing;
}

// The bright instant of the break, lighting the smoke for a moment.
void Flash(Engine::Scene& s, Engine::GameObject& root, float size) {
    Engine::GameObject& child = s.CreateObject("Flash", &root.GetTransform());
    ParticleSystem& fx = AddSystem(s, child);
    fx.bursts = {{0.0f, 1.0f}};
    fx.maxParticles = 1;
    fx.startSpeed = 0.0f;
    fx.startSize = size;
    fx.startLifetime = 0.18f;
    fx.startColor = glm::vec4(1.0f, 0.85f, 0.65f, 0.55f);
    fx.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0.6f, 0.3f, 0}}};
    fx.sizeOverLifetime = FloatCurve::Linear(0.6f, 1.0f);
    fx.render.core = 0.2f;
}

// The smoke a break leaves: a few wide, faint puffs lit warm by the flash,
// dimming as the stars fall, gone by the time the stars are.
void Haze(Engine::Scene& s, Engine::GameObject& root, float lifetime) {
    Engine::GameObject& child = s.CreateObject("Haze", &root.GetTransform());
    ParticleSystem& fx = AddSystem(s, child);
    fx.bursts = {{0.0f, 8.0f}};
    fx.maxParticles = 8;
    fx.shape.type = EnParticleShape::SPHERE;
    fx.shape.radius = 2.0f;
    fx.startSpeed = MinMaxFloat(0.3f, 1.0f);
    fx.drag = 0.5f;
    // Used as a light wind: mostly sideways, so the smoke drifts instead of falling.
    fx.gravity = glm::vec3(0.8f, 0.1f, 0.3f);
    // Callers pass a little less than the time their stars and sparks can last. Peony passes 2.0,
    // so its puffs live 1.6 to 2.0 seconds against up to 2.2 for its stars.
    fx.startLifetime = MinMaxFloat(0.8f * lifetime, lifetime);
    fx.startSize = MinMaxFloat(5.0f, 8.0f);
    fx.startColor = glm::vec4(0.6f, 0.58f, 0.62f, 0.12f);
    fx.colorOverLifetime = {{0.0f, {2.2f, 1.8f, 1.4f, 0.0f}},
                            {0.05f, {2.0f, 1.7f, 1.3f, 1.0f}},
                            {0.3f, {1.0f, 1.0f, 1.0f, 0.7f}},
                            {1.0f, {0.8f, 0.8f, 0.9f, 0.0f}}};
    fx.sizeOverLifetime = FloatCurve::Linear(0.7f, 1.4f);
    fx.render.blend = Engine::EnParticleBlend::ALPHA;
    fx.render.core = 0.0f;
    fx.render.halo = 1.0f;
}

void Peony(Engine::Scene& s, Engine::GameObject& root) {
    ParticleSystem& fx = MainStars(s, root, 150, {1.0f, 0.28f, 0.22f, 1.0f});
    fx.shape.type = EnParticleShape::SPHERE_SURFACE;
    fx.shape.radius = 0.3f;
    // So narrow a range keeps the stars on one thin shell; a wide one fills the ball, as Strobe
    // does with 12 to 19.
    fx.startSpeed = MinMaxFloat(19.0f, 20.0f);
    fx.drag = 1.5f;
    fx.gravity = kFall;
    fx.startLifetime = MinMaxFloat(1.7f, 2.2f);
    fx.startSize = 0.75f;
    fx.sizeOverLifetime = FloatCurve{{0.0f, 1.0f}, {0.8f, 0.8f}, {1.0f, 0.3f}};
    Trail(fx, 0.22f, 0.28f, 10, 0.25f);
    Haze(s, root, 2.0f);
    Flash(s, root, 7.0f);
}

void Chrysanthemum(Engine::Scene& s, Engine::GameObject& root) {
    ParticleSystem& fx = MainStars(s, root, 120, {0.55f, 0.75f, 1.0f, 1.0f});
    fx.shape.type = EnParticleShape::SPHERE_SURFACE;
    fx.shape.radius = 0.3f;
    fx.startSpeed = MinMaxFloat(21.0f, 22.0f);
    fx.drag = 1.3f;
    fx.gravity = kFall * 0.8f;
    fx.startLifetime = MinMaxFloat(2.1f, 2.5f);
    fx.startSize = 0.60f;
    Trail(fx, 0.9f, 0.31f, 28, 0.3f);
    fx.trail.colorOverTrail = {{0.0f, {1, 0.95f, 0.8f, 1}}, {0.4f, {1, 0.7f, 0.35f, 1}}, {1.0f, {0.8f, 0.3f, 0.1f, 1}}};
    // The tails keep the gradient above whatever colour the star has.
    fx.trail.inheritParticleColor = false;
    Haze(s, root, 2.3f);
    Flash(s, root, 7.0f);
}

void Willow(Engine::Scene& s, Engine::GameObject& root) {
    const glm::vec4 gold(1.0f, 0.72f, 0.3f, 1.0f);
    ParticleSystem& fx = MainStars(s, root, 90, gold);
    fx.shape.type = EnParticleShape::SPHERE_SURFACE;
    fx.shape.radius = 0.3f;
    fx.startSpeed = MinMaxFloat(24.0f, 26.0f);
    // Strong drag stops the fast start early; the long life then leaves the pull of -4.5 time to
    // draw the stars down into hanging strands.
    fx.drag = 2.2f;
    fx.gravity = glm::vec3(0.0f, -4.5f, 0.0f);
    fx.startLifetime = MinMaxFloat(3.6f, 4.3f);
    fx.startSize = 0.45f;
    fx.colorOverLifetime = {{0.0f, {1.3f, 1.3f, 1.3f, 1}}, {0.5f, {1, 0.9f, 0.8f, 0.9f}}, {1.0f, {1, 0.5f, 0.2f, 0}}};
    Trail(fx, 1.7f, 0.28f, 40, 0.3f);
    // Lets the strands fade out over their own 1.7 seconds instead of vanishing with the star.
    fx.trail.dieWithParticle = false;
    fx.trail.widthOverTrail = FloatCurve{{0.0f, 1.0f}, {0.6f, 0.7f}, {1.0f, 0.2f}};
    fx.trail.colorOverTrail = {{0.0f, {1, 0.9f, 0.7f, 1}}, {1.0f, {1, 0.45f, 0.1f, 1}}};
    Haze(s, root, 3.5f);
    Flash(s, root, 6.0f);
}

void Ring(Engine::Scene& s, Engine::GameObject& root) {
    ParticleSystem& fx = MainStars(s, root, 80, {0.3f, 1.0f, 0.45f, 1.0f});
    fx.shape.type = EnParticleShape::CIRCLE;
    fx.shape.radius = 0.3f;
    // Each ring leans its own way, never so far that it shows as a line.
    Engine::Random& random = s.GetRandom();
    // Drawn each time the template is instantiated, not once when it is registered, so repeated
    // rings differ.
    fx.shape.rotation = {random.Range(-40.0f, 40.0f), random.Range(-30.0f, 30.0f), random.Range(0.0f, 360.0f)};
    fx.startSpeed = 20.0f;
    fx.drag = 1.5f;
    fx.gravity = kFall * 0.5f;
    fx.startLifetime = MinMaxFloat(1.8f, 2.1f);
    fx.startSize = 0.75f;
    Trail(fx, 0.3f, 0.31f, 12, 0.25f);
    // A small core of another colour makes the ring read as a planet.
    Engine::GameObject& coreObject = s.CreateObject("Pistil", &root.GetTransform());
    ParticleSystem& pistil = AddSystem(s, coreObject);
    pistil.bursts = {{0.0f, 30.0f}};
    pistil.maxParticles = 30;
    pistil.shape.type = EnParticleShape::SPHERE_SURFACE;
    // About a third of the ring's speed with the same drag, so the core stays well inside it.
    pistil.startSpeed = MinMaxFloat(6.0f, 6.5f);
    pistil.drag = 1.5f;
    pistil.gravity = kFall * 0.5f;
    pistil.startLifetime = MinMaxFloat(1.2f, 1.5f);
    pistil.startSize = 0.52f;
    pistil.startColor = glm::vec4(1.0f, 0.9f, 0.55f, 1.0f);
    pistil.colorOverLifetime = kFadeLate;
    Haze(s, root, 1.9f);
    Flash(s, root, 5.0f);
}

void Palm(Engine::Scene& s, Engine::GameObject& root) {
    // Comets spread evenly over all but the lowest part of the sky, turned a random way.
    std::vector<glm::vec3> fan;
    // The heights step down by 0.125 from 0.9375, so the test keeps 12 of the 16: the twelfth lies
    // at -0.4375, the next at -0.5625.
    for (const glm::vec3& d : EvenSphere(16))
        if (d.y > -0.45f) fan.push_back(d);
    ParticleSystem& fx = MainStars(s, root, static_cast<int>(fan.size()), {1.0f, 0.62f, 0.2f, 1.0f});
    fx.shape.type = EnParticleShape::POINTS;
    fx.shape.points = fan;
    fx.shape.rotation = {0.0f, s.GetRandom().Range(0.0f, 360.0f), 0.0f};
    fx.startSpeed = 17.0f;
    fx.drag = 1.0f;
    fx.gravity = glm::vec3(0.0f, -6.0f, 0.0f);
    fx.startLifetime = MinMaxFloat(2.2f, 2.5f);
    fx.startSize = 1.35f;
    fx.render.core = 0.8f;
    Trail(fx, 1.1f, 0.84f, 40, 0.25f);
    fx.trail.dieWithParticle = false;
    fx.trail.widthOverTrail = FloatCurve{{0.0f, 1.0f}, {0.3f, 0.75f}, {1.0f, 0.1f}};
    // Each comet ends in a spray of glitter.
    ParticleSystem& glitter = Sparks(s, root, "Glitter", static_cast<int>(fan.size()) * 14);
    glitter.shape.type = EnParticleShape::POINT;
    glitter.startSpeed = MinMaxFloat(2.0f, 5.0f);
    glitter.drag = 1.5f;
    glitter.gravity = kFall;
    glitter.startLifetime = MinMaxFloat(0.6f, 1.1f);
    glitter.startSize = 0.38f;
    glitter.colorOverLifetime = {{0.0f, {1.5f, 1.5f, 1.5f, 1}}, {1.0f, {1, 0.6f, 0.3f, 0}}};
    glitter.strobe.enabled = true;
    glitter.strobe.frequency = MinMaxFloat(10.0f, 18.0f);
    // Fourteen sparks for each comet that dies, the same figure as in the capacity above: 12
    // comets need 168. Change both together.
    fx.subEmitters = {{&glitter, Engine::EnSubEmitterEvent::DEATH, 14.0f}};
    Haze(s, root, 2.3f);
    Flash(s, root, 6.0f);
}

void Crossette(Engine::Scene& s, Engine::GameObject& root) {
    constexpr int kStars = 20;
    ParticleSystem& fx = MainStars(s, root, kStars, {1.0f, 0.85f, 0.3f, 1.0f});
    fx.shape.type = EnParticleShape::POINTS;
    fx.shape.points = EvenSphere(kStars);
    fx.shape.randomOrientation = true;
    fx.startSpeed = MinMaxFloat(15.0f, 16.0f);
    fx.drag = 1.0f;
    fx.gravity = kFall * 0.7f;
    fx.startLifetime = MinMaxFloat(0.85f, 0.95f);
    fx.startSize = 0.75f;
    // Drops the fade from MainStars, which would dim the stars to nothing just before they split.
    fx.colorOverLifetime = {};
    Trail(fx, 0.35f, 0.31f, 14, 0.25f);
    // Every star splits into four, each cross turned its own way.
    ParticleSystem& split = Sparks(s, root, "Split", kStars * 4);
    split.shape.type = EnParticleShape::POINTS;
    // Four directions in one plane make the cross; the random orientation then tilts it.
    split.shape.points = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    split.shape.randomOrientation = true;
    split.startSpeed = MinMaxFloat(9.0f, 9.5f);
    split.drag = 1.3f;
    split.gravity = kFall;
    split.startLifetime = MinMaxFloat(1.1f, 1.4f);
    split.startSize = 0.60f;
    split.colorOverLifetime = kFadeLate;
    Trail(split, 0.5f, 0.25f, 16, 0.2f);
    // The count of 4 matches the four directions above and the capacity of 20 * 4 = 80.
    fx.subEmitters = {{&split, Engine::EnSubEmitterEvent::DEATH, 4.0f, 1.0f, true, 0.5f}};
    Haze(s, root, 1.8f);
    Flash(s, root, 5.0f);
}

void Heart(Engine::Scene& s, Engine::GameObject& root) {
    const std::vector<glm::vec3> outline = HeartOutline(64);
    ParticleSystem& fx = MainStars(s, root, static_cast<int>(outline.size()), {1.0f, 0.3f, 0.6f, 1.0f});
    fx.shape.type = EnParticleShape::POINTS;
    fx.shape.points = outline;
    // Turned a little towards one side or the other, still facing the crowd.
    fx.shape.rotation = {0.0f, s.GetRandom().Range(-25.0f, 25.0f), s.GetRandom().Range(-12.0f, 12.0f)};
    // One speed for the whole outline, with no range: uneven speeds would blur the figure.
    fx.startSpeed = 19.0f;
    fx.drag = 1.7f;
    fx.gravity = glm::vec3(0.0f, -0.8f, 0.0f);
    fx.startLifetime = MinMaxFloat(2.2f, 2.4f);
    fx.startSize = 0.75f;
    Trail(fx, 0.3f, 0.28f, 12, 0.25f);
    Haze(s, root, 2.2f);
    Flash(s, root, 5.0f);
}

void Strobe(Engine::Scene& s, Engine::GameObject& root) {
    // Many small, hot stars, each blinking hard on and off at its own beat.
    ParticleSystem& fx = MainStars(s, root, 180, {1.0f, 1.0f, 1.0f, 1.0f});
    fx.shape.type = EnParticleShape::SPHERE;
    fx.shape.radius = 0.5f;
    fx.startSpeed = MinMaxFloat(12.0f, 19.0f);
    fx.drag = 1.4f;
    fx.gravity = kFall * 0.8f;
    fx.startLifetime = MinMaxFloat(2.0f, 2.8f);
    fx.startSize = 0.62f;
    fx.colorOverLifetime = {{0.0f, {1.8f, 1.8f, 1.8f, 1}}, {0.7f, {1.5f, 1.5f, 1.5f, 1}}, {1.0f, {1, 0.9f, 0.8f, 0}}};
    fx.render.core = 1.0f;
    fx.render.halo = 2.5f;
    fx.strobe.enabled = true;
    fx.strobe.frequency = MinMaxFloat(9.0f, 15.0f);
    // Lit for 30% of each beat and, with dim at zero, dark for the rest: at 10 beats a second,
    // about 0.03 seconds of light.
    fx.strobe.duty = 0.3f;
    fx.strobe.dim = 0.0f;
    // Dying stars crackle: a few tiny, fast-blinking sparks each.
    ParticleSystem& crackle = Sparks(s, root, "Crackle", 180 * 6);
    crackle.shape.type = EnParticleShape::POINT;
    crackle.startSpeed = MinMaxFloat(2.0f, 4.5f);
    crackle.drag = 2.0f;
    crackle.startLifetime = MinMaxFloat(0.15f, 0.4f);
    crackle.startSize = 0.45f;
    crackle.startColor = glm::vec4(1.0f, 0.95f, 0.75f, 1.0f);
    crackle.render.core = 1.0f;
    crackle.strobe.enabled = true;
    crackle.strobe.frequency = MinMaxFloat(20.0f, 30.0f);
    // The capacity of 180 * 6 = 1080 covers the upper end of this range, even if the stars die
    // together.
    fx.subEmitters = {{&crackle, Engine::EnSubEmitterEvent::DEATH, MinMaxFloat(4.0f, 6.0f), 1.0f, false}};
    Haze(s, root, 2.4f);
    Flash(s, root, 6.0f);
}

}  // namespace

ExplosionLibrary BuildExplosions(Engine::Scene&, ContentAssets& assets) {
    using Form = void (*)(Engine::Scene&, Engine::GameObject&);
    // DrawForm in Cups.cpp picks its icon by these names, so a new or renamed form falls back to
    // the plain star there until it gets a branch.
    const std::pair<const char*, Form> forms[] = {
        {"Peony", Peony}, {"Chrysanthemum", Chrysanthemum}, {"Willow", Willow}, {"Ring", Ring},
        {"Palm", Palm},   {"Crossette", Crossette},         {"Heart", Heart},   {"Strobe", Strobe},
    };
    ExplosionLibrary library;
    // Names and forms grow together, so an index means the same form in both; BuildCups relies on
    // it.
    for (const auto& [name, build] : forms) {
        const std::string key = std::string("Explosion/") + name;
        library.names.push_back(name);
        // No burst is built yet: the lambda runs per instance. It holds its own copies of key and
        // build, as the loop's variables are gone by then.
        library.forms.push_back(&assets.library.Add(
            key, [key, build = build](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                Engine::GameObject& root = s.CreateObject(key, parent);
                build(s, root);
                return root;
            }));
    }
    // Peony, as the first in the table; front() needs the table to have at least one entry.
    library.defaultForm = library.forms.front();
    return library;
}

}  // namespace Fireworks::Content
