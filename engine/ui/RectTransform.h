#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/core/Transform.h"

namespace Engine {

class Canvas;

// The transform of a UI object: a rectangle placed by anchors in its parent's
// rectangle. Units are canvas units (reference pixels) under a Canvas.
//
// The anchors pick a box in the parent rectangle (fractions, (0,0) bottom-left
// to (1,1) top-right); the rectangle's size is that box's size plus sizeDelta;
// its pivot (fractions of its own rectangle) sits at anchoredPosition from the
// point of the anchor box at the same fractions.
//
// Position rule: the Transform's local position is the pivot relative to the
// parent's pivot, so a UI object's world Position() is its pivot point in
// screen pixels (the canvas root carries the canvas scale and sits on the
// screen). Moving the Transform directly (SetPosition, SetLocalPosition, a
// tween) moves anchoredPosition by the same amount in parent units; the move
// is taken in at the next call of this class or at the canvas's layout pass,
// which also follows screen and parent size changes. The z coordinate is left
// alone. Rotation and scale of UI objects are honoured by hit tests.
class RectTransform : public Transform {
public:
    RectTransform() : Transform(RectKind{}) {}

    // t as a RectTransform, or nullptr: what dynamic_cast answers, for a load.
    // Layout asks this of every node on every pass, where a dynamic_cast was
    // most of the frame's time.
    static RectTransform* Of(Transform* t) { return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Of(const Transform* t) {
        return t && t->IsRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Default (0.5, 0.5). Changing it keeps anchoredPosition, so the rectangle moves.
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    // Default (100, 100).
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    // The rectangle's size in its own units; SetSize keeps the anchors and changes sizeDelta.
    glm::vec2 Size() const;
    void SetSize(glm::vec2 size);
    // Lower-left corner relative to the lower-left anchor, and upper-right
    // corner relative to the upper-right anchor. Setting one keeps the other corner in place.
    glm::vec2 OffsetMin() const { return AnchoredPosition() - pivot * sizeDelta; }
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 OffsetMax() const { return AnchoredPosition() + (glm::vec2(1.0f) - pivot) * sizeDelta; }
    void SetOffsetMax(glm::vec2 value);

    // The rectangle in local units, relative to the pivot.
    Engine::Rect Rect() const;
    // The screen rectangle it covers (the bounds of its corners when rotated), in pixels.
    Engine::Rect WorldRect() const;
    // Whether a screen point falls inside the rectangle, honouring rotation and scale.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // A screen point in local units relative to the pivot, and back.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;

    // The Canvas driving the top of this UI tree, or nullptr when there is none.
    Canvas* RootCanvas() const;
    // Brings this subtree's local positions up to date with anchors, sizes and the screen now.
    void RefreshLayout();

private:
    RectTransform* ParentRect() const;
    // The point of the anchor box the pivot is placed from, relative to the parent's pivot.
    glm::vec2 AnchorReference() const;
    // Takes in moves made through the Transform since this class last wrote the position.
    void AdoptTransformMoves() const;
    // Writes the local position (and, for a canvas root, the screen placement) from the rectangle's settings.
    void Place();
    void PlaceWithAncestors() const;

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    mutable glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    mutable glm::vec2 written{0.0f};                   // the local x, y this class last wrote
    mutable const Transform* writtenParent = nullptr;  // the parent when it did
};

}  // namespace Engine
