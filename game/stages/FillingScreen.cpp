/*
 * Runs the filling stage's screen. Start wires the buttons, the drag strip and the stage's
 * completion event; OnEnable rebuilds a view for each used step, ties it to that step's events and
 * starts the first step. From then on a selected step fills the strip with its list, and a dropped
 * cup goes through OnDropped, which stores its value, updates the step's view, completes the step
 * and starts the pour. The two buttons leave the stage through the stages manager.
 */
#include "game/stages/FillingScreen.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/CupData.h"
#include "game/stages/FillingStepView.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

namespace {

// The catalogue list each step fills the strip with.
const std::vector<ItemData>& ListFor(StageFilling& stage, const StageFilling::FillingStep& step) {
    ItemsDataBase& catalogue = ItemsDataBase::Instance();
    // Steps are told apart by address, so the argument must be the stage's own member and not a
    // copy; whatever matches none of the three gets the trail colours.
    if (&step == &stage.stepExplosionForm) return catalogue.fillExplosionForm;
    if (&step == &stage.stepExplosionNumber) return catalogue.fillExplosionNumber;
    if (&step == &stage.stepExplosionColor) return catalogue.fillExplosionColor;
    return catalogue.fillTrailColor;
}

}  // namespace

void FillingScreen::Start() {
    if (buttonContinue) buttonContinue->onClick.Add(*this, [this] { ButtonContinue(); });
    if (buttonMenu) buttonMenu->onClick.Add(*this, [this] { ButtonMenu(); });
    if (dragManager) {
        dragManager->onSpawnItem.Add(*this, [this](Engine::Transform& cup) { SetCupPreview(cup); });
        dragManager->onCompleteDragItem.Add(*this, [this](bool isComplete) { OnDropped(isComplete); });
    }
    if (stagesFilling) {
        // The handler below is added without an owner, unlike those above, so it captures a
        // reference it can test instead of this.
        Engine::Ref<Engine::Button> button = buttonContinue;
        stagesFilling->onCompletedAllSteps.Add([button] {
            if (button) button->GetGameObject().SetActive(true);
        });
    }
}

void FillingScreen::OnEnable() {
    views.clear();
    // Counting down keeps the remaining indices valid whether a destroyed child leaves its parent
    // at once or later. With no children the loop body never runs.
    if (stepsViewParent)
        for (std::size_t i = stepsViewParent->ChildCount(); i-- > 0;)
            GetScene().Destroy(stepsViewParent->GetChild(i).GetGameObject());

    if (StageFilling* stage = stagesFilling.Get()) {
        Engine::Ref<StageFilling> stageRef(stage);
        Engine::Ref<ItemDragManager> strip = dragManager;
        Engine::Ref<Engine::Text> title = stepName;
        for (StageFilling::FillingStep* step : stage->AllSteps()) {
            if (!stage->IsUsed(*step) || !stepViewPrefab) continue;
            auto* view = stepViewPrefab->Spawn(GetScene(), stepsViewParent.Get()).GetComponent<FillingStepView>();
            if (!view) continue;
            // A view lives only until the next enabling clears the parent, so the handlers hold
            // this reference and test it before use.
            Engine::Ref<FillingStepView> viewRef(view);
            views.emplace_back(step, viewRef);
            // Only the list's address is captured, so the strip is filled with the list as it
            // stands when the step is selected, and the catalogue must outlive the handlers.
            const std::vector<ItemData>* list = &ListFor(*stage, *step);
            stage->onChangeStep.Add([viewRef] {
                if (viewRef) viewRef->SetSelect(false);
            });
            step->onSelecting.Add([viewRef, strip, list, title, step] {
                if (viewRef) viewRef->SetSelect(true);
                if (strip) strip->Init(*list);
                if (title) title->text = step->name;
            });
            step->onComplete.Add([viewRef] {
                if (viewRef) viewRef->SetComplete(true);
            });
            // The count icon tells the number of bursts chosen.
            if (step == &stage->stepExplosionNumber) {
                // The number is read when the step completes, so the filling data must already
                // hold the pick by then; OnDropped keeps that order.
                step->onComplete.Add([viewRef, stageRef] {
                    const FillingData* data = stageRef ? stageRef->CurrentFillingData() : nullptr;
                    if (viewRef && data) viewRef->SetCaption("x" + std::to_string(data->explosionNumber));
                });
            }
            view->SetIcon(step->icon);
            // A tap asks the stage for this very step, so steps can be requested out of order.
            view->onTap.Add([stageRef, step] {
                if (stageRef) stageRef->StartStep(*step);
            });
        }
        // Comes after the loop so that the views, strip and title are already listening when the
        // first step starts.
        stage->StartFirstStep();
    }
    // Hidden again on each enabling; the handler added in Start shows it once all steps are
    // complete.
    if (buttonContinue) buttonContinue->GetGameObject().SetActive(false);
}

void FillingScreen::SetCupPreview(Engine::Transform& _cup) {
    if (!dragManager) return;
    auto* cup = _cup.GetGameObject().GetComponent<CupData>();
    // This is the index of the item being dragged; OnDropped works with IndexCurrentItem instead.
    const std::int32_t index = dragManager->IndexDragingItem;
    // A load that lands after its drag ended has no cell to take the picture from.
    if (!cup || index < 0 || static_cast<std::size_t>(index) >= dragManager->ItemCount()) return;
    cup->SetPreview(dragManager->GetItem(index).icon);
}

void FillingScreen::OnDropped(bool _isComplete) {
    if (!_isComplete || !dragManager || !stagesFilling) return;
    Engine::Transform* item = dragManager->CurrentItem.Get();
    auto* cup = item ? item->GetGameObject().GetComponent<CupData>() : nullptr;
    if (!cup) return;
    // Must come before CompleteCurrentStep: the count caption reads this data on completion, and
    // the icon loop below needs the finished step to still be the current one.
    stagesFilling->SetDataToCurrentStep(*cup, dragManager->IndexCurrentItem);
    // The step's view shows the pick from now on (its tick says it is done).
    const std::int32_t picked = dragManager->IndexCurrentItem;
    // An index outside the strip leaves the view's icon as it was, but the step is completed all
    // the same.
    if (picked >= 0 && static_cast<std::size_t>(picked) < dragManager->ItemCount())
        for (auto& [step, view] : views)
            if (step == stagesFilling->CurrentFillingStep() && view) view->SetIcon(dragManager->GetItem(picked).icon);
    stagesFilling->CompleteCurrentStep();
    // The routine is started on the cup rather than on this screen, so the pour belongs to the
    // object it will destroy.
    cup->StartRoutine(cup->AnimationFilling(animationFinishPosition));
    // The cup is its own now: it removes itself when the pour ends, and the next drop must not.
    dragManager->ClearCurrentItem();
}

void FillingScreen::ButtonContinue() {
    // The tap sounds even when the check below ignores it.
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // The screen stays up through the camera blend: a second tap there must not skip the next step.
    if (!stagesManager || stagesManager->currentStage.Get() != stagesFilling.Get()) return;
    stagesManager->StartNextCraftingStage();
}

void FillingScreen::ButtonMenu() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // Read before the reset: the container reference belongs to this filling.
    Engine::Transform* container = stagesFilling ? stagesFilling->CurrentPowderChargeContainer() : nullptr;
    // Held as a reference so that a container already destroyed during the stage change is not
    // destroyed a second time.
    Engine::Ref<Engine::Transform> containerRef(container);
    if (stagesManager) stagesManager->StartScreenStage();
    if (containerRef) GetScene().Destroy(containerRef->GetGameObject());
}

}  // namespace Fireworks
