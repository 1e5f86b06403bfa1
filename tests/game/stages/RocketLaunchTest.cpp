#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/BurstAcoustics.h"
#include "game/stages/Crowd.h"
#include "game/stages/CupData.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/RocketLaunch.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::FillingData;
using Fireworks::RocketLaunch;

const glm::vec3 kPad(2.0f, 1.0f, 100.0f);
constexpr float kLifetime = 0.5f;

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
        previousSink = Engine::Log::SetSink([this](std::string_view line) {
            if (line.rfind("Play ", 0) != 0) return;
            // Bursts play a variant of the group: "Explosion0", "Explosion1", ...
            std::string key(line.substr(5));
            playedKeys.push_back(key);
            for (const char* group : {"Explosion", "DistantBurst", "Cheer"})
                if (key.rfind(group, 0) == 0) key = group;
            plays.push_back({scene->GetTime().time, key});
        });
        Build();
    }
    ~RocketLaunchTest() override { Engine::Log::SetSink(previousSink); }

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
        audio.groups.push_back({"DistantBurst", {clip("DistantBurst0")}});
        audio.groups.push_back({"Cheer", {clip("Cheer0")}});
        audio.sounds.push_back({"Ooh", clip("Ooh")});
        audioObject.SetActive(true);

        forms.clear();
        for (const char* name : {"A", "B", "Default"}) {
            forms.push_back(std::make_unique<Engine::ObjectTemplate>(
                name, [this, name](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                    auto& root = s.CreateObject(name, parent);
                    auto& setter = root.AddComponent<Fireworks::ExplosionSetter>();
                    // Stars that are all gone kLifetime after the break, taking the copy with them.
                    auto& stars = root.AddComponent<Engine::ParticleSystem>();
                    stars.duration = 0.1f;
                    stars.bursts = {{0.0f, 100.0f}};
                    stars.maxParticles = 100;
                    stars.startLifetime = kLifetime;
                    stars.startSize = 0.75f;
                    stars.stopAction = Engine::EnStopAction::DESTROY;
                    setter.particle = &stars;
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
        rocketRef = rocket;
        auto& flame = Create("Flame", &rocketObject.GetTransform());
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
            destroyingAtCompletion = rocketRef && rocketRef->GetGameObject().IsDestroying();
        });
    }
    // Copies are placed after their builder returns: their pose is read once the frame is over.
    void StepAndPlace(float seconds) {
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

TEST_F(RocketLaunchTest, ClimbsVanishesBurstsEachFillingInOrderThenEndsOnceTheLastSparkHasDied) {
    rocket->takeOffAltitude = 30.0f;
    const float pause = rocket->delayShowFinishMenu;  // the rocket is gone when it is checked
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

    StepAndPlace(3.5f);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0].form, "B");
    EXPECT_EQ(spawned[1].form, "A");
    EXPECT_NEAR(spawned[0].time, 2.3, 1.5 * kFrame);
    EXPECT_NEAR(spawned[1].time - spawned[0].time, 2.0, 1.5 * kFrame);
    const glm::vec3 top(kPad.x, 30.0f, kPad.z);
    for (const Spawned& s : spawned) {
        EXPECT_NEAR(glm::length(s.position - top), 0.0f, 1e-4f) << "one copy: exactly at the top";
        EXPECT_NEAR(std::abs(glm::dot(s.rotation, Engine::Transform::FromEuler({0.0f, 30.0f, 0.0f}))), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(completions.empty()) << "the last burst's stars are still alight";
    StepAndPlace(2.0f);
    // Its stars die kLifetime after the break; the finish comes the pause after that.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_NEAR(completions[0] - spawned[1].time, kLifetime + pause, 3 * kFrame);
    EXPECT_TRUE(destroyingAtCompletion) << "the rocket is destroyed before the callback";
    EXPECT_FALSE(rocketRef);
    // The flame was left in the sky at the top; it fades out and removes itself.
    StepAndPlace(1.0f);
    EXPECT_FALSE(flameRef);
}

TEST_F(RocketLaunchTest, ACountMakesAVolleyStaggeredAcrossTheSkyWithASoundForEachCopy) {
    struct Case {
        const char* what;
        bool useNumber;
        int number;
        std::size_t copies;
    };
    const Case cases[] = {
        {"one", true, 1, 1},  {"three", true, 3, 3},     {"five", true, 5, 5}, {"number unused", false, 5, 1},
        {"zero", true, 0, 0}, {"negative", true, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        const float spread = rocket->volleySpread, rise = rocket->volleyRise, scatter = rocket->scatter;
        Steps({Filling(0, c.useNumber, c.number)});
        Launch();
        StepAndPlace(4.5f);
        ASSERT_EQ(spawned.size(), c.copies);
        const std::size_t heard = PlayTimes("Explosion").size() + PlayTimes("DistantBurst").size();
        EXPECT_EQ(heard, c.copies) << "each copy its own sound, nothing for nothing";
        const glm::vec3 top(kPad.x, 80.0f, kPad.z);
        float left = 0.0f, right = 0.0f, low = 1e9f, high = -1e9f;
        for (std::size_t i = 0; i < spawned.size(); ++i) {
            if (c.copies == 1) {
                EXPECT_NEAR(glm::length(spawned[i].position - top), 0.0f, 1e-4f);
            }
            if (i > 0) {
                const double gap = spawned[i].time - spawned[i - 1].time;
                EXPECT_GE(gap, 0.2 - 1.5 * kFrame);
                EXPECT_LE(gap, 0.4 + 1.5 * kFrame);
            }
            left = std::min(left, spawned[i].position.x - top.x);
            right = std::max(right, spawned[i].position.x - top.x);
            low = std::min(low, spawned[i].position.y);
            high = std::max(high, spawned[i].position.y);
        }
        if (c.copies >= 3) {
            // Spread out, not a blob: wider and taller than one burst's stars.
            EXPECT_GT(right - left, spread * static_cast<float>(c.copies - 1) - 2.0f * 0.3f * scatter);
            EXPECT_GT(high - low, 0.5f * rise);
        }
    }
}

TEST_F(RocketLaunchTest, AFillingWithoutAFormBurstsAsTheDefaultCupOrAsNothing) {
    FillingData noForm = Filling(0, true, 1);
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
    StepAndPlace(3.5f);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(PlayTimes("Explosion").size() + PlayTimes("DistantBurst").size(), 1u) << "the charge still bangs";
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
        if (!c.group) audio->groups.clear();
        if (c.named)
            audio->sounds.push_back(
                {"Explosion", Engine::AudioClip::Create("Boom", std::vector<float>(100, 0.1f), 1, 1000)});
        Steps({Filling(0, true, 1), Filling(1, true, 1)});
        Launch();
        StepAndPlace(5.0f);
        std::vector<std::string> bursts;
        for (const std::string& key : playedKeys)
            if (key.rfind("Explosion", 0) == 0) bursts.push_back(key);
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
    Launch();  // no steps at all: nothing to wait for after the top
    StepAndPlace(2.3f + rocket->delayShowFinishMenu - 0.05f);
    EXPECT_TRUE(rocketRef);
    StepAndPlace(0.1f);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_TRUE(PlayTimes("Explosion").empty());

    Build();
    Steps({Filling(0, true, 1)});
    rocket->Launch({});
    StepAndPlace(4.5f);
    EXPECT_FALSE(rocketRef);
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(RocketLaunchTest, ABurstThatNeverEndsStillLetsTheFlightEnd) {
    forms.push_back(std::make_unique<Engine::ObjectTemplate>(
        "Forever", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& root = s.CreateObject("Forever", parent);
            root.AddComponent<Engine::ParticleSystem>().looping = true;
            return root;
        }));
    Steps({Filling(3, true, 1)});
    rocket->finishTimeout = 4.0f;
    Launch();
    StepAndPlace(2.3f + 4.0f + rocket->delayShowFinishMenu + 0.2f);
    EXPECT_EQ(completions.size(), 1u);
}

// The break is seen at once and heard after its distance over the speed of
// sound; the air dulls it with distance, and hills send an echo.
TEST_F(RocketLaunchTest, ABurstIsHeardAfterItsDistanceOverTheSpeedOfSound) {
    struct Case {
        const char* what;
        glm::vec3 ears;
        bool hills;
        const char* sound;  // what is heard first
    };
    const glm::vec3 top(kPad.x, 80.0f, kPad.z);
    const Case cases[] = {
        {"under the burst", top - glm::vec3(0, 40, 0), false, "Explosion"},
        {"100 m off", top + glm::vec3(0, -60, -80), false, "Explosion"},
        {"200 m off, dull", top + glm::vec3(0, -60, -190.8f), false, "DistantBurst"},
        {"with hills", top - glm::vec3(0, 70, 60), true, "Explosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        auto& ears = Create("Ears");
        ears.GetTransform().SetPosition(c.ears);
        ears.AddComponent<Engine::AudioListener>();
        auto& area = Create("Area").AddComponent<Fireworks::BurstAcoustics>();
        glm::vec3 hillsAt = top + glm::vec3(0, -60, 150);
        if (c.hills) {
            auto& hills = Create("Hills");
            hills.GetTransform().SetPosition(hillsAt);
            area.echoFrom = &hills.GetTransform();
        }
        Steps({Filling(0, true, 1)});
        Launch();
        StepAndPlace(5.0f);
        ASSERT_EQ(spawned.size(), 1u);
        const float distance = glm::distance(top, c.ears);
        const std::vector<double> heard = PlayTimes(c.sound);
        ASSERT_FALSE(heard.empty());
        EXPECT_NEAR(heard[0] - spawned[0].time, distance / 343.0f, kFrame);
        const std::vector<double> echoes = PlayTimes("DistantBurst");
        if (c.hills) {
            ASSERT_EQ(echoes.size(), 1u);
            const float path = glm::distance(top, hillsAt) + glm::distance(hillsAt, c.ears);
            EXPECT_NEAR(echoes[0] - spawned[0].time, path / 343.0f, kFrame);
        } else if (std::string(c.sound) == "Explosion") {
            EXPECT_TRUE(echoes.empty()) << "no echo without hills";
        }
    }
}

TEST_F(RocketLaunchTest, EachBreakFlashesInItsColourAndTheLightFadesWithIt) {
    FillingData green = Filling(0, true, 1);
    green.explosionColor = {0.1f, 1.0f, 0.2f, 1.0f};
    Steps({green, Filling(0, true, 0)});
    Launch();
    auto& flashes = scene->Service<Engine::BreakFlashes>();
    StepAndPlace(2.25f);
    EXPECT_EQ(flashes.Glow(), glm::vec3(0.0f)) << "dark before the break";
    StepAndPlace(0.1f);
    ASSERT_EQ(spawned.size(), 1u);
    const std::vector<Engine::BreakFlashes::Flash> lit = flashes.Lit();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_NEAR(glm::length(lit[0].position - glm::vec3(kPad.x, 80.0f, kPad.z)), 0.0f, 1e-3f);
    const glm::vec3 early = flashes.Glow();
    EXPECT_GT(early.g, 4.0f * early.r) << "green light for a green break";
    StepAndPlace(0.3f);
    EXPECT_LT(flashes.Glow().g, 0.5f * early.g);
    StepAndPlace(2.0f);
    EXPECT_TRUE(flashes.Lit().empty()) << "a filling that bursts nothing lights nothing";
}

TEST_F(RocketLaunchTest, TheCrowdCheersLouderForBiggerBreaksAndNotAtAll) {
    struct Case {
        const char* what;
        int copies;
        int cheers;
        int oohs;
    };
    const Case cases[] = {{"nothing", 0, 0, 0}, {"one break", 1, 1, 0}, {"a volley of five", 5, 1, 1}};
    float oneBreakVolume = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        auto& area = Create("Area").AddComponent<Fireworks::BurstAcoustics>();
        auto& crowdObject = Create("Crowd");
        crowdObject.GetTransform().SetPosition(kPad + glm::vec3(0, 0, -40));
        auto* crowd = &crowdObject.AddComponent<Fireworks::Crowd>();
        area.crowd = crowd;
        Steps({Filling(0, true, c.copies)});
        Launch();
        StepAndPlace(2.3f);
        EXPECT_EQ(crowd->CheerCount(), 0) << "not before the break has been heard";
        StepAndPlace(3.0f);
        EXPECT_EQ(crowd->CheerCount(), c.cheers) << "a volley draws one cheer that swells";
        EXPECT_EQ(crowd->OohCount(), c.oohs);
        EXPECT_EQ(PlayTimes("Cheer").size(), static_cast<std::size_t>(c.cheers));
        EXPECT_EQ(PlayTimes("Ooh").size(), static_cast<std::size_t>(c.oohs));
        if (c.copies == 1) oneBreakVolume = crowd->CheerVolume();
        if (c.copies == 5) {
            EXPECT_GT(crowd->CheerVolume(), oneBreakVolume + 0.2f);
        }
    }
}

}  // namespace
