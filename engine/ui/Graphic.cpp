/*
 * Derives a graphic's draw colour, screen rectangle and hit result on request from its own
 * colours, the fade groups and its RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

glm::vec4 Graphic::DrawColor() const {
    glm::vec4 c = color * tint;
    c.a *= FadeGroup::AlphaAt(GetGameObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(&GetTransform()); }

Rect Graphic::WorldRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->WorldRect() : Engine::Rect{};
}

bool Graphic::HitTest(glm::vec2 screen) const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    // Unlike ContainsScreenPoint, this does not place the ancestors first, so a stale layout gives
    // a stale answer.
    return rect->Rect().Contains(glm::vec2(rect->InverseTransformPoint(glm::vec3(screen, rect->Position().z))));
}

}  // namespace Engine
