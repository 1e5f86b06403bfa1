#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/save/Singleton.h"
#include "framework/ui/EnTypeUI.h"

namespace Engine {
class FadeGroup;
class Sprite;
}  // namespace Engine

namespace Tamber::UI {

class UIViewData;
class UIDefaultAnimation;
class Notification;

// The navigation core: one screen at a time, a stack of windows over it, one
// transient notification, and the two shared backgrounds (behind screens and
// behind windows). After every change of the view in front it raises, in this
// order and each only when it has subscribers, OnChangeViewMoney,
// OnChangeViewCustomElements and OnChangeView.
//
// A view is shown by activating its object and fading it in (UIDefaultAnimation)
// or, when its object carries a UIOverrideAnimation, by its own animator. A
// hide never passes a callback. The UI manager, its UIDefaultAnimation and the
// root fade group (which covers all UI) sit on one object.
//
// Every public operation is static and forwards to the …Local body of
// Instance(). Calls with a none view, an empty stack or without notifications
// do nothing.
class UIManager : public Save::Singleton<UIManager> {
public:
    // The state of one header element for a view; a value record owned by the view.
    class ElementState {
    public:
        // The subscriber decides what each means (the money counter shows for SHOW and CUSTOM).
        enum class EnTypeShow : std::uint32_t { SHOW = 0, HIDE = 1, CUSTOM = 2 };

        EnTypeShow ShowType() const { return showType; }
        const glm::vec4& ColorElement() const { return colorElement; }
        const Engine::Sprite* SpriteElement() const { return spriteElement; }

        // Chaining setters: each writes one field and returns this record.
        ElementState& SetShow(EnTypeShow _showType) {
            showType = _showType;
            return *this;
        }
        ElementState& SetColor(const glm::vec4& _color) {
            colorElement = _color;
            return *this;
        }
        ElementState& SetSprite(const Engine::Sprite* _sprite) {
            spriteElement = _sprite;
            return *this;
        }

        friend bool operator==(const ElementState&, const ElementState&) = default;

    private:
        EnTypeShow showType = EnTypeShow::SHOW;         // SHOW by default
        glm::vec4 colorElement{1.0f};                   // opaque white by default
        const Engine::Sprite* spriteElement = nullptr;  // none by default; sprites are assets, not owned
    };
    using EnTypeShow = ElementState::EnTypeShow;

    // A named state for a header element other than money; passed through untouched.
    struct CustomElement {
        std::string name;
        ElementState elementState;
        friend bool operator==(const CustomElement&, const CustomElement&) = default;
    };

    // Scene settings.
    bool showMainScreenOnStart = true;                  // at start, go to the main screen
    Engine::Ref<UIViewData> mainScreen;                 // the main (menu) screen
    Engine::Ref<Engine::GameObject> backgroundScreen;   // behind screens; must carry an Image
    Engine::Ref<Engine::GameObject> backgroundWindows;  // behind windows
    bool closeWindowClickingOnBack = true;              // a tap on backgroundWindows closes the top window
    bool enableNotification = true;                     // notifications are shown at all
    Engine::Ref<Notification> notification;             // the notification view; none: notifications do nothing
    float timeNotification = 1.0f;                      // seconds of game time a notification stays up
    float timeAnimationScreen = 0.2f;                   // transition seconds of screens and the screen background
    float timeAnimationWindow = 0.2f;                   // of windows and the window background
    float timeAnimationNotification = 0.2f;             // of the notification

    // Runtime: the fade player on this object, taken at creation (added on
    // first use when the object has none). Others may fade their own elements with it.
    Engine::Ref<UIDefaultAnimation> defaultAnimation;

    // Class-wide view-change events, cleared when a UI manager is destroyed.
    inline static Engine::Event<const ElementState&> OnChangeViewMoney;
    inline static Engine::Event<const std::vector<CustomElement>&> OnChangeViewCustomElements;
    inline static Engine::Event<UIViewData&> OnChangeView;  // nothing in the game subscribes

    // The screen currently shown; none at a UI manager's creation, and none
    // once that screen's object is destroyed.
    static const Engine::Ref<UIViewData>& CurrentScreen() { return currentScreen; }

    // Replaces the current screen; nothing (not even the callback) when the
    // screen is none or already current. onComplete runs when its show ends.
    static void ShowScreen(const Engine::Ref<UIViewData>& _screen, std::function<void()> _onComplete = {}) {
        Instance().ShowScreenLocal(_screen, std::move(_onComplete));
    }
    // HideNotification, then ShowScreen(mainScreen). Open windows stay open.
    static void BackToMainScreen(std::function<void()> _onComplete = {}) {
        Instance().BackToMainScreenLocal(std::move(_onComplete));
    }
    // Pushes a window; nothing when it is none or already on top (one deeper is pushed again).
    static void ShowWindow(const Engine::Ref<UIViewData>& _window, std::function<void()> _onComplete = {}) {
        Instance().ShowWindowLocal(_window, std::move(_onComplete));
    }
    // Pops the top window; at most one per frame of game time.
    static void HideWindow() { Instance().HideWindowLocal(); }
    // Closes every window at once.
    static void HideAllWindows() { Instance().HideAllWindowsLocal(); }
    // Shows the notification with this text and icon (none hides the icons) for timeNotification seconds.
    static void ShowNotification(std::string_view _text, const Engine::Sprite* _icon = nullptr) {
        Instance().ShowNotificationLocal(_text, _icon);
    }
    static void HideNotification() { Instance().HideNotificationLocal(); }
    // True when CurrentScreen is mainScreen.
    static bool IsSelectedMainScreen() { return Instance().IsSelectedMainScreenLocal(); }
    static int GetCountWindowInStack() { return Instance().GetCountWindowInStackLocal(); }

    void ShowScreenLocal(const Engine::Ref<UIViewData>& _screen, std::function<void()> _onComplete);
    void BackToMainScreenLocal(std::function<void()> _onComplete);
    void ShowWindowLocal(const Engine::Ref<UIViewData>& _window, std::function<void()> _onComplete);
    void HideWindowLocal();
    void HideAllWindowsLocal();
    void ShowNotificationLocal(std::string_view _text, const Engine::Sprite* _icon);
    void HideNotificationLocal();
    bool IsSelectedMainScreenLocal() const { return currentScreen == mainScreen; }
    int GetCountWindowInStackLocal() const { return static_cast<int>(windows.size()); }

    // The transition time of a kind of view.
    float AnimationTime(EnTypeUI _type) const;
    // The screen most recently shown (what an emptied window stack broadcasts); none at first.
    const Engine::Ref<UIViewData>& LastScreen() const { return lastScreen; }
    // The fade group on this object that covers all UI; made non-interactable during transitions.
    Engine::FadeGroup& RootGroup();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    UIDefaultAnimation& Fader();
    // Shows or hides a view's object with its override animation or the default fade.
    void ShowView(Engine::GameObject& _view, EnTypeUI _type, std::function<void()> _onComplete);
    void HideView(Engine::GameObject& _view, EnTypeUI _type);
    // Raises the three events with the view's states; nothing for none.
    void Broadcast(UIViewData* _view);

    inline static Engine::Ref<UIViewData> currentScreen;

    Engine::Sequence notificationTween;            // the running notification timer, none at first
    Engine::Ref<UIViewData> lastScreen;            // the screen most recently shown
    std::vector<Engine::Ref<UIViewData>> windows;  // open windows, top = back
    double lastTimesShowWindow = 0.0;              // game time of the last accepted HideWindow
};

}  // namespace Tamber::UI
