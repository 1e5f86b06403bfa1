/*
 * Runs particle systems through whole frames, or by hand through Emit and Simulate, and checks how
 * many particles live, where they are and how they look. Make switches the object off, configures
 * the system and switches the object on, so a system that plays by itself starts with its settings
 * in place. The tests then read the results from the per-field arrays of Particles(). Several
 * tests replace `scene` to begin afresh, which destroys the objects of the old one, so references
 * from before must not be used after.
 */
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::EnParticleShape;
using Engine::ParticleSystem;

// Particle data lies in one array per component, so a position is gathered from three. The index
// must be below ParticleCount(), and the result is in simulation space, which SimulationToWorld()
// turns into world coordinates.
glm::vec3 PositionOf(const ParticleSystem& s, std::size_t i) {
    const auto& d = s.Particles();
    return {d.px[i], d.py[i], d.pz[i]};
}
glm::vec3 VelocityOf(const ParticleSystem& s, std::size_t i) {
    const auto& d = s.Particles();
    return {d.vx[i], d.vy[i], d.vz[i]};
}

class ParticleSystemTest : public TestSupport::SceneFixture {
protected:
    // A system configured before its object becomes active, the way templates build them.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& configure, const glm::vec3& at = glm::vec3(0.0f),
                         const char* name = "Fx") {
        auto& object = Create(name);
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        auto& system = object.AddComponent<ParticleSystem>();
        // Long enough that particles outlive the checks of tests which don't choose a lifetime, so
        // their counts change only through emission. It is set before configure runs, which may
        // replace it.
        system.startLifetime = 10.0f;
        configure(system);
        object.SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    struct Case {
        const char* what;
        Engine::ParticleBurst burst;
        float duration;
        bool looping;
        std::vector<std::pair<float, std::size_t>> countAt;  // seconds after play -> live particles
    };
    // A burst's values are its time, count, number of cycles, time between cycles and chance to
    // fire. {0.1, 5, 3, 0.2} fires at 0.1, 0.3 and 0.5 s, which gives 5 particles at 0.2 s, 10 at
    // 0.35 s, 15 at 0.55 s and no more after. A looping system fires again in each duration, so 4
    // particles become 8 just after 1 s.
    const Case cases[] = {
        {"at the start, in the first frame", {0.0f, 12.0f}, 5.0f, false, {{0.0f, 0}, {0.02f, 12}, {3.0f, 12}}},
        {"later in the cycle", {0.5f, 7.0f}, 5.0f, false, {{0.45f, 0}, {0.55f, 7}}},
        {"repeated cycles", {0.1f, 5.0f, 3, 0.2f}, 5.0f, false, {{0.2f, 5}, {0.35f, 10}, {0.55f, 15}, {2.0f, 15}}},
        {"again in each loop", {0.0f, 4.0f}, 1.0f, true, {{0.5f, 4}, {1.05f, 8}, {2.05f, 12}}},
        {"never, when it always fails", {0.0f, 4.0f, 1, 0.1f, 0.0f}, 5.0f, false, {{0.5f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = std::make_unique<Engine::Scene>(kSeed);
        ParticleSystem& system = Make([&](ParticleSystem& s) {
            s.bursts = {c.burst};
            s.duration = c.duration;
            s.looping = c.looping;
        });
        float elapsed = 0.0f;
        for (const auto& [at, expected] : c.countAt) {
            // Time only runs forward here, so the entries must be in rising order. At 0.0 no frame
            // has run and the count is still 0, even for a burst at the start.
            if (at > elapsed) StepSeconds(at - elapsed);
            elapsed = at;
            EXPECT_EQ(system.ParticleCount(), expected) << "at " << at << " s";
        }
    }
}

TEST_F(ParticleSystemTest, RatesEmitEvenlyOverTimeAndAlongThePath) {
    ParticleSystem& timed = Make([](ParticleSystem& s) { s.rateOverTime = 50.0f; });
    StepSeconds(1.0f);
    EXPECT_NEAR(static_cast<double>(timed.ParticleCount()), 50.0, 1.0);

    ParticleSystem& trail = Make([](ParticleSystem& s) { s.rateOverDistance = 2.0f; }, glm::vec3(0.0f), "Moving");
    StepFrames(1);
    trail.GetTransform().SetPosition({10, 0, 0});
    StepFrames(1);
    // 10 units travelled at 2 particles a unit make 20. They stand 0.5 apart, the first at 0.5 and
    // the last at the emitter's new place, 10.
    ASSERT_EQ(trail.ParticleCount(), 20u);
    // Spread along the way travelled, not heaped at its end.
    float lowest = 100.0f, highest = -100.0f;
    for (std::size_t i = 0; i < trail.ParticleCount(); ++i) {
        lowest = std::min(lowest, PositionOf(trail, i).x);
        highest = std::max(highest, PositionOf(trail, i).x);
    }
    EXPECT_NEAR(lowest, 0.5f, 1e-3f);
    EXPECT_NEAR(highest, 10.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, ParticlesEndWithTheirLifetimeAndEmissionEndsWithTheDuration) {
    ParticleSystem& fixed = Make([](ParticleSystem& s) {
        s.startLifetime = 0.5f;
        s.bursts = {{0.0f, 10.0f}};
        s.duration = 1.0f;
    });
    ParticleSystem& ranged = Make([](ParticleSystem& s) {
        s.startLifetime = Engine::MinMaxFloat(0.2f, 0.8f);
        s.bursts = {{0.0f, 200.0f}};
        s.maxParticles = 200;
    });
    // The checks fall at 0.45, 0.55, 0.85 and 1.05 s. Particles of the fixed system die at 0.5 s,
    // yet it still counts as emitting until its duration of 1 s is over. The ranged lifetimes lie
    // between 0.2 and 0.8 s, so at 0.45 s some have ended, and by 0.85 s all have.
    StepSeconds(0.45f);
    EXPECT_EQ(fixed.ParticleCount(), 10u);
    EXPECT_LT(ranged.ParticleCount(), 200u);
    EXPECT_GT(ranged.ParticleCount(), 0u);
    StepSeconds(0.1f);
    EXPECT_EQ(fixed.ParticleCount(), 0u);
    EXPECT_TRUE(fixed.IsEmitting());
    StepSeconds(0.3f);
    EXPECT_EQ(ranged.ParticleCount(), 0u);
    StepSeconds(0.2f);
    EXPECT_FALSE(fixed.IsEmitting());
    EXPECT_FALSE(fixed.IsAlive());
}

TEST_F(ParticleSystemTest, CapacityDropsWhatDoesNotFit) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.maxParticles = 5;
        s.bursts = {{0.0f, 10.0f}};
    });
    StepFrames(2);
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_EQ(system.Particles().px.size(), 5u);
}

TEST_F(ParticleSystemTest, GravityAndDragFollowTheExactPathAtAnyFrameRate) {
    const glm::vec3 g(0.0f, -9.81f, 0.0f);
    const glm::vec3 v0(3.0f, 8.0f, -1.0f);
    const float t = 1.2f;
    for (const float k : {0.0f, 0.8f, 3.0f}) {
        glm::vec3 expected;
        if (k == 0.0f) {
            expected = v0 * t + 0.5f * g * t * t;
        } else {
            // The closed solution of dv/dt = g - k * v, where a is the distance covered per unit
            // of starting speed. It divides by k, so a drag of zero needs the plain formula above.
            const float a = (1.0f - std::exp(-k * t)) / k;
            expected = v0 * a + g / k * (t - a);
        }
        // Each of these goes into 1.2 s a whole number of times: 72, 18 and 4 steps. A step size
        // that did not would end the run at another time than `expected` is worked out for.
        for (const float dt : {1.0f / 60.0f, 1.0f / 15.0f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << "drag " << k << ", dt " << dt);
            scene = std::make_unique<Engine::Scene>(kSeed);
            ParticleSystem& system = Make([&](ParticleSystem& s) {
                s.playOnAwake = false;
                s.shape.type = EnParticleShape::POINTS;
                s.shape.points = {glm::normalize(v0)};
                s.startSpeed = glm::length(v0);
                s.gravity = g;
                s.drag = k;
            });
            system.Emit(1);
            const int steps = static_cast<int>(std::lround(t / dt));
            for (int i = 0; i < steps; ++i) system.Simulate(dt);
            const glm::vec3 p = PositionOf(system, 0);
            EXPECT_NEAR(p.x, expected.x, 2e-3f);
            EXPECT_NEAR(p.y, expected.y, 2e-3f);
            EXPECT_NEAR(p.z, expected.z, 2e-3f);
        }
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticlesInTheEmittersFrame) {
    const glm::vec3 at(5.0f, 2.0f, -3.0f);
    const glm::quat turn = Engine::Transform::FromEuler({90.0f, 30.0f, 0.0f});
    struct Case {
        const char* what;
        EnParticleShape type;
        float radius;
        float thickness;
        // Checks one particle's offset from the emitter and its unit direction, both in the emitter's frame.
        std::function<void(const glm::vec3& offset, const glm::vec3& direction)> check;
    };
    const Case cases[] = {
        {"point", EnParticleShape::POINT, 3.0f, 0.0f,
         [](const glm::vec3& o, const glm::vec3&) { EXPECT_NEAR(glm::length(o), 0.0f, 1e-4f); }},
        {"sphere surface", EnParticleShape::SPHERE_SURFACE, 2.0f, 0.0f,
         [](const glm::vec3& o, const glm::vec3& d) {
             EXPECT_NEAR(glm::length(o), 2.0f, 1e-3f);
             EXPECT_NEAR(glm::dot(glm::normalize(o), d), 1.0f, 1e-3f);
         }},
        {"sphere", EnParticleShape::SPHERE, 2.0f, 0.0f,
         [](const glm::vec3& o, const glm::vec3& d) {
             EXPECT_LE(glm::length(o), 2.0f + 1e-3f);
             if (glm::length(o) > 1e-3f) {
                 EXPECT_NEAR(glm::dot(glm::normalize(o), d), 1.0f, 1e-3f);
             }
         }},
        {"ring", EnParticleShape::CIRCLE, 4.0f, 0.0f,
         [](const glm::vec3& o, const glm::vec3& d) {
             EXPECT_NEAR(o.z, 0.0f, 1e-3f);
             EXPECT_NEAR(glm::length(o), 4.0f, 1e-3f);
             EXPECT_NEAR(d.z, 0.0f, 1e-3f);
             EXPECT_NEAR(glm::dot(glm::normalize(o), d), 1.0f, 1e-3f);
         }},
        {"thick ring", EnParticleShape::CIRCLE, 4.0f, 0.5f,
         [](const glm::vec3& o, const glm::vec3&) {
             EXPECT_NEAR(o.z, 0.0f, 1e-3f);
             // A thickness of 0.5 lets particles start in the outer half of the radius, from 4 *
             // (1 - 0.5) = 2 up to 4; with 0 they all sit on the rim.
             EXPECT_GE(glm::length(o), 2.0f - 1e-3f);
             EXPECT_LE(glm::length(o), 4.0f + 1e-3f);
         }},
        {"cone", EnParticleShape::CONE, 0.5f, 0.0f,
         [](const glm::vec3& o, const glm::vec3& d) {
             EXPECT_NEAR(o.y, 0.0f, 1e-3f);
             EXPECT_LE(glm::length(o), 0.5f + 1e-3f);
             // The cone opens along +Y from a disc in the XZ plane, unlike the circle, which lies
             // in the XY plane. A direction within 20 degrees of +Y has a y of at least cos(20),
             // about 0.94.
             EXPECT_GE(d.y, std::cos(glm::radians(20.0f)) - 1e-3f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = std::make_unique<Engine::Scene>(kSeed);
        ParticleSystem& system = Make(
            [&](ParticleSystem& s) {
                s.playOnAwake = false;
                s.maxParticles = 300;
                s.shape.type = c.type;
                s.shape.radius = c.radius;
                s.shape.radiusThickness = c.thickness;
                s.shape.angle = 20.0f;
            },
            at);
        system.GetTransform().SetRotation(turn);
        system.Emit(300);
        ASSERT_EQ(system.ParticleCount(), 300u);
        const glm::quat back = glm::inverse(turn);
        for (std::size_t i = 0; i < system.ParticleCount(); ++i) {
            // Taking away the emitter's place and undoing its turn brings each particle back to
            // the emitter's frame, so the checks need not know `at` or `turn`.
            const glm::vec3 offset = back * (PositionOf(system, i) - at);
            const glm::vec3 direction = back * glm::normalize(VelocityOf(system, i));
            c.check(offset, direction);
            if (testing::Test::HasFailure()) return;
        }
    }
}

TEST_F(ParticleSystemTest, PointSetFiguresGrowWithoutChangingShape) {
    const std::vector<glm::vec3> heart = {{0, -1, 0}, {0.8f, 0.3f, 0}, {0, 0.6f, 0}, {-0.8f, 0.3f, 0}};
    ParticleSystem& system = Make(
        [&](ParticleSystem& s) {
            s.playOnAwake = false;
            s.shape.type = EnParticleShape::POINTS;
            s.shape.points = heart;
            s.shape.radius = 0.5f;
            s.startSpeed = 6.0f;
        },
        {1, 1, 1});
    system.Emit(8);
    ASSERT_EQ(system.ParticleCount(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const glm::vec3 point = heart[i % heart.size()];
        const glm::vec3 offset = PositionOf(system, i) - glm::vec3(1, 1, 1);
        // The points are not brought to unit length: each scales both the offset and the velocity,
        // so far points fly faster and the outline only grows. For (0.8, 0.3, 0) the particle
        // starts at (0.4, 0.15, 0) and flies at (4.8, 1.8, 0). Eight particles go twice round the
        // four points.
        EXPECT_NEAR(glm::length(offset - point * 0.5f), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(VelocityOf(system, i) - point * 6.0f), 0.0f, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesRideAlong) {
    auto configure = [](Engine::EnSimulationSpace space) {
        return [space](ParticleSystem& s) {
            s.startSpeed = 0.0f;
            s.bursts = {{0.0f, 1.0f}};
            s.simulationSpace = space;
        };
    };
    ParticleSystem& world = Make(configure(Engine::EnSimulationSpace::WORLD), {0, 0, 0}, "World");
    ParticleSystem& local = Make(configure(Engine::EnSimulationSpace::LOCAL), {0, 0, 0}, "Local");
    // The particles have to be born before the emitters move. They have no speed of their own, so
    // any movement seen afterwards comes from the emitter.
    StepFrames(1);
    world.GetTransform().SetPosition({0, 5, 0});
    local.GetTransform().SetPosition({0, 5, 0});
    StepFrames(1);
    const auto drawnAt = [](const ParticleSystem& s) {
        return glm::vec3(s.SimulationToWorld() * glm::vec4(PositionOf(s, 0), 1.0f));
    };
    EXPECT_NEAR(drawnAt(world).y, 0.0f, 1e-5f);
    EXPECT_NEAR(drawnAt(local).y, 5.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, SubEmittersFireWhereParticlesAreBornAndDie) {
    ParticleSystem* deaths = nullptr;
    ParticleSystem* births = nullptr;
    auto child = [&](const char* name) -> ParticleSystem& {
        return Make(
            [](ParticleSystem& s) {
                s.playOnAwake = false;
                s.startSpeed = 0.0f;
                s.startLifetime = 5.0f;
            },
            glm::vec3(0.0f), name);
    };
    deaths = &child("Split");
    births = &child("Spark");
    const glm::vec4 red(1, 0, 0, 1);
    ParticleSystem& parent = Make([&](ParticleSystem& s) {
        s.startLifetime = 0.25f;
        s.startSpeed = 4.0f;
        s.startColor = red;
        s.bursts = {{0.0f, 3.0f}};
        s.subEmitters = {{deaths, Engine::EnSubEmitterEvent::DEATH, 4.0f},
                         {births, Engine::EnSubEmitterEvent::BIRTH, 2.0f, 1.0f, false}};
    });
    StepFrames(1);
    // Three births with 2 sparks each make 6; later, three deaths with 4 each make 12.
    EXPECT_EQ(births->ParticleCount(), 6u);
    EXPECT_EQ(deaths->ParticleCount(), 0u);
    StepSeconds(0.2f);
    std::vector<glm::vec3> lastSeen;
    for (std::size_t i = 0; i < parent.ParticleCount(); ++i) lastSeen.push_back(PositionOf(parent, i));
    StepSeconds(0.1f);
    EXPECT_EQ(parent.ParticleCount(), 0u);
    ASSERT_EQ(deaths->ParticleCount(), 12u);
    for (std::size_t i = 0; i < deaths->ParticleCount(); ++i) {
        EXPECT_EQ(deaths->Particles().startColor[i], red) << "inherits the parent's colour";
        // Each split starts where a parent star ended: at most one frame past where it was last seen.
        float nearest = 1e9f;
        for (const glm::vec3& p : lastSeen) nearest = std::min(nearest, glm::length(PositionOf(*deaths, i) - p));
        // The split particles have no speed, so they mark the place of death. Between the two
        // looks 0.1 s passes, in which a star at 4 units a second covers at most 0.4.
        EXPECT_LT(nearest, 4.0f * 0.1f + 1e-3f);
    }
    EXPECT_EQ(births->Particles().startColor[0], glm::vec4(1.0f)) << "keeps its own colour";
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLifetimeAndStrobesBlink) {
    ParticleSystem& system = Make([](ParticleSystem& s) {
        s.startLifetime = 1.0f;
        s.startSize = 2.0f;
        s.startColor = glm::vec4(1.0f, 0.5f, 1.0f, 1.0f);
        s.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 1, 0}}};
        s.sizeOverLifetime = Engine::FloatCurve::Linear(1.0f, 0.0f);
        s.bursts = {{0.0f, 1.0f}};
    });
    ParticleSystem& strobe = Make([](ParticleSystem& s) {
        s.startLifetime = 5.0f;
        s.strobe.enabled = true;
        s.strobe.frequency = 4.0f;
        s.strobe.duty = 0.5f;
        s.bursts = {{0.0f, 200.0f}};
        s.maxParticles = 200;
    });
    StepFrames(1);   // born
    StepFrames(30);  // half a second old
    // At half its life the gradient gives (0.5, 0.5, 1, 0.5), which multiplies the start colour
    // (1, 0.5, 1, 1) to (0.5, 0.25, 1, 0.5). The size curve gives 0.5, so 2 becomes 1.
    const glm::vec4 c = system.Particles().color[0];
    EXPECT_NEAR(c.r, 0.5f, 1e-3f);
    EXPECT_NEAR(c.g, 0.25f, 1e-3f);
    EXPECT_NEAR(c.b, 1.0f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(system.Particles().size[0], 1.0f, 1e-3f);
    int dark = 0;
    for (std::size_t i = 0; i < strobe.ParticleCount(); ++i) dark += strobe.Particles().color[i].a == 0.0f ? 1 : 0;
    // Particles blinking in step would give 0 or 200 here. The wide bounds around 100 ask for
    // phases that differ between particles, without depending on the exact draw.
    EXPECT_GT(dark, 60) << "about half are off at any moment";
    EXPECT_LT(dark, 140);
}

TEST_F(ParticleSystemTest, TrailsKeepRecentPlacesAndMayOutliveTheirParticle) {
    auto configure = [](bool dieWithParticle) {
        return [dieWithParticle](ParticleSystem& s) {
            s.startLifetime = 0.5f;
            s.startSpeed = 10.0f;
            s.shape.type = EnParticleShape::POINTS;
            s.shape.points = {{1, 0, 0}};
            s.bursts = {{0.0f, 1.0f}};
            s.trail.enabled = true;
            s.trail.maxPoints = 64;
            s.trail.lifetime = 0.2f;
            s.trail.minVertexDistance = 0.5f;
            s.trail.dieWithParticle = dieWithParticle;
        };
    };
    ParticleSystem& plain = Make(configure(true), glm::vec3(0.0f), "Plain");
    ParticleSystem& lingering = Make(configure(false), glm::vec3(0.0f), "Lingering");
    StepSeconds(0.4f);
    const auto& d = plain.Particles();
    ASSERT_EQ(plain.ParticleCount(), 1u);
    const int kept = d.trailCount[0];
    // 0.2 s at 10 units/s, a point every 0.5 units or so.
    EXPECT_GE(kept, 3);
    EXPECT_LE(kept, 6);
    const std::size_t newest = d.trailHead[0];
    EXPECT_NEAR(d.tx[newest], d.px[0], 0.5f + 1e-3f);
    // Trail points lie in a ring of maxPoints slots, here 64, with trailHead at the newest. The
    // oldest is kept - 1 slots back; adding 64 first keeps the unsigned subtraction from wrapping.
    // With newest 2 and kept 5 it is (2 + 64 + 1 - 5) % 64 = 62.
    const std::size_t oldest = (newest + 64 + 1 - static_cast<std::size_t>(kept)) % 64;
    EXPECT_GE(d.tx[oldest], d.px[0] - 2.0f - 1e-3f) << "nothing older than the trail's lifetime";

    StepSeconds(0.15f);
    EXPECT_EQ(plain.ParticleCount(), 0u);
    ASSERT_EQ(lingering.ParticleCount(), 1u);
    // At 0.55 s the particle itself is over, but it keeps its slot while its trail fades, so it is
    // counted yet not visible. The last points age out about 0.2 s after its end, before the next
    // check at 0.8 s.
    EXPECT_EQ(lingering.VisibleCount(), 0u);
    EXPECT_TRUE(lingering.IsAlive());
    StepSeconds(0.25f);
    EXPECT_EQ(lingering.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopActionDestroyRemovesTheObjectOnceEverythingIsOver) {
    ParticleSystem& crackle = Make(
        [](ParticleSystem& s) {
            s.playOnAwake = false;
            s.startLifetime = 0.5f;
        },
        glm::vec3(0.0f), "Crackle");
    ParticleSystem& burst = Make([&](ParticleSystem& s) {
        s.duration = 0.2f;
        s.startLifetime = 0.3f;
        s.bursts = {{0.0f, 20.0f}};
        s.stopAction = Engine::EnStopAction::DESTROY;
        s.subEmitters = {{&crackle, Engine::EnSubEmitterEvent::DEATH, 1.0f}};
    });
    crackle.GetTransform().SetParent(&burst.GetTransform());
    Engine::Ref<Engine::GameObject> object(burst.GetGameObject());
    Engine::Ref<ParticleSystem> child(crackle);
    // The stars end at 0.3 s and each leaves a crackle that lives until about 0.8 s. The stop
    // action has to wait for those, or destroying the burst would take its child away too early.
    StepSeconds(0.5f);
    EXPECT_TRUE(object) << "its own stars are gone, the crackle they left is not";
    EXPECT_GT(crackle.ParticleCount(), 0u);
    StepSeconds(0.4f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(child);
    EXPECT_TRUE(scene->Service<Engine::ParticleRegistry>().Systems().empty());
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameBurst) {
    auto run = [this] {
        scene = std::make_unique<Engine::Scene>(kSeed);
        ParticleSystem& s = Make([](ParticleSystem& p) {
            p.startSpeed = Engine::MinMaxFloat(2.0f, 9.0f);
            p.startLifetime = Engine::MinMaxFloat(0.5f, 2.0f);
            p.shape.type = EnParticleShape::SPHERE;
            p.shape.radius = 1.0f;
            p.gravity = {0, -3, 0};
            p.drag = 0.7f;
            p.bursts = {{0.0f, 50.0f}, {0.3f, 50.0f}};
        });
        StepSeconds(0.8f);
        std::vector<float> out;
        for (std::size_t i = 0; i < s.ParticleCount(); ++i)
            for (float v : {PositionOf(s, i).x, PositionOf(s, i).y, PositionOf(s, i).z}) out.push_back(v);
        return out;
    };
    const std::vector<float> first = run();
    // Two empty results would be equal too and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

}  // namespace
