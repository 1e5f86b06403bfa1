/*
 * Plays fades from a list: AddProcess decides whether a request may start and appends it, Update
 * steps each entry by unscaled time, and ended entries are erased after the pass. Constructing a
 * process already acts on the scene, setting the start alpha and blocking the root group's input;
 * Play finishes it, restores input and runs the callback last.
 */
#include "framework/ui/UIDefaultAnimation.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

UIDefaultAnimation::AnimationProcess::AnimationProcess(Engine::FadeGroup* _mainGroup, Engine::FadeGroup& _localGroup,
                                                       float _startValue, float _finishValue, float _time,
                                                       std::function<void()> _func)
    : mainGroup(_mainGroup),
      startValue(_startValue),
      finishValue(_finishValue),
      time(_time),
      func(std::move(_func)),
      localGroup(_localGroup) {
    // Set before the object is activated below, so a show does not begin at an alpha left over
    // from earlier.
    _localGroup.SetAlpha(startValue);
    if (Engine::FadeGroup* root = mainGroup.Get()) root->SetInteractable(false);
    if (startValue == 0.0f) _localGroup.GetGameObject().SetActive(true);
}

bool UIDefaultAnimation::AnimationProcess::IsComplete() const {
    const Engine::FadeGroup* local = localGroup.Get();
    // The exact comparison relies on Play clamping progress to 1, where the formula gives exactly
    // 1 for a show and 0 for a hide.
    return !local || local->Alpha() == finishValue;
}

void UIDefaultAnimation::AnimationProcess::Play(float _unscaledDeltaTime) {
    if (ended) return;
    Engine::FadeGroup* local = localGroup.Get();
    if (!local) {
        ended = true;
        if (Engine::FadeGroup* root = mainGroup.Get()) root->SetInteractable(true);
        return;
    }
    // Progress from earlier steps is applied before this step's time is added, so the first step
    // still shows the start value. A show with time 0.2 and steps of 0.05 gives alphas 0, 0.25,
    // 0.5, 0.75 and 1, completing on the fifth step.
    const float t = std::clamp(interpolateValue, 0.0f, 1.0f);
    local->SetAlpha(startValue + (finishValue - startValue) * t);
    // A non-positive time finishes at the next step.
    interpolateValue += time > 0.0f ? _unscaledDeltaTime / time : 1.0f;
    if (!IsComplete()) return;

    // Marked before the callback runs, so that a new fade it requests for this same group is not
    // refused by AddProcess as already running.
    ended = true;
    if (finishValue == 0.0f) local->GetGameObject().SetActive(false);
    if (Engine::FadeGroup* root = mainGroup.Get()) root->SetInteractable(true);
    if (func) {
        // Moved out first: the callback may add fades (and so touch the list holding this one).
        std::function<void()> callback = std::move(func);
        func = nullptr;
        callback();
    }
}

void UIDefaultAnimation::Awake() { mainGroup = GetGameObject().GetComponent<Engine::FadeGroup>(); }

Engine::FadeGroup& UIDefaultAnimation::MainGroup() {
    // Looks again here because the group may be requested before Awake has run, or the object may
    // have none.
    if (!mainGroup) {
        auto* found = GetGameObject().GetComponent<Engine::FadeGroup>();
        mainGroup = found ? found : &GetGameObject().AddComponent<Engine::FadeGroup>();
    }
    return *mainGroup;
}

float UIDefaultAnimation::TimeFor(EnTypeUI _type) const {
    // A manager on this same object takes precedence over the registered one. HasInstance is
    // tested first because Instance() would create a manager.
    if (const auto* own = GetGameObject().GetComponent<UIManager>()) return own->AnimationTime(_type);
    if (UIManager::HasInstance()) return UIManager::Instance().AnimationTime(_type);
    return 0.2f;  // the UI manager's default for every kind
}

void UIDefaultAnimation::AddProcess(Engine::GameObject* _object, bool _show, EnTypeUI _type,
                                    std::function<void()> _callback) {
    if (!_object) return;
    auto* local = _object->GetComponent<Engine::FadeGroup>();
    if (!local) local = &_object->AddComponent<Engine::FadeGroup>();
    const float target = _show ? 1.0f : 0.0f;
    Engine::FadeGroup& root = MainGroup();
    // The test reads the root group's alpha, so with the root at full alpha
    // every show of an object that is already active is dropped.
    if (_object->ActiveSelf() && root.Alpha() == target) return;
    const float time = TimeFor(_type);
    // A request dropped here or by the test above discards its callback without calling it.
    for (const AnimationProcess& process : animationProcesses)
        if (process.LocalGroup() == local && !process.Ended()) return;
    // A show runs from 0 to 1 and a hide from 1 to 0, whatever alpha the group had before.
    animationProcesses.emplace_back(&root, *local, 1.0f - target, target, time, std::move(_callback));
}

void UIDefaultAnimation::AddProcessOfNecessity(Engine::GameObject* _object, bool _show, EnTypeUI _type) {
    if (!_object) return;
    auto* local = _object->GetComponent<Engine::FadeGroup>();
    if (!local) {
        local = &_object->AddComponent<Engine::FadeGroup>();
        // Starting at 0 lets a show pass the test below, while a hide finds nothing to do.
        local->SetAlpha(0.0f);
    }
    const float alpha = local->Alpha();
    if ((alpha == 1.0f && !_show) || (alpha == 0.0f && _show)) AddProcess(_object, _show, _type, {});
}

void UIDefaultAnimation::Update() {
    if (animationProcesses.empty()) return;
    const float delta = GetScene().GetTime().unscaledDeltaTime;
    // The length is read afresh: fades a completion callback adds are stepped in this same pass.
    for (std::size_t i = 0; i < animationProcesses.size(); ++i) animationProcesses[i].Play(delta);
    // Goes backwards so that an erase does not shift the entries still to be checked.
    for (std::size_t i = animationProcesses.size(); i-- > 0;)
        if (animationProcesses[i].Ended() || animationProcesses[i].IsComplete())
            animationProcesses.erase(animationProcesses.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Tamber::UI
