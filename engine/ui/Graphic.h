#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace Engine {

class RectTransform;

// Something drawn in a UI rectangle: the base of Image and Text. It covers its
// object's RectTransform; on an object without one it is never hit.
class Graphic : public Component {
public:
    // Hit by the pointer (and so receives pointer events) when true; true by default.
    bool raycastTarget = true;

    // The author's colour, which colour tweens animate.
    const glm::vec4& Color() const { return color; }
    void SetColor(const glm::vec4& value) { color = value; }
    // A multiplier owned by controls (a button's colour tint); white by default.
    const glm::vec4& Tint() const { return tint; }
    void SetTint(const glm::vec4& value) { tint = value; }
    // What the renderer draws with: colour times tint, alpha times the fade groups above.
    glm::vec4 DrawColor() const;

    RectTransform* GetRectTransform() const;
    // The screen rectangle it covers, in pixels; empty when it has no RectTransform.
    Engine::Rect WorldRect() const;
    // Whether a screen point hits it. Assumes the layout is current (the event system refreshes it first).
    virtual bool HitTest(glm::vec2 screen) const;

protected:
    explicit Graphic(const glm::vec4& initial = glm::vec4(1.0f)) : color(initial) {}

private:
    glm::vec4 color;
    glm::vec4 tint{1.0f};
};

}  // namespace Engine
