#pragma once

#include <string>

namespace Engine {
class Button;
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks::Content {

struct UiArt;

// A window that asks before a half-made firework is thrown away. The screen's
// own Menu button now opens it; its "Leave" button (returned) closes it and is
// the button the screen's menu handler is bound to; "Stay" only closes it.
Engine::Button& BuildLeaveConfirm(Engine::Scene& scene, Engine::Transform& canvas, const UiArt& art,
                                  Engine::Button& menuButton, const std::string& name);

}  // namespace Fireworks::Content
