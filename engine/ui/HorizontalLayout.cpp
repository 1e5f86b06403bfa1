/*
 * Walks the active children in sibling order with a running x, then sets its own width from where
 * x ends. With left padding 10, spacing 5 and widths 100 and 50, the children go to 10 and 115 and
 * the width becomes 165 plus the right padding.
 */
#include "engine/ui/HorizontalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void HorizontalLayout::Arrange() {
    auto* self = RectTransform::Of(&GetTransform());
    if (!self) return;
    float x = paddingLeft;
    bool first = true;
    for (std::size_t i = 0; i < self->ChildCount(); ++i) {
        auto* child = RectTransform::Of(&self->GetChild(i));
        if (!child || !child->GetGameObject().ActiveSelf()) continue;
        if (!first) x += spacing;
        first = false;
        // This runs every frame: a setter lays out the child's whole subtree
        // again, so only what changed is set.
        if (child->AnchorMin() != glm::vec2(0.0f) || child->AnchorMax() != glm::vec2(0.0f))
            child->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        if (child->Pivot() != glm::vec2(0.0f)) child->SetPivot({0.0f, 0.0f});
        if (child->AnchoredPosition() != glm::vec2(x, paddingBottom)) child->SetAnchoredPosition({x, paddingBottom});
        // Both anchors sit at one point, so sizeDelta is the child's whole width.
        x += child->SizeDelta().x;
    }
    const glm::vec2 size = self->SizeDelta();
    if (size.x != x + paddingRight) self->SetSizeDelta({x + paddingRight, size.y});
}

}  // namespace Engine
