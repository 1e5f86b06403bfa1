#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Notification.h"
#include "framework/ui/ScreenBackground.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIOverrideAnimation.h"
#include "framework/ui/UIViewData.h"
#include "tests/support/SceneFixture.h"

namespace UIManagerTests {

using Tamber::UI::EnTypeUI;
using Tamber::UI::Notification;
using Tamber::UI::ScreenBackground;
using Tamber::UI::UIDefaultAnimation;
using Tamber::UI::UIManager;
using Tamber::UI::UIOverrideAnimation;
using Tamber::UI::UIViewData;
using EnTypeShow = UIManager::ElementState::EnTypeShow;

// A canvas on the default 1080 x 1920 screen (canvas units are pixels) whose
// root carries the UI manager, its fade player and the root fade group, with,
// in draw order:
//   backgroundScreen (full screen image), mainScreen, redScreen (red
//   ScreenBackground with a sprite), plainScreen (no ScreenBackground),
//   blueScreen (blue ScreenBackground), backgroundWindows (full screen image),
//   windowA and windowB (centred panels, each with a close button that calls
//   HideWindow), and the notification (a text and two icon images).
// Every view and both backgrounds start inactive; nothing has ticked yet, so
// the UI manager's Start runs in the first frame (Begin).
class UIManagerFixture : public TestSupport::SceneFixture {
protected:
    // A steady unscaled frame: a 0.2 s transition takes four steps and completes on the fifth.
    static constexpr float kStep = 0.05f;
    inline static const Engine::Sprite kPicture{};
    inline static const Engine::Sprite kIcon{};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
    // Outside the windows' panels: a tap here lands on backgroundWindows.
    static constexpr glm::vec2 kBackgroundPoint{100.0f, 100.0f};

