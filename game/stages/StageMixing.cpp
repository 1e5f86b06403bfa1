/*
 * Turns stir commands into spoon animator triggers and waits for the animator's own notifiers to
 * say that stirring is over. FinishStir then puts the spoon away and either moves on at once or
 * first flies the filled container into the tube through FinishContainer. Handlers are hooked on
 * entry and removed on finish or reset, so one stirring advances the craft once.
 */
#include "game/stages/StageMixing.h"

#include <glm/common.hpp>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/UIManager.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/AnimationFinish.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

void StageMixing::EnableStage(float _delayShowingUI) {
    Stage::EnableStage(_delayShowingUI);
    if (!spoon) return;
    spoon->GetGameObject().SetActive(true);
    // Entering again without a reset would otherwise leave the old handlers in place, and one
    // finish would call FinishStir twice.
    UnhookFinish();
    // Every notifier the controller carries ends the stirring: one per way out.
    for (AnimationFinish* finish : spoon->GetBehaviours<AnimationFinish>())
        finishTokens.emplace_back(finish, finish->onFinish.Add([this] { FinishStir(); }));
    // Triggers set earlier and not yet consumed would start a move as soon as the spoon is shown.
    SetSpoonTrigger(KEY_LOWER, false);
    SetSpoonTrigger(KEY_STIR_TO_RIGHT, false);
    SetSpoonTrigger(KEY_STIR_TO_LEFT, false);
}

void StageMixing::ResetData() {
    Stage::ResetData();
    UnhookFinish();
    if (spoon) spoon->GetGameObject().SetActive(false);
}

void StageMixing::UnhookFinish() {
    // The notifiers belong to the spoon's animator; it is checked before they are touched.
    if (spoon)
        for (const auto& [finish, hook] : finishTokens) finish->onFinish.Remove(hook);
    // Cleared even when the spoon is gone, since the stored raw pointers belong to it and must not
    // be used later.
    finishTokens.clear();
}

void StageMixing::SetSpoonTrigger(std::string_view key, bool value) {
    if (!spoon) return;
    if (value)
        spoon->SetTrigger(key);
    else
        spoon->ResetTrigger(key);
}

void StageMixing::LowerTheSpoon() {
    SetSpoonTrigger(KEY_LOWER, true);
    // Stirs swiped before the spoon is in the powder do not count.
    SetSpoonTrigger(KEY_STIR_TO_RIGHT, false);
    SetSpoonTrigger(KEY_STIR_TO_LEFT, false);
}

void StageMixing::StirGunpowderToRight() { SetSpoonTrigger(KEY_STIR_TO_RIGHT, true); }
void StageMixing::StirGunpowderToLeft() { SetSpoonTrigger(KEY_STIR_TO_LEFT, true); }

void StageMixing::FinishStir() {
    // Unhooked and hidden before moving on, so a next stage that enters
    // mixing again finds the spoon ready instead of losing its new handler.
    UnhookFinish();
    if (spoon) spoon->GetGameObject().SetActive(false);
    if (!stagesManager) return;
    // The callback holds its own reference to the manager, so it does not need this stage to be
    // alive when the flight ends.
    Engine::Ref<StagesManager> stages = stagesManager;
    // Reads the step's data before the manager advances, as the lookup uses the current step
    // index. It needs a live crafting model.
    if (stagesManager->GetCurrentMixingData().putInRocket)
        FinishContainer([stages] {
            if (stages) stages->StartNextCraftingStage();
        });
    else
        stagesManager->StartNextCraftingStage();
}

void StageMixing::FinishContainer(std::function<void()> _onComplete) {
    Tamber::UI::UIManager::ShowScreen(transitionScreen, nullptr);
    // The view passes from the stage camera to the finish camera for the flight; landing drops the
    // finish camera to 0 again.
    if (cameraSettings) cameraSettings->SetPriority(0);
    if (finishCamera) finishCamera->SetPriority(1);

    Engine::Ref<Engine::VirtualCamera> camera = finishCamera;
    Engine::Transform* container = stageFilling ? stageFilling->CurrentPowderChargeContainer() : nullptr;
    const Engine::Transform* target =
        stagesManager ? stagesManager->GetCurrentMixingData().powderChargePosition.Get() : nullptr;
    Engine::Ref<Engine::Transform> containerRef(container);
    Engine::Ref<Engine::Transform> tube =
        tubeDragManager ? tubeDragManager->CurrentItem : Engine::Ref<Engine::Transform>();
    // Shared ending of every path. The references are checked here because container, tube or
    // camera may disappear during the flight.
    auto land = [containerRef, tube, camera, _onComplete] {
        if (containerRef && tube) containerRef->SetParent(tube.Get(), true);
        if (camera) camera->SetPriority(0);
        if (_onComplete) _onComplete();
    };
    // With nothing to fly or nowhere to go, landing happens at once and _onComplete runs before
    // this method returns, so the craft does not stall.
    if (!container || !target) {
        land();
        return;
    }
    const glm::vec3 from = container->Position();
    const glm::vec3 to = target->Position();
    if (containerFlightHeight <= 0.0f) {
        Engine::Tweens::Move(*container, to, containerFinishAnimationTime).OnComplete(land);
        return;
    }
    const float height = containerFlightHeight;
    // The tween drives progress t from 0 to 1, and 4 * height * t * (1 - t) is added to the
    // straight path. For a height of 0.5 the lift is 0 at t = 0, 0.375 at t = 0.25, 0.5 at t = 0.5
    // and 0 again at t = 1, so the container still ends exactly on the target.
    Engine::Tweens::Number(container->GetGameObject(), 0.0f, 1.0f, containerFinishAnimationTime,
                           [containerRef, from, to, height](float t) {
                               if (containerRef)
                                   containerRef->SetPosition(glm::mix(from, to, t) +
                                                             glm::vec3(0.0f, 4.0f * height * t * (1.0f - t), 0.0f));
                           })
        .OnComplete(land);
}

}  // namespace Fireworks
