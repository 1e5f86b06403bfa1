/*
 * Flies a rocket on the scene's own clock and checks when and where it climbs, bursts and
 * disappears. Object templates note each copy they build, a log sink turns the audio manager's
 * debug lines into a list of plays, and the launch callback notes the end. These records share the
 * scene time, so the tests can compare them with one another. A test adds steps to the model,
 * launches, then steps time with a helper that also reads where the copies were placed.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/CupData.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/RocketLaunch.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::FillingData;
using Fireworks::RocketLaunch;

// Three different values, none of them zero, so a swapped or dropped axis shows in the position
// checks.
const glm::vec3 kPad(2.0f, 1.0f, 100.0f);

// Serves two lists: for a copy the pose is filled in after its frame, for a sound just time and
// form are used.
struct Spawned {
    double time;
    std::string form;
    Engine::Ref<Engine::GameObject> object;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// A rocket on a pad with a firework model, three burst forms that record each
// copy, a default cup, and the audio manager's plays and the time of each.
class RocketLaunchTest : public TestSupport::SceneFixture {
protected:
    RocketLaunchTest() {
        // The sink belongs to the log as a whole and holds this fixture, so the destructor has to
        // put the former one back.
        previousSink = Engine::Log::SetSink([this](std::string_view line) {
            // rfind with position 0 tests for a prefix. A line naming Explosion1 goes into
            // playedKeys as it is, and into plays as Explosion, so bursts can be counted without
            // regard to the variant.
            if (line.rfind("Play ", 0) != 0) return;
            // Bursts play a variant of the group: "Explosion0", "Explosion1", ...
            std::string key(line.substr(5));
            playedKeys.push_back(key);
            if (key.rfind("Explosion", 0) == 0) key = "Explosion";
            plays.push_back({scene->GetTime().time, key});
        });
        Build();
    }
    ~RocketLaunchTest() override { Engine::Log::SetSink(previousSink); }

    // Can be called again within a test: it swaps in a new scene whose clock starts at 0 and
    // empties the records. The model is new as well, so steps have to be added again before a
    // launch.
    void Build() {
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        plays.clear();
        playedKeys.clear();
        spawned.clear();
        completions.clear();
        auto& audioObject = Create("Audio");
        audioObject.SetActive(false);
        auto& audio = audioObject.AddComponent<Tamber::Audio::AudioManager>();
        audio.isDebug = true;
        const auto clip = [](const char* name) {
            return Engine::AudioClip::Create(name, std::vector<float>(100, 0.1f), 1, 1000);
        };
        audio.sounds.push_back({"RocketFly", clip("RocketFly")});
        audio.groups.push_back({"Explosion", {clip("Explosion0"), clip("Explosion1")}});
        audioObject.SetActive(true);

        forms.clear();
        // The order matters: Filling picks by index, 0 for A and 1 for B, and the cup takes number
        // 2.
        for (const char* name : {"A", "B", "Default"}) {
            forms.push_back(std::make_unique<Engine::ObjectTemplate>(
                name, [this, name](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                    auto& root = s.CreateObject(name, parent);
                    auto& setter = root.AddComponent<Fireworks::ExplosionSetter>();
                    setter.particle = &root.AddComponent<Engine::ParticleSystem>();
                    // Runs while the copy is being built, which gives the exact spawn time but not
                    // yet the final pose.
                    spawned.push_back({s.GetTime().time, name, &root});
                    return root;
                }));
        }
        auto& cupObject = Create("DefaultCup");
        cup = &cupObject.AddComponent<Fireworks::CupData>();
        cup->obj = forms[2].get();

        auto& rocketObject = Create("Rocket");
        rocketObject.GetTransform().SetPosition(kPad);
        rocketObject.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        model = &rocketObject.AddComponent<Fireworks::FireworkCraftingData>();
        rocket = &rocketObject.AddComponent<RocketLaunch>();
        rocket->defaultExplosionPrefab = cup;
        // Reads false once the rocket is destroyed, when the plain pointer can no longer be used.
        rocketRef = rocket;
        auto& flame = Create("Flame", &rocketObject.GetTransform());
        // Inactive while being set up: with playOnAwake already off when it wakes, the flame is
        // still until the launch starts it.
        flame.SetActive(false);
        auto& flameFx = flame.AddComponent<Engine::ParticleSystem>();
        flameFx.playOnAwake = false;
        flameFx.rateOverTime = 30.0f;
        flameFx.startLifetime = 0.2f;
        flame.SetActive(true);
        rocket->flightEffects = {&flameFx};
        flameRef = &flameFx;
    }

    FillingData Filling(int form, bool useNumber, int number) {
        FillingData f;
        f.explosionForm = forms[static_cast<std::size_t>(form)].get();
        f.useExplosionNumber = useNumber;
        f.explosionNumber = number;
        return f;
    }
    // The model's steps: each filling with a mixing step after it, then the cap.
    void Steps(const std::vector<FillingData>& fillings) {
        // Two fillings give filling, mixing, filling, mixing, cap. The steps in between let the
        // tests see that bursts come from the fillings, and that mixing and cap add neither a
        // burst nor time.
        for (const FillingData& f : fillings) {
            Fireworks::CraftingStep filling;
            filling.fillingData = f;
            model->allowedSteps.push_back(filling);
            Fireworks::CraftingStep mixing;
            mixing.step = Fireworks::EnCraftStep::MIXING;
            model->allowedSteps.push_back(mixing);
        }
        Fireworks::CraftingStep cap;
        cap.step = Fireworks::EnCraftStep::CAP;
        model->allowedSteps.push_back(cap);
    }
    void Launch() {
        rocket->Launch([this] {
            completions.push_back(scene->GetTime().time);
            // Asked inside the callback, as the reference is empty by the time the test looks.
            destroyingAtCompletion = rocketRef && rocketRef->GetGameObject().IsDestroying();
        });
    }
    // Copies are placed after their builder returns: their pose is read once the frame is over.
    void StepAndPlace(float seconds) {
        // The small allowance keeps rounding in the summed frame times from adding one frame too
        // many.
        const double until = scene->GetTime().time + seconds - 1e-6;
        while (scene->GetTime().time < until) {
            const std::size_t before = spawned.size();
            scene->Tick(kFrame);
            for (std::size_t i = before; i < spawned.size(); ++i) {
                ASSERT_TRUE(spawned[i].object);
                spawned[i].position = spawned[i].object->GetTransform().Position();
                spawned[i].rotation = spawned[i].object->GetTransform().Rotation();
            }
        }
    }
    std::vector<double> PlayTimes(const std::string& key) const {
        std::vector<double> times;
        for (const Spawned& p : plays)
            if (p.form == key) times.push_back(p.time);
        return times;
    }

    std::vector<std::unique_ptr<Engine::ObjectTemplate>> forms;
    Fireworks::CupData* cup = nullptr;
    Fireworks::FireworkCraftingData* model = nullptr;
    RocketLaunch* rocket = nullptr;
    Engine::Ref<RocketLaunch> rocketRef;
    Engine::Ref<Engine::ParticleSystem> flameRef;
    std::vector<Spawned> spawned;
    std::vector<Spawned> plays;           // form holds the sound's key
    std::vector<std::string> playedKeys;  // every play's own key, variants apart
    std::vector<double> completions;
    bool destroyingAtCompletion = false;
    Engine::Log::Sink previousSink;
};

TEST_F(RocketLaunchTest, ClimbsVanishesBurstsEachFillingInOrderThenEndsAfterDestroying) {
    rocket->takeOffAltitude = 30.0f;
    // Form 1 comes first, so the bursts must be B, then A, in step order and not in the order of
    // the templates.
    Steps({Filling(1, true, 1), Filling(0, true, 1)});
    Launch();
    EXPECT_EQ(PlayTimes("RocketFly"), std::vector<double>{0.0}) << "the sound starts at the call";
    EXPECT_TRUE(flameRef->IsPlaying());

    StepAndPlace(0.3f);
    EXPECT_FLOAT_EQ(rocket->GetTransform().Position().y, kPad.y) << "waits out the start delay";
    StepAndPlace(1.0f);
    const glm::vec3 climbing = rocket->GetTransform().Position();
    EXPECT_GT(climbing.y, kPad.y + 5.0f);
    EXPECT_LT(climbing.y, 30.0f);
    EXPECT_FLOAT_EQ(climbing.x, kPad.x);
    EXPECT_FLOAT_EQ(climbing.z, kPad.z);
    EXPECT_TRUE(rocket->GetGameObject().ActiveSelf());

    // This brings the clock to 9.8 s, past the expected end: bursts at 2.3 s and 4.3 s, then 5 s
    // more, is 9.3 s.
    StepAndPlace(8.5f);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].form, "B");
    EXPECT_EQ(spawned[1].form, "A");
    EXPECT_NEAR(spawned[0].time, 2.3, 1.5 * kFrame);
    EXPECT_NEAR(spawned[1].time - spawned[0].time, 2.0, 1.5 * kFrame);
    const glm::vec3 top(kPad.x, 30.0f, kPad.z);
    for (const Spawned& s : spawned) {
        EXPECT_NEAR(glm::length(s.position - top), 0.0f, 1e-4f) << "one copy: exactly at the top";
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; 1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(s.rotation, Engine::Transform::FromEuler({0.0f, 30.0f, 0.0f}))), 1.0f, 1e-5f);
    }
    const std::vector<double> bursts = PlayTimes("Explosion");
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_NEAR(bursts[0], spawned[0].time, 1e-9);
    EXPECT_NEAR(bursts[1], spawned[1].time, 1e-9);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - spawned[1].time, 5.0, 1.5 * kFrame);
    EXPECT_NEAR(completions[0], 5.3 + 2 * 2, 1.5 * kFrame);
    EXPECT_TRUE(destroyingAtCompletion) << "the rocket is destroyed before the callback";
    EXPECT_FALSE(rocketRef);
    // The flame was left in the sky at the top; it fades out and removes itself.
    StepAndPlace(1.0f);
    EXPECT_FALSE(flameRef);
}

TEST_F(RocketLaunchTest, CopiesFollowTheNumberAndScatterOnlyWhenThereAreSeveral) {
    struct Case {
        const char* what;
        bool useNumber;
        int number;
        std::size_t copies;
        bool scattered;
    };
    // An unused number means one copy whatever its value, so 5 gives 1; zero and negative numbers
    // give none.
    const Case cases[] = {
        {"one", true, 1, 1, false},  {"three", true, 3, 3, true},      {"number unused", false, 5, 1, false},
        {"zero", true, 0, 0, false}, {"negative", true, -2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        rocket->scatter = 5.0f;
        Steps({Filling(0, c.useNumber, c.number)});
        Launch();
        StepAndPlace(3.0f);
        ASSERT_EQ(spawned.size(), c.copies);
        EXPECT_EQ(PlayTimes("Explosion").size(), 1u) << "one sound per filling, whatever the copies";
        // The altitude is left at its default in this test, and 80 is the height it must give.
        const glm::vec3 top(kPad.x, 80.0f, kPad.z);
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            const float off = glm::length(spawned[i].position - top);
            EXPECT_LE(off, 5.0f + 1e-4f);
            if (!c.scattered) {
                EXPECT_NEAR(off, 0.0f, 1e-4f);
            }
            // Compares each pair of copies once; an offset drawn a single time and shared would
            // give a distance of 0.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(glm::length(spawned[i].position - spawned[j].position), 1e-3f) << "drawn anew each copy";
        }
        // A filling with nothing to spawn still takes its interval.
        StepAndPlace(7.35f - 3.0f);
        // One interval of 2 s on top of 5.3 s ends at 7.3 s, just inside the 7.35 s stepped so
        // far, for no copies as for three.
        EXPECT_EQ(completions.size(), 1u);
    }
}

TEST_F(RocketLaunchTest, AFillingWithoutAFormBurstsAsTheDefaultCupOrAsNothing) {
    FillingData noForm = Filling(0, true, 1);
    // The filling still points to form A; the flag alone decides that it is not used.
    noForm.useExplosionForm = false;
    Steps({noForm});
    Launch();
    StepAndPlace(2.5f);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].form, "Default");

    Build();
    rocket->defaultExplosionPrefab = nullptr;
    Steps({noForm});
    Launch();
    StepAndPlace(7.35f);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(PlayTimes("Explosion").size(), 1u);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(RocketLaunchTest, ABurstPlaysTheExplosionKeyWhenTheSceneHasOneElseAMemberOfItsGroup) {
    struct Case {
        const char* what;
        bool named, group;
        bool expectNamed;
    };
    for (const Case& c : {Case{"the key alone", true, false, true}, Case{"the group alone", false, true, false},
                          Case{"both", true, true, true}}) {
        SCOPED_TRACE(c.what);
        Build();
        auto* audio = scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>();
        // The manager is already awake here, so the changed lists count because keys are looked up
        // no earlier than the launch.
        if (!c.group) audio->groups.clear();
        if (c.named)
            audio->sounds.push_back(
                {"Explosion", Engine::AudioClip::Create("Boom", std::vector<float>(100, 0.1f), 1, 1000)});
        Steps({Filling(0, true, 1), Filling(1, true, 1)});
        Launch();
        StepAndPlace(5.0f);
        std::vector<std::string> bursts;
        // playedKeys is read here because plays has folded the variants into one name.
        for (const std::string& key : playedKeys)
            if (key != "RocketFly") bursts.push_back(key);
        ASSERT_EQ(bursts.size(), 2u);
        for (const std::string& key : bursts) {
            if (c.expectNamed)
                EXPECT_EQ(key, "Explosion");
            else
                EXPECT_TRUE(key == "Explosion0" || key == "Explosion1") << key;
        }
    }
}

TEST_F(RocketLaunchTest, WithoutFillingsOrCallbackTheFlightStillRunsItsCourse) {
    // No fillings count as one interval: 5.3 + 2 = 7.3 s, the same as a flight with one filling.
    // Stepping to 7.2 s and then to 7.35 s brackets that end.
    Launch();  // no steps at all
    StepAndPlace(7.2f);
    EXPECT_TRUE(rocketRef) << "one empty interval: ends at 7.3 s";
    StepAndPlace(0.15f);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(PlayTimes("Explosion").empty());

    Build();
    Steps({Filling(0, true, 1)});
    // With an empty callback nothing reports the end, so the rocket's disappearance is the sign of
    // it.
    rocket->Launch({});
    StepAndPlace(9.5f);
    EXPECT_FALSE(rocketRef);
    EXPECT_EQ(spawned.size(), 1u);
}

}  // namespace
