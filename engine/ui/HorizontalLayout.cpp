#include "engine/ui/HorizontalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalLayout::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    if (!self) return;
    float x = paddingLeft;
    bool first = true;
    for (std::size_t i = 0; i < self->ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(&self->GetChild(i));
        if (!child || !child->GetGameObject().ActiveSelf()) continue;
        if (!first) x += spacing;
        first = false;
        child->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        child->SetPivot({0.0f, 0.0f});
        child->SetAnchoredPosition({x, paddingBottom});
        x += child->SizeDelta().x;
    }
    const glm::vec2 size = self->SizeDelta();
    self->SetSizeDelta({x + paddingRight, size.y});
}

}  // namespace Engine
