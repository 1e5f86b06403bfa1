/*
 * Moves the game from one stage to the next and walks the crafted model through its steps. Every
 * change goes through StartStage, which leaves the old stage before entering the new one. A craft
 * begins with SetCraftingData, then each StartNextCraftingStage call advances the step index and
 * enters the matching stage, until the steps run out and the launch begins.
 */
#include "game/stages/StagesManager.h"

#include <string>

#include "engine/core/Log.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StageSelectColor.h"
#include "game/stages/StageSetStickers.h"

namespace Fireworks {

// Resetting comes before entering, so leftovers of an abandoned craft or launch are gone when the
// menu opens. The storage and area stages are not reset here.
void StagesManager::StartScreenStage() {
    if (startScreenStage) startScreenStage->ResetData();
    if (selectTube) selectTube->ResetData();
    if (launchStage) launchStage->ResetData();
    for (const auto& stage : stages)
        if (stage) stage->ResetData();
    StartStage(startScreenStage.Get());
}

void StagesManager::StartStorageScreenStage() { StartStage(storageScreenStage.Get()); }
void StagesManager::StartAreaScreenStage() { StartStage(areaScreenStage.Get()); }
void StagesManager::StartSelectTubeStage() { StartStage(selectTube.Get()); }

void StagesManager::StartLaunchStage(std::shared_ptr<SaveData> record, bool isRepeat) {
    if (!launchStage) return;
    // The record is handed over before the stage is entered, so the rebuild has already been
    // requested when the launch stage becomes current.
    launchStage->SetFirework(std::move(record), isRepeat);
    StartStage(launchStage.Get());
}

float StagesManager::UIDelay() const {
    const Engine::CameraBrain* brain = cameraBrain.Get();
    if (!brain || !brain->CustomBlends()) return 1.0f;
    return brain->DefaultBlend().Duration();
}

// A null stage leaves the current one running. currentStage changes only after EnableStage
// returns, so code run during entry still sees the previous stage there.
void StagesManager::StartStage(Stage* stage) {
    if (!stage) return;
    if (Stage* current = currentStage.Get()) current->DisableStage();
    stage->EnableStage(UIDelay());
    currentStage = stage;
}

void StagesManager::SetCraftingData(FireworkCraftingData* model) {
    CraftingData = model;
    // One before the first step, because StartNextCraftingStage increments first and so lands on
    // step 0.
    currentCraftingStep = -1;
}

void StagesManager::StartNextCraftingStage() {
    // Advanced before the stage is entered, since the filling stage reads this index in its
    // EnableStage. With three steps and no stage for step 1, the call after step 0 skips 1 and
    // enters step 2.
    ++currentCraftingStep;
    FireworkCraftingData* model = CraftingData.Get();
    while (model && currentCraftingStep < model->GetStepsCount()) {
        if (Stage* stage = GetStage(model->GetStep(currentCraftingStep))) {
            StartStage(stage);
            return;
        }
        // A model listing a step this workshop has no stage for: skip the step, the firework still gets made.
        Engine::Log::Debug("No stage for crafting step " + std::to_string(currentCraftingStep) + "; skipped");
        ++currentCraftingStep;
    }
    // Keeps the index at the step count however often this is called after the end: with three
    // steps a further call raises it to 4 and this line brings it back to 3.
    if (model) currentCraftingStep = model->GetStepsCount();
    // The launch gets its own copy of the record, or an empty one when the model is gone, and
    // counts as a first launch rather than a repeat.
    StartLaunchStage(std::make_shared<SaveData>(model ? model->GetSaveData() : SaveData()), false);
}

// Matches by the stage's class, so a stage derived from one of these serves the same kind, and
// list order decides between several. Empty entries are skipped.
Stage* StagesManager::GetStage(EnCraftStep kind) const {
    for (const auto& ref : stages) {
        Stage* stage = ref.Get();
        if (!stage) continue;
        switch (kind) {
            case EnCraftStep::FILLING:
                if (dynamic_cast<StageFilling*>(stage)) return stage;
                break;
            case EnCraftStep::MIXING:
                if (dynamic_cast<StageMixing*>(stage)) return stage;
                break;
            case EnCraftStep::CAP:
                if (dynamic_cast<StageSelectCap*>(stage)) return stage;
                break;
            case EnCraftStep::COLOR:
                if (dynamic_cast<StageSelectColor*>(stage)) return stage;
                break;
            case EnCraftStep::STICKER:
                if (dynamic_cast<StageSetStickers*>(stage)) return stage;
                break;
        }
    }
    return nullptr;
}

std::string StagesManager::GetCurrentStageName() const {
    return currentStage ? std::string(currentStage->StageName()) : std::string();
}

}  // namespace Fireworks
