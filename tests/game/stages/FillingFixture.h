/*
 * Prepares a filling stage with powder cups, for tests of the cups alone or of the stage around
 * them. Cups, lumps and containers are templates in the asset library; a spawned cup carries a
 * pointer to the lump template and spawns from it while pouring. Tests follow a pour through a
 * running total of lumps made, a count of lumps still in the scene and a count of powder sounds
 * still playing.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/MovableItem.h"
#include "game/stages/CupData.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StagesManager.h"
#include "tests/support/SceneFixture.h"

namespace FillingTests {

// A workshop for the powder: an audio manager that knows "Powder", powder
// cups (their lumps counted as they fly), a container template, and a stage
// machine crafting a model whose steps are FILLING, MIXING, FILLING.
class FillingFixture : public TestSupport::SceneFixture {
protected:
    FillingFixture() {
        scene->Assets().SetLibrary(&library);
        auto& audioObject = Create("Audio");
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<Tamber::Audio::AudioManager>();
        // 4800 samples at 48000 a second make each clip 0.1 s long.
        for (const char* key : {"Powder", "TapButton", "Take", "Drop"})
            audio->sounds.push_back({key, Engine::AudioClip::Create(key, std::vector<float>(4800, 0.1f), 1, 48000)});
        audioObject.SetActive(true);

        // The address is kept because the cup template below reads it when a cup is spawned.
        lump = &library.Add("Lump", [this](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            ++lumpsMade;
            return s.CreateObject("Lump", parent);
        });
        // The number and colour are read from the fixture at spawn time, so a test sets cupNumber
        // or cupColor before calling SpawnCup; cups already made keep theirs.
        library.Add("Cup", [this](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& cup = s.CreateObject("Cup", parent);
            auto& renderer = cup.AddComponent<Engine::MeshRenderer>();
            // Slot 0 is the clay and slot 1 the label. Both materials are shared by the cups, so
            // writing to the label directly would change every cup that wears it.
            renderer.SetSharedMaterials({&clay, &label});
            auto& lip = s.CreateObject("Lip", &cup.GetTransform());
            // Lumps start one unit above the cup's root: a cup at (0, 2, 0) pours from (0, 3, 0).
            lip.GetTransform().SetLocalPosition({0, 1, 0});
            auto& grip = s.CreateObject("Grip", &cup.GetTransform());
            grip.GetTransform().SetLocalPosition({0, -0.5f, 0});
            auto& movable = cup.AddComponent<Fireworks::MovableItem>();
            movable.grippingPosition = &grip.GetTransform();
            // Grip and crafting anchor are the same point here, unlike the models of the picking
            // tests.
            movable.craftingPosition = &grip.GetTransform();
            auto& data = cup.AddComponent<Fireworks::CupData>();
            data.meshRenderer = &renderer;
            data.powderPrefab = lump;
            data.powderSpawnPoint = &lip.GetTransform();
            data.number = cupNumber;
            data.color = cupColor;
            data.obj = lump;
            return cup;
        });
        container = &library.Add("Container", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            return s.CreateObject("Container", parent);
        });

        auto& stagesObject = Create("Stages");
        stagesObject.SetActive(false);
        stages = &stagesObject.AddComponent<Fireworks::StagesManager>();
        auto& tube = Create("Tube");
        model = &tube.AddComponent<Fireworks::FireworkCraftingData>();
        // Just the middle step is set to another kind; the first and last keep the default of a
        // new step.
        model->allowedSteps.resize(3);
        model->allowedSteps[1].step = Fireworks::EnCraftStep::MIXING;
        stages->SetCraftingData(model);
        stages->currentCraftingStep = 0;

        auto& stageObject = Create("StageFilling");
        filling = &stageObject.AddComponent<Fireworks::StageFilling>();
        auto& camera = Create("FillingCamera").AddComponent<Engine::VirtualCamera>();
        // A known starting priority, against which a change made by the stage can be seen.
        camera.SetPriority(0);
        filling->cameraSettings = &camera;
        filling->stagesManager = stages;
        filling->powderChargeContainerPrefab = container;
        spot = &Create("Spot").GetTransform();
        spot->SetPosition({1, 0, 2});
        filling->fillingCraftPosition = spot;
        // Four different names, so a test can tell which of the steps the stage is on.
        filling->stepExplosionForm.name = "Form";
        filling->stepExplosionNumber.name = "Number";
        filling->stepExplosionColor.name = "Colour";
        filling->stepTrailColor.name = "Trail";
    }

    // A cup at `at`, as the drag manager leaves it once it has arrived.
    Fireworks::CupData& SpawnCup(glm::vec3 at = {0, 0, 0}) {
        // Spawned without a parent, so the cup is a root object owned by the scene. The returned
        // reference is good until the cup is destroyed, which a finished pour does.
        Engine::GameObject& cup = library.Find("Cup")->Spawn(*scene, nullptr);
        cup.GetTransform().SetPosition(at);
        return *cup.GetComponent<Fireworks::CupData>();
    }
    int Lumps() const {
        int count = 0;
        // Looks at root objects alone, and leaves out lumps marked for destruction, which can
        // still be listed until the scene removes them.
        for (const Engine::Transform* root : scene->Roots())
            if (root->GetGameObject().Name() == "Lump" && !root->GetGameObject().IsDestroying()) ++count;
        return count;
    }
    int PowderSources() const {
        int count = 0;
        // An entry whose source is gone may remain in the list, so the source is tested as well as
        // the key.
        for (const auto& pair : audio->playingSources)
            if (pair.key == "Powder" && pair.source) ++count;
        return count;
    }

    Engine::AssetLibrary library;
    Engine::Material clay{"Clay"};
    Engine::Material label{"Label"};
    // Goes up with each lump spawned and never down by itself, whereas Lumps() counts those still
    // in the scene.
    int lumpsMade = 0;
    std::int32_t cupNumber = 3;
    glm::vec4 cupColor{1.0f, 0.2f, 0.1f, 1.0f};
    // These two point at templates held by the library, not at objects in the scene.
    const Engine::ObjectTemplate* lump = nullptr;
    const Engine::ObjectTemplate* container = nullptr;
    Tamber::Audio::AudioManager* audio = nullptr;
    Fireworks::StagesManager* stages = nullptr;
    Fireworks::FireworkCraftingData* model = nullptr;
    Fireworks::StageFilling* filling = nullptr;
    Engine::Transform* spot = nullptr;
};

}  // namespace FillingTests
