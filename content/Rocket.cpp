/*
 * Turns a tube object into a launchable rocket by giving it a flight component and three looping
 * particle systems, built as children at its base. A small scene service carries the fallback cup
 * between the two public functions: BuildDefaultBurstCup fills it and AddRocketLaunch reads it.
 * The read happens once, while the rocket is being set up, which is why the cup has to be built
 * first. None of the effects starts by itself; they are handed to the flight component as a list.
 */
#include "content/Rocket.h"

#include "content/ContentAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/fx/ParticleSystem.h"
#include "game/stages/CupData.h"
#include "game/stages/RocketLaunch.h"

namespace Fireworks::Content {

namespace {

using Engine::MinMaxFloat;
using Engine::ParticleSystem;

// The cup every rocket of the scene bursts from when a filling names no form.
struct DefaultBurst : Engine::SceneService {
    explicit DefaultBurst(Engine::Scene&) {}
    // Set by BuildDefaultBurstCup; a second call points it at the newer cup.
    Engine::Ref<CupData> cup;
};

// A particle system on a new child at the tube's base that waits for the launch.
ParticleSystem& Exhaust(Engine::Scene& scene, Engine::GameObject& tubeRoot, const char* name) {
    // Parented to the tube, so the emitter moves with it.
    Engine::GameObject& child = scene.CreateObject(name, &tubeRoot.GetTransform());
    // Cones fly along their local +Y: turned over, they blow downwards.
    child.GetTransform().SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
    auto& fx = child.AddComponent<ParticleSystem>();
    // Nothing may stream out while the tube still stands on the ground. Looping then repeats the
    // one-second cycle, so a flight longer than a second keeps its exhaust.
    fx.playOnAwake = false;
    fx.looping = true;
    fx.duration = 1.0f;
    // In world space the particles already emitted stay where they were born and form a trail; in
    // local space the whole plume would be carried along with the tube.
    fx.simulationSpace = Engine::EnSimulationSpace::WORLD;
    return fx;
}

}  // namespace

void AddRocketLaunch(Engine::Scene& scene, ContentAssets&, Engine::GameObject& tubeRoot, float tubeHeight) {
    auto& launch = tubeRoot.AddComponent<RocketLaunch>();
    launch.takeOffAltitude = kTakeOffAltitude;
    launch.defaultExplosionPrefab = scene.Service<DefaultBurst>().cup;
    // Two percent of the height above the base: a tube 2 units tall has its exhaust start at 0.04.
    const float base = tubeHeight * 0.02f;

    ParticleSystem& flame = Exhaust(scene, tubeRoot, "Flame");
    flame.GetTransform().SetLocalPosition({0.0f, base, 0.0f});
    flame.maxParticles = 200;
    // With lives of at most 0.2 seconds, 260 a second keeps no more than about 52 flames alive, so
    // the cap of 200 is not reached.
    flame.rateOverTime = 260.0f;
    flame.shape.type = Engine::EnParticleShape::CONE;
    flame.shape.angle = 10.0f;
    flame.shape.radius = 0.03f;
    flame.startSpeed = MinMaxFloat(5.0f, 8.0f);
    flame.startLifetime = MinMaxFloat(0.1f, 0.2f);
    flame.startSize = MinMaxFloat(0.35f, 0.55f);
    flame.startColor = glm::vec4(1.0f, 0.75f, 0.35f, 1.0f);
    flame.colorOverLifetime = {
        {0.0f, {1.4f, 1.3f, 1.1f, 1}}, {0.5f, {1, 0.6f, 0.3f, 0.8f}}, {1.0f, {0.8f, 0.2f, 0.05f, 0}}};
    flame.sizeOverLifetime = Engine::FloatCurve::Linear(1.0f, 0.3f);
    flame.render.core = 0.9f;

    // Sparks spat out along the way: what marks the climb from afar.
    ParticleSystem& sparks = Exhaust(scene, tubeRoot, "Sparks");
    sparks.GetTransform().SetLocalPosition({0.0f, base, 0.0f});
    sparks.maxParticles = 400;
    // Emission by distance keeps the trail equally dense at any speed: a climb of 30 units gives
    // about 180 sparks, besides the 30 a second added by time.
    sparks.rateOverDistance = 6.0f;
    sparks.rateOverTime = 30.0f;
    sparks.shape.type = Engine::EnParticleShape::CONE;
    sparks.shape.angle = 35.0f;
    sparks.startSpeed = MinMaxFloat(1.5f, 4.0f);
    sparks.startLifetime = MinMaxFloat(0.4f, 0.9f);
    sparks.startSize = MinMaxFloat(0.2f, 0.3f);
    sparks.startColor = glm::vec4(1.0f, 0.8f, 0.45f, 1.0f);
    sparks.colorOverLifetime = {{0.0f, {1.3f, 1.3f, 1.3f, 1}}, {1.0f, {1, 0.4f, 0.1f, 0}}};
    sparks.gravity = glm::vec3(0.0f, -5.0f, 0.0f);
    sparks.drag = 1.0f;
    sparks.strobe.enabled = true;
    sparks.strobe.frequency = MinMaxFloat(8.0f, 16.0f);
    sparks.strobe.duty = 0.6f;
    sparks.strobe.dim = 0.2f;

    // Smoke hangs where the rocket passed, widening as it drifts.
    ParticleSystem& smoke = Exhaust(scene, tubeRoot, "Smoke");
    smoke.GetTransform().SetLocalPosition({0.0f, base, 0.0f});
    smoke.maxParticles = 300;
    // Half as dense per unit as the sparks, but each puff lives 2 to 3 seconds: 30 units of climb
    // give about 90 puffs, and the rate over time keeps at most 36 more alive, within the cap of
    // 300.
    smoke.rateOverDistance = 3.0f;
    smoke.rateOverTime = 12.0f;
    smoke.shape.type = Engine::EnParticleShape::CONE;
    smoke.shape.angle = 25.0f;
    smoke.startSpeed = MinMaxFloat(0.3f, 1.2f);
    smoke.startLifetime = MinMaxFloat(2.0f, 3.0f);
    smoke.startSize = MinMaxFloat(0.6f, 1.0f);
    smoke.startColor = glm::vec4(0.55f, 0.53f, 0.58f, 0.3f);
    // Alpha rises from 0 during the first 8 percent of life, 0.16 seconds for a puff that lives 2,
    // so smoke does not pop into view at the nozzle.
    smoke.colorOverLifetime = {{0.0f, {1.6f, 1.3f, 1.0f, 0.0f}},
                               {0.08f, {1.3f, 1.1f, 1.0f, 1}},
                               {0.4f, {1, 1, 1, 0.7f}},
                               {1.0f, {1, 1, 1, 0}}};
    smoke.sizeOverLifetime = Engine::FloatCurve::Linear(0.6f, 3.0f);
    // Positive, so smoke drifts up, where the sparks' negative value pulls them down.
    smoke.gravity = glm::vec3(0.0f, 0.25f, 0.0f);
    smoke.drag = 1.2f;
    // Alpha blending lets the grey cover what is behind it; added light could only brighten it.
    smoke.render.blend = Engine::EnParticleBlend::ALPHA;
    smoke.render.core = 0.0f;
    smoke.render.halo = 1.0f;

    launch.flightEffects = {&flame, &sparks, &smoke};
}

void BuildDefaultBurstCup(Engine::Scene& scene, const Engine::ObjectTemplate* form) {
    Engine::GameObject& holder = scene.CreateObject("DefaultBurstCup");
    // Switched off before the cup is added, so the component never sits on an active object.
    holder.SetActive(false);
    auto& cup = holder.AddComponent<CupData>();
    cup.obj = form;
    scene.Service<DefaultBurst>().cup = &cup;
}

}  // namespace Fireworks::Content
