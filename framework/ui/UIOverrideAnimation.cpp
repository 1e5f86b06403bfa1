/*
 * Plays a view's show and hide through its animator instead of the shared fade. Each Play call
 * binds the completion event if needed, sets the stored callback, switches off input at the root
 * group and sets the animator's trigger. AnimationComplete ends the transition, called by the
 * clip's event or directly when no clip can run, and isShow tells it which kind ended.
 */
#include "framework/ui/UIOverrideAnimation.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

namespace {

constexpr const char* kCompleteEvent = "AnimationComplete";

// 1 / time; a non-positive time plays the clip within a frame.
float SpeedFor(float time) { return time > 0.0f ? 1.0f / time : 1.0e6f; }

}  // namespace

Engine::Animator* UIOverrideAnimation::TakeAnimator() {
    if (!animator) animator = GetGameObject().GetComponent<Engine::Animator>();
    Engine::Animator* current = animator.Get();
    if (boundAnimator != current) {
        // A replaced animator must lose its binding, or its clips would still end transitions
        // here.
        if (Engine::Animator* old = boundAnimator.Get()) old->UnbindEvent(completeBinding);
        completeBinding = 0;
        boundAnimator = current;
        if (current) {
            const Engine::Ref<UIOverrideAnimation> self(this);
            completeBinding = current->BindEvent(kCompleteEvent, [self] {
                if (UIOverrideAnimation* animation = self.Get()) animation->AnimationComplete();
            });
        }
    }
    return current;
}

Engine::FadeGroup* UIOverrideAnimation::RootGroup() const {
    // Never creates a UI manager: without one there is no root group to gate.
    if (!UIManager::HasInstance() && !GetScene().FindFirstObjectOfType<UIManager>()) return nullptr;
    return &UIManager::Instance().RootGroup();
}

bool UIOverrideAnimation::CanPlay(const Engine::Animator* _animator) const {
    return _animator && _animator->Controller() && _animator->IsActiveAndEnabled();
}

void UIOverrideAnimation::PlayAnimationShow(float _time, std::function<void()> _onComplete) {
    Engine::Animator* player = TakeAnimator();
    // Replaces the callback of a show still running, which then is not called.
    onComplete = std::move(_onComplete);
    if (Engine::FadeGroup* root = RootGroup()) root->SetInteractable(false);
    // Activation comes before CanPlay, which needs an active animator.
    GetGameObject().SetActive(true);
    if (player) {
        // A time of 0.2 gives speed 5, which fits a clip one second long.
        player->SetFloat("speed", SpeedFor(_time));
        player->SetTrigger("show");
    }
    // Set before the check below, because AnimationComplete reads it and would deactivate the
    // object after a show.
    isShow = true;
    if (!CanPlay(player)) AnimationComplete();
}

void UIOverrideAnimation::PlayAnimationHide(float _time) {
    Engine::Animator* player = TakeAnimator();
    onComplete = nullptr;
    if (Engine::FadeGroup* root = RootGroup()) root->SetInteractable(false);
    if (player) {
        player->SetFloat("speed", SpeedFor(_time));
        player->SetTrigger("hide");
    }
    isShow = false;
    // An inactive object plays no clip, so its AnimationComplete would never come.
    if (!CanPlay(player)) AnimationComplete();
}

void UIOverrideAnimation::AnimationComplete() {
    if (!isShow) GetGameObject().SetActive(false);
    if (Engine::FadeGroup* root = RootGroup()) root->SetInteractable(true);
    if (onComplete) {
        // Emptied before the call, so a callback that starts another show can store a new one
        // without losing it.
        std::function<void()> callback = std::move(onComplete);
        onComplete = nullptr;
        callback();
    }
}

void UIOverrideAnimation::OnDestroy() {
    if (Engine::Animator* bound = boundAnimator.Get()) bound->UnbindEvent(completeBinding);
    boundAnimator.Reset();
    completeBinding = 0;
}

}  // namespace Tamber::UI
