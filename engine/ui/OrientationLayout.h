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
// landscape ones. The canvas above puts the matching one on when it lays out
// for an orientation this component has not been put in yet (inactive
// objects included, so a screen shown later is already in place); between
// turns of the screen, code and tweens may move the rectangle freely.
class OrientationLayout final : public Component {
public:
    RectLayout portrait;
    RectLayout landscape;

    // Puts the layout for that orientation on the object's RectTransform; nothing on a plain Transform.
    void Apply(bool isLandscape);
    // Apply, unless that orientation is the one last applied.
    void Follow(bool isLandscape);

private:
    int applied = -1;  // the orientation last applied: 0 portrait, 1 landscape, -1 none yet
};

}  // namespace Engine
