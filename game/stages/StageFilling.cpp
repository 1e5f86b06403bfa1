/*
 * Runs one powder filling as a chain of choices whose results go straight into the crafted model.
 * Entering the stage rebuilds everything: old callbacks are dropped, a container is spawned, and
 * the used steps are listed with one completion flag each. No step is current until StartFirstStep
 * or StartStep is called. For each choice the value must be written with SetDataToCurrentStep
 * before CompleteCurrentStep, because completing a step sets its flag and moves the current step
 * on.
 */
#include "game/stages/StageFilling.h"

#include <algorithm>
#include <cstddef>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/CupData.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

void StageFilling::EnableStage(float _delayShowingUI) {
    Stage::EnableStage(_delayShowingUI);
    // Must come before SetStepsList, which leaves a non-empty list alone, and before new callbacks
    // are added, since the reset clears those of the steps.
    ResetData();
    CreateContainer();
    currentFillingStep = nullptr;
    fillingModel.Reset();
    fillingStepIndex = -1;
    // Without a model the index stays -1, so CurrentFillingData gives nullptr, IsUsed is false for
    // every step and the list stays empty.
    if (stagesManager && stagesManager->CraftingData) {
        fillingModel = stagesManager->CraftingData;
        fillingStepIndex = stagesManager->currentCraftingStep;
    }
    SetStepsList();
    // After the list's own handlers, so a step's flag is set before the next step is looked for.
    for (FillingStep* step : AllSteps()) step->onComplete.Add([this] { StartNextStep(); });
}

void StageFilling::ResetData() {
    Stage::ResetData();
    stepsInStage = {};
    compledSteps = {};
    onChangeStep.Clear();
    for (FillingStep* step : AllSteps()) step->ResetActions();
}

FillingData* StageFilling::CurrentFillingData() const {
    FillingData* data = nullptr;
    if (FireworkCraftingData* model = fillingModel.Get())
        if (fillingStepIndex >= 0 && fillingStepIndex < model->GetStepsCount())
            data = &model->GetFillingDataInStep(fillingStepIndex);
    return data;
}

bool StageFilling::IsUsed(const FillingStep& _step) const {
    const FillingData* data = CurrentFillingData();
    if (!data) return false;
    if (&_step == &stepExplosionForm) return data->useExplosionForm;
    if (&_step == &stepExplosionNumber) return data->useExplosionNumber;
    if (&_step == &stepExplosionColor) return data->useExplosionColor;
    if (&_step == &stepTrailColor) return data->useTrailColor;
    return false;
}

void StageFilling::CreateContainer() {
    if (!powderChargeContainerPrefab) return;
    // A container still on the table (not yet flown into a tube) would be left there for good.
    if (Engine::Transform* previous = currentPowderChargeContainer.Get(); previous && !previous->Parent())
        GetScene().Destroy(previous->GetGameObject());
    const glm::vec3 at = fillingCraftPosition ? fillingCraftPosition->Position() : glm::vec3(0.0f);
    const glm::quat turn = fillingCraftPosition ? fillingCraftPosition->Rotation() : glm::quat(1, 0, 0, 0);
    Engine::Transform& container = powderChargeContainerPrefab->Spawn(GetScene(), at, turn).GetTransform();
    currentPowderChargeContainer = &container;
    // Starts at zero size so that the tween below makes the container grow into view.
    container.SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(container, glm::vec3(1.0f), containerSpawnAnimationTime);
}

void StageFilling::SetStepsList() {
    if (!stepsInStage.empty()) return;
    compledSteps = {};
    for (FillingStep* step : AllSteps()) {
        if (!IsUsed(*step)) continue;
        stepsInStage.push_back(step);
        compledSteps.push_back(false);
        // The slot is captured by value, so the handler keeps marking its own step while the
        // vector grows.
        const std::size_t flag = compledSteps.size() - 1;
        step->onComplete.Add([this, flag] {
            if (flag < compledSteps.size()) compledSteps[flag] = true;
        });
    }
}

// Both events are raised before the current step changes, so their handlers still see the previous
// step in CurrentFillingStep.
void StageFilling::StartStep(FillingStep& _step) {
    onChangeStep.Invoke();
    _step.onSelecting.Invoke();
    currentFillingStep = &_step;
}

void StageFilling::StartFirstStep() {
    for (FillingStep* step : AllSteps())
        if (IsUsed(*step)) {
            StartStep(*step);
            return;
        }
}

// With form and colour used, completing form finds index 0 and starts colour; the flags are {true,
// false}, so nothing more happens. Completing colour finds index 1, there is no entry 2, and with
// both flags true onCompletedAllSteps is raised. Going back to form and completing it again starts
// colour and raises the event again.
void StageFilling::StartNextStep() {
    const auto found = std::find(stepsInStage.begin(), stepsInStage.end(), currentFillingStep);
    const std::ptrdiff_t p = found == stepsInStage.end() ? -1 : found - stepsInStage.begin();
    if (p + 1 < static_cast<std::ptrdiff_t>(stepsInStage.size()))
        StartStep(*stepsInStage[static_cast<std::size_t>(p + 1)]);
    if (std::all_of(compledSteps.begin(), compledSteps.end(), [](bool done) { return done; }))
        onCompletedAllSteps.Invoke();
}

// The index is stored beside the value, and which pair is written depends on the address of the
// current step, not on its name.
void StageFilling::SetDataToCurrentStep(const CupData& _cupData, int _saveIndex) {
    FillingData* data = CurrentFillingData();
    if (!data || !currentFillingStep) return;
    if (currentFillingStep == &stepExplosionForm) {
        data->explosionForm = _cupData.GetObjectData();
        data->indexExplosionForm = _saveIndex;
    } else if (currentFillingStep == &stepExplosionNumber) {
        data->explosionNumber = _cupData.GetNumberData();
        data->indexExplosionNumber = _saveIndex;
    } else if (currentFillingStep == &stepExplosionColor) {
        data->explosionColor = _cupData.GetColorData();
        data->indexExplosionColor = _saveIndex;
    } else if (currentFillingStep == &stepTrailColor) {
        data->trailColor = _cupData.GetColorData();
        data->indexTrailColor = _saveIndex;
    }
}

void StageFilling::CompleteCurrentStep() {
    if (currentFillingStep) currentFillingStep->onComplete.Invoke();
}

}  // namespace Fireworks