    UIManagerFixture() {
        canvasObject = &scene->CreateObject<Engine::RectTransform>("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        rootGroup = &canvasObject->AddComponent<Engine::FadeGroup>();
        fader = &canvasObject->AddComponent<UIDefaultAnimation>();
        manager = &canvasObject->AddComponent<UIManager>();

        backgroundScreen = &Panel("BackgroundScreen", {0, 0, 1080, 1920}, Root());
        backgroundScreenImage = backgroundScreen->GetComponent<Engine::Image>();
        mainScreen = &View("MainScreen", {0, 0, 1080, 1920});
        redScreen = &View("RedScreen", {0, 0, 1080, 1920});
        auto& red = redScreen->GetGameObject().AddComponent<ScreenBackground>();
        red.sprite = &kPicture;
        red.color = kRed;
        plainScreen = &View("PlainScreen", {0, 0, 1080, 1920});
        blueScreen = &View("BlueScreen", {0, 0, 1080, 1920});
        blueScreen->GetGameObject().AddComponent<ScreenBackground>().color = kBlue;
        backgroundWindows = &Panel("BackgroundWindows", {0, 0, 1080, 1920}, Root());
        windowA = &Window("WindowA", closeA);
        windowB = &Window("WindowB", closeB);

        Engine::GameObject& note = Panel("Notification", {0, 1720, 1080, 200}, Root());
        notification = &note.AddComponent<Notification>();
        label = &Box("Label", {200, 50, 800, 100}, &note.GetTransform()).AddComponent<Engine::Text>();
        notification->textView = label;
        for (const char* name : {"IconLeft", "IconRight"}) {
            auto* icon = Panel(name, {0, 0, 100, 100}, &note.GetTransform()).GetComponent<Engine::Image>();
            notification->iconsViews.emplace_back(icon);
            icons.push_back(icon);
        }

        for (Engine::GameObject* go : {backgroundScreen, backgroundWindows, &note}) go->SetActive(false);
        for (UIViewData* view : {mainScreen, redScreen, plainScreen, blueScreen, windowA, windowB})
            view->GetGameObject().SetActive(false);

        manager->mainScreen = mainScreen;
        manager->backgroundScreen = backgroundScreen;
        manager->backgroundWindows = backgroundWindows;
        manager->notification = notification;
    }

    // The first frame: the UI manager's Start binds the window background and
    // shows the main screen; then the transitions are let run out.
    void Begin() {
        StepFrames(1, kStep);
        Settle();
    }
    // Long enough for every 0.2 s transition started so far to end.
    void Settle() { StepFrames(8, kStep); }

    static float Alpha(const Engine::GameObject& object) {
        const auto* group = object.GetComponent<Engine::FadeGroup>();
        return group ? group->Alpha() : 1.0f;
    }
    static float Alpha(const Engine::Component& view) { return Alpha(view.GetGameObject()); }
    // Active and fully faded in.
    static bool Shown(const Engine::GameObject& object) { return object.ActiveSelf() && Alpha(object) == 1.0f; }
    static bool Shown(const Engine::Component& view) { return Shown(view.GetGameObject()); }
    // Gives the view's object an animator with "show" and "hide" clips of one second,
    // played at the float "speed", each ending with the event "AnimationComplete".
    UIOverrideAnimation& Animate(Engine::Component& view) {
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddTrigger("show");
        controller->AddTrigger("hide");
        controller->AddFloat("speed", 1.0f);
        auto clip = [] {
            auto made = std::make_shared<Engine::AnimationClip>(1.0f);
            made->AddEvent(1.0f, "AnimationComplete");
            return made;
        };
        controller->AddState({.name = "Idle"});
        const int show = controller->AddState({.name = "Show", .clip = clip(), .speedParameter = "speed"});
        const int hide = controller->AddState({.name = "Hide", .clip = clip(), .speedParameter = "speed"});
        controller->AddTransition({.to = show, .conditions = {Engine::AnimatorCondition::Trigger("show")}});
        controller->AddTransition({.to = hide, .conditions = {Engine::AnimatorCondition::Trigger("hide")}});
        Engine::GameObject& object = view.GetGameObject();
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.updateMode = Engine::EnAnimatorUpdateMode::UNSCALED_TIME;
        animator.SetController(controller);
        return object.AddComponent<UIOverrideAnimation>();
    }

    Engine::RectTransform* Root() const { return static_cast<Engine::RectTransform*>(&canvasObject->GetTransform()); }

    Engine::GameObject* canvasObject = nullptr;
    Engine::FadeGroup* rootGroup = nullptr;
    UIDefaultAnimation* fader = nullptr;
    UIManager* manager = nullptr;
    Engine::GameObject* backgroundScreen = nullptr;
    Engine::Image* backgroundScreenImage = nullptr;
    Engine::GameObject* backgroundWindows = nullptr;
    UIViewData* mainScreen = nullptr;
    UIViewData* redScreen = nullptr;
    UIViewData* plainScreen = nullptr;
    UIViewData* blueScreen = nullptr;
    UIViewData* windowA = nullptr;
    UIViewData* windowB = nullptr;
    Engine::Button* closeA = nullptr;
    Engine::Button* closeB = nullptr;
    Notification* notification = nullptr;
    Engine::Text* label = nullptr;
    std::vector<Engine::Image*> icons;

private:
    // A UI object covering `area` of its parent, measured from the parent's lower-left corner.
    Engine::GameObject& Box(const std::string& name, Engine::Rect area, Engine::Transform* parent) {
        auto& go = scene->CreateObject<Engine::RectTransform>(name, parent);
        auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({area.width, area.height});
        rect.SetAnchoredPosition({area.x, area.y});
        return go;
    }
    // A box with an image, so the pointer hits it.
    Engine::GameObject& Panel(const std::string& name, Engine::Rect area, Engine::Transform* parent) {
        Engine::GameObject& go = Box(name, area, parent);
        go.AddComponent<Engine::Image>();
        return go;
    }
    UIViewData& View(const std::string& name, Engine::Rect area) {
        return Panel(name, area, Root()).AddComponent<UIViewData>();
    }
    // A 600 x 600 panel in the middle of the screen with a close button in its upper-right corner.
    UIViewData& Window(const std::string& name, Engine::Button*& close) {
        UIViewData& window = View(name, {240, 660, 600, 600});
        Engine::GameObject& button = Panel(name + "Close", {460, 460, 140, 140}, &window.GetTransform());
        close = &button.AddComponent<Engine::Button>();
        close->onClick.Add([] { UIManager::HideWindow(); });
        return window;
    }
};

}  // namespace UIManagerTests
