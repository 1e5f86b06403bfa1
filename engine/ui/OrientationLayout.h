#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

// Where a RectTransform sits: its anchors, pivot, position and size.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    static RectLayout Of(const RectTransform& rect);
    void ApplyTo(RectTransform& rect) const;
};

// Gives its RectTransform one layout on portrait screens and another on
// landscape ones. The canvas above puts the matching one on at each full
// layout (when it is enabled and when the screen changes), inactive objects
// included, so a screen shown later is already in place.
class OrientationLayout : public Component {
public:
    RectLayout portrait;
    RectLayout landscape;

    // Puts the layout for that orientation on the object's RectTransform; nothing on a plain Transform.
    void Apply(bool isLandscape);
};

}  // namespace Engine
