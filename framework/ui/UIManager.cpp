/*
 * Keeps one current screen, a stack of windows above it and a timed notification, and animates
 * each change between them. Show and hide requests mostly pass through ShowView and HideView,
 * which pick the view's own UIOverrideAnimation or the shared fader. Screen and window changes
 * then reach Broadcast, so the header elements follow the view in front. currentScreen is static,
 * while lastScreen and the window stack belong to the instance.
 */
#include "framework/ui/UIManager.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "framework/ui/Notification.h"
#include "framework/ui/ScreenBackground.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIOverrideAnimation.h"
#include "framework/ui/UIViewData.h"

namespace Tamber::UI {

void UIManager::Awake() {
    defaultAnimation = GetGameObject().GetComponent<UIDefaultAnimation>();
    // This static Ref would otherwise carry over from an earlier manager, and ShowScreenLocal
    // would skip a screen it still took for current.
    currentScreen.Reset();
}

void UIManager::Start() {
    if (closeWindowClickingOnBack) {
        if (Engine::GameObject* background = backgroundWindows.Get()) {
            auto* button = background->GetComponent<Engine::Button>();
            if (!button) button = &background->AddComponent<Engine::Button>();
            button->SetTransition(Engine::Button::EnTransition::NONE);
            // HideWindow finds the manager through Instance() at the tap, so the listener captures
            // nothing.
            button->onClick.Add([] { HideWindow(); });
        }
    }
    if (showMainScreenOnStart) BackToMainScreen({});
}

void UIManager::OnDestroy() {
    // The events are static, so subscribers left in them would outlast this manager and be called
    // by the next one.
    OnChangeViewMoney.Clear();
    OnChangeViewCustomElements.Clear();
    OnChangeView.Clear();
}

float UIManager::AnimationTime(EnTypeUI _type) const {
    switch (_type) {
        case EnTypeUI::NOTIFICATION:
            return timeAnimationNotification;
        case EnTypeUI::WINDOW:
            return timeAnimationWindow;
        case EnTypeUI::SCREEN:
            break;
    }
    // SCREEN breaks out to here, so every path returns a time.
    return timeAnimationScreen;
}

UIDefaultAnimation& UIManager::Fader() {
    // Searches once more before adding, so a fader attached after Awake is reused instead of
    // doubled.
    if (!defaultAnimation) {
        auto* found = GetGameObject().GetComponent<UIDefaultAnimation>();
        defaultAnimation = found ? found : &GetGameObject().AddComponent<UIDefaultAnimation>();
    }
    return *defaultAnimation;
}

Engine::FadeGroup& UIManager::RootGroup() { return Fader().MainGroup(); }

void UIManager::ShowView(Engine::GameObject& _view, EnTypeUI _type, std::function<void()> _onComplete) {
    if (auto* animation = _view.GetComponent<UIOverrideAnimation>())
        animation->PlayAnimationShow(AnimationTime(_type), std::move(_onComplete));
    else
        Fader().AddProcess(&_view, true, _type, std::move(_onComplete));
}

void UIManager::HideView(Engine::GameObject& _view, EnTypeUI _type) {
    if (auto* animation = _view.GetComponent<UIOverrideAnimation>())
        animation->PlayAnimationHide(AnimationTime(_type));
    else
        Fader().AddProcess(&_view, false, _type, {});
}

void UIManager::Broadcast(UIViewData* _view) {
    // An emptied window stack before any screen was shown has no view to report.
    if (!_view) return;
    if (!OnChangeViewMoney.Empty()) OnChangeViewMoney.Invoke(_view->moneyElement);
    if (!OnChangeViewCustomElements.Empty()) OnChangeViewCustomElements.Invoke(_view->customElements);
    if (!OnChangeView.Empty()) OnChangeView.Invoke(*_view);
}

void UIManager::ShowScreenLocal(const Engine::Ref<UIViewData>& _screen, std::function<void()> _onComplete) {
    UIViewData* screen = _screen.Get();
    if (!screen || currentScreen == screen) return;

    const auto* background = screen->GetGameObject().GetComponent<ScreenBackground>();
    if (background) background->SetBackground(backgroundScreen.Get());
    // A screen without a ScreenBackground passes false, so the shared background does not keep
    // showing the former screen's picture.
    Fader().AddProcessOfNecessity(backgroundScreen.Get(), background != nullptr, EnTypeUI::SCREEN);

    if (UIViewData* current = currentScreen.Get()) {
        HideView(current->GetGameObject(), EnTypeUI::SCREEN);
        // A screen whose own show is still fading in keeps that fade (and its
        // hide is dropped); until its show ends and hides it below, the
        // pointer goes through it to the screen shown now.
        if (auto* group = current->GetGameObject().GetComponent<Engine::FadeGroup>()) group->SetBlocksRaycasts(false);
    }
    // Must be set before ShowView: an override animation that cannot play completes inside that
    // call, and the callback below would take the new screen for a replaced one and hide it.
    currentScreen = screen;
    // Undoes the false set when this screen was last left; without it a screen shown again would
    // let taps through.
    if (auto* group = screen->GetGameObject().GetComponent<Engine::FadeGroup>()) group->SetBlocksRaycasts(true);
    // The callback can run after the transition, when the manager or the view may be gone, so it
    // holds Refs and tests both.
    const Engine::Ref<UIManager> self(this);
    const Engine::Ref<UIViewData> shown(screen);
    ShowView(screen->GetGameObject(), EnTypeUI::SCREEN, [self, shown, done = std::move(_onComplete)] {
        // The caller's callback may itself show another screen; currentScreen is read only
        // afterwards, so the test below sees that change.
        if (done) done();
        // Another screen was shown while this one faded in: the last one shown is the one left up.
        UIManager* manager = self.Get();
        UIViewData* view = shown.Get();
        // If B is shown while A fades in, A's callback finds B current and A still active, and
        // hides A. ActiveSelf skips a view that is already hidden.
        if (manager && view && manager->currentScreen.Get() != view && view->GetGameObject().ActiveSelf())
            manager->HideView(view->GetGameObject(), EnTypeUI::SCREEN);
    });
    lastScreen = screen;
    Broadcast(screen);
}

void UIManager::BackToMainScreenLocal(std::function<void()> _onComplete) {
    HideNotificationLocal();
    ShowScreenLocal(mainScreen, std::move(_onComplete));
}

void UIManager::ShowWindowLocal(const Engine::Ref<UIViewData>& _window, std::function<void()> _onComplete) {
    UIViewData* window = _window.Get();
    if (!window || (!windows.empty() && windows.back() == window)) return;

    Fader().AddProcess(backgroundWindows.Get(), true, EnTypeUI::WINDOW, {});
    // The covered window is hidden but stays in the stack. Opening A and then B leaves [A, B] with
    // A hidden, and closing B brings A back.
    if (!windows.empty())
        if (UIViewData* top = windows.back().Get()) HideView(top->GetGameObject(), EnTypeUI::WINDOW);
    ShowView(window->GetGameObject(), EnTypeUI::WINDOW, std::move(_onComplete));
    windows.emplace_back(window);
    Broadcast(window);
}

void UIManager::HideWindowLocal() {
    if (windows.empty()) return;
    // At most one window closes per frame: a background tap and a close
    // button firing together close one window, not two.
    const double now = GetScene().GetTime().time;
    if (lastTimesShowWindow == now) return;
    // Recorded after the empty check, so a call with nothing to close does not use up the frame's
    // one close.
    lastTimesShowWindow = now;

    // Copied because pop_back destroys the stack's own Ref, and the window is still needed for its
    // hide.
    const Engine::Ref<UIViewData> closed = windows.back();
    windows.pop_back();
    if (UIViewData* window = closed.Get()) HideView(window->GetGameObject(), EnTypeUI::WINDOW);

    if (windows.empty()) {
        Fader().AddProcess(backgroundWindows.Get(), false, EnTypeUI::WINDOW, {});
        // With no window left the screen is in front again, so its header states are sent once
        // more.
        Broadcast(lastScreen.Get());
        return;
    }
    UIViewData* top = windows.back().Get();
    if (!top) return;
    // The uncovered window comes back without a callback, so the one given to ShowWindow does not
    // run again for this reappearance.
    if (auto* animation = top->GetGameObject().GetComponent<UIOverrideAnimation>())
        animation->PlayAnimationShow(timeAnimationWindow, {});
    else
        Fader().AddProcessOfNecessity(&top->GetGameObject(), true, EnTypeUI::WINDOW);
    Broadcast(top);
}

void UIManager::HideAllWindowsLocal() {
    if (windows.empty()) return;
    // The windows beneath were hidden when they were covered.
    if (UIViewData* top = windows.back().Get()) HideView(top->GetGameObject(), EnTypeUI::WINDOW);
    Fader().AddProcess(backgroundWindows.Get(), false, EnTypeUI::WINDOW, {});
    // Cleared before Broadcast, so a subscriber asking for the window count gets 0.
    windows.clear();
    Broadcast(lastScreen.Get());
}

void UIManager::ShowNotificationLocal(std::string_view _text, const Engine::Sprite* _icon) {
    Notification* view = notification.Get();
    if (!enableNotification || !view) return;
    view->SetContent(_text, _icon);
    ShowView(view->GetGameObject(), EnTypeUI::NOTIFICATION, {});

    // Killing the running timer hides the notification through its on-kill;
    // a fade still running on the notification absorbs that hide.
    notificationTween.Kill();
    const Engine::Ref<UIManager> self(this);
    auto hide = [self] {
        if (UIManager* manager = self.Get()) manager->HideNotificationLocal();
    };
    // The interval starts with the call, not when the fade in ends: by default the hide is
    // requested 1.0 second after the show began, with the 0.2 second transition included.
    notificationTween =
        Engine::Tweens::NewSequence(GetScene()).PrependInterval(timeNotification).OnComplete(hide).OnKill(hide);
}

void UIManager::HideNotificationLocal() {
    Notification* view = notification.Get();
    if (!enableNotification || !view) return;
    // The timer is left alone here, so after an early hide it still ends and requests the hide
    // again.
    HideView(view->GetGameObject(), EnTypeUI::NOTIFICATION);
}

}  // namespace Tamber::UI
