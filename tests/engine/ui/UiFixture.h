#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace UiTests {

// A scene with one canvas on the default 1080 x 1920 screen, where canvas units are screen pixels.
class UiFixture : public TestSupport::SceneFixture {
protected:
    Engine::GameObject& canvasObject = scene->CreateObject<Engine::RectTransform>("Canvas");
    Engine::Canvas& canvas = canvasObject.AddComponent<Engine::Canvas>();
    Engine::RectTransform& root = static_cast<Engine::RectTransform&>(canvasObject.GetTransform());

    // A UI object covering `area` of its parent, measured from the parent's lower-left corner.
    Engine::RectTransform& Box(const std::string& name, Engine::Rect area, Engine::Transform* parent = nullptr) {
        auto& go = scene->CreateObject<Engine::RectTransform>(name, parent ? parent : &root);
        auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({area.width, area.height});
        rect.SetAnchoredPosition({area.x, area.y});
        return rect;
    }
    // A box with an image, so the pointer hits it.
    Engine::RectTransform& Panel(const std::string& name, Engine::Rect area, Engine::Transform* parent = nullptr) {
        Engine::RectTransform& rect = Box(name, area, parent);
        rect.GetGameObject().AddComponent<Engine::Image>();
        return rect;
    }
};

}  // namespace UiTests
