#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace Engine {
class Button;
class GameObject;
class OrientationLayout;
class RectTransform;
class Scene;
class Sprite;
class Text;
class Transform;
}  // namespace Engine

namespace Fireworks {
class TutorialHand;
}

namespace Fireworks::Content {

struct ContentAssets;

// The sprites of the menus, drawn in code into two atlases.
struct UiArt {
    const Engine::Sprite* primaryButtons[3] = {};  // start, storage, settings faces with their icons
    const Engine::Sprite* titlePanel = nullptr;
    const Engine::Sprite* topBar = nullptr;
    const Engine::Sprite* menuButton = nullptr;
    const Engine::Sprite* windowPanel = nullptr;
    const Engine::Sprite* closeButton = nullptr;
    const Engine::Sprite* white = nullptr;  // a plain square, tinted for dimmers and backgrounds
    const Engine::Sprite* coin = nullptr;
    const Engine::Sprite* moneyPanel = nullptr;
    const Engine::Sprite* handUp = nullptr;    // the tutorial hand lifted
    const Engine::Sprite* handDown = nullptr;  // the tutorial hand pressing
};

// Where the hand sprites' fingertip is, as a fraction of the sprite: the pivot of a hand image.
inline constexpr glm::vec2 kHandTip{0.34f, 0.95f};

UiArt DrawUiArt(ContentAssets& assets);
// Draws the process's menu sheets, which DrawUiArt otherwise draws on first use.
// They touch nothing else, so a front end may draw them early on a thread of its own.
void DrawMenuSheets();
// Paints both menu sheets afresh, whatever the process holds: for checking art made ahead of time.
std::vector<Engine::Texture> PaintMenuSheets();

// Palette of the menus.
inline constexpr glm::vec4 kCream{1.0f, 0.91f, 0.70f, 1.0f};
inline constexpr glm::vec4 kNight{0.05f, 0.05f, 0.16f, 1.0f};

// A UI object under parent, placed by anchor, pivot, size and position (canvas units).
Engine::RectTransform& UiBox(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, glm::vec2 anchor,
                             glm::vec2 pivot, glm::vec2 size, glm::vec2 position);
// Gives rect a place of its own on landscape screens (anchor, pivot, size and position as
// for UiBox); on portrait ones it keeps the place it has now.
Engine::OrientationLayout& Landscape(Engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                                     glm::vec2 position);
// The same with the whole layout given, for rectangles that stretch.
Engine::OrientationLayout& Landscape(Engine::RectTransform& rect, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                     glm::vec2 pivot, glm::vec2 sizeDelta, glm::vec2 position);
// A UI object stretched over its parent.
Engine::RectTransform& UiFill(Engine::Scene& scene, const std::string& name, Engine::Transform& parent);
// A label filling its parent, centred; it lets taps through.
Engine::Text& Label(Engine::Scene& scene, const std::string& name, Engine::Transform& parent, const std::string& text,
                    float size, const glm::vec4& color);
// An image that is a button, with a label.
Engine::Button& SpriteButton(Engine::Scene& scene, Engine::RectTransform& rect, const Engine::Sprite* face,
                             const std::string& text, float textSize, float textLeftInset = 0.0f);

// A tutorial hand over parent, drawn last so it shows over everything there,
// that presses at `from` and drags to `to` (points in parent's space) until
// the gesture stored under `saveKey` has been made once.
TutorialHand& BuildTutorialHand(Engine::Scene& scene, Engine::Transform& parent, const UiArt& art,
                                const std::string& saveKey, glm::vec2 from, glm::vec2 to);

}  // namespace Fireworks::Content
