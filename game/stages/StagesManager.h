#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/CraftingStep.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/SaveData.h"
#include "game/stages/Stage.h"

namespace Fireworks {

class StageLaunch;

// The stage machine: all game flow goes through it. It knows the fixed
// stages and the crafting stages, which stage is current, the firework model
// being crafted and how far its crafting steps have come.
class StagesManager : public Engine::Component {
public:
    Engine::Ref<Engine::CameraBrain> cameraBrain;
    Engine::Ref<Stage> startScreenStage;
    // The shelves and the launch areas are built on the menus, above the
    // stages: the machine only enters them.
    Engine::Ref<Stage> storageScreenStage;
    Engine::Ref<Stage> areaScreenStage;
    Engine::Ref<Stage> selectTube;
    Engine::Ref<StageLaunch> launchStage;
    std::vector<Engine::Ref<Stage>> stages;  // crafting stages, searched by kind
    Engine::Ref<Stage> currentStage;
    Engine::Ref<FireworkCraftingData> CraftingData;
    int currentCraftingStep = 0;

    void Start() override { StartScreenStage(); }

    // Resets the start, tube, launch and crafting stages, then enters the main menu.
    void StartScreenStage();
    void StartStorageScreenStage();
    void StartAreaScreenStage();
    void StartSelectTubeStage();
    void StartLaunchStage(std::shared_ptr<SaveData> record, bool isRepeat);
    // Leaves the current stage (even when it is `stage` itself) and enters `stage`.
    void StartStage(Stage* stage);

    void SetCraftingData(FireworkCraftingData* model);
    // The next crafting step, or the launch after the last one.
    void StartNextCraftingStage();

    // The first crafting stage serving that kind; nullptr when there is none.
    Stage* GetStage(EnCraftStep kind) const;
    // Valid while a crafting stage is current.
    FillingData& GetCurrentFillingData() const { return CraftingData->GetFillingDataInStep(currentCraftingStep); }
    MixingData& GetCurrentMixingData() const { return CraftingData->GetMixingDataInStep(currentCraftingStep); }
    CapData& GetCurrentCapData() const { return CraftingData->GetCapDataInStep(currentCraftingStep); }
    // The fixed name of the current stage; empty before the first stage.
    std::string GetCurrentStageName() const;

    // Seconds between entering a stage and showing its screen: the default
    // blend's time when a custom blend table is assigned, else 1 second.
    float UIDelay() const;
};

}  // namespace Fireworks
