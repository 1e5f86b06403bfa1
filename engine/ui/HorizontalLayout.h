#pragma once

#include "engine/core/Component.h"

namespace Engine {

// Lines up the active children of its RectTransform from left to right, each
// at its own size, with padding and spacing, and widens its own rectangle to
// fit them (so a scroll view over it knows how far to scroll). Children are
// anchored and pivoted at their lower-left corner. Arranges when enabled and
// every LateUpdate, so children added or removed take their place within the frame.
class HorizontalLayout : public Component {
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;

    void Arrange();
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

}  // namespace Engine
