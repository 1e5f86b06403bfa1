/*
 * Turns anchors, pivot, anchored position and size into the Transform's local position, and reads
 * moves made directly on the Transform back into the anchored position. The last x and y written,
 * and the parent at that time, tell an outside move from this class's own. Setters take in such
 * moves first, change the settings, then place the rectangle and, unless only the position
 * changed, its subtree. Screen queries place the rectangle and its ancestors before they answer.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

// Children that are plain Transforms are looked through, so UI below them still follows.
void RefreshChildren(const Transform& t) {
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        Transform& child = t.GetChild(i);
        if (auto* rect = RectTransform::Of(&child))
            rect->RefreshLayout();
        else
            RefreshChildren(child);
    }
}

}  // namespace

RectTransform* RectTransform::ParentRect() const { return Of(Parent()); }

Canvas* RectTransform::RootCanvas() const {
    // Climbs only through directly linked RectTransforms; a plain Transform in between ends the
    // search, and the rectangle below it counts as the top.
    const RectTransform* top = this;
    while (const RectTransform* up = top->ParentRect()) top = up;
    return top->GetGameObject().GetComponent<Canvas>();
}

glm::vec2 RectTransform::Size() const {
    // A parent 400 wide with anchors 0.25 to 0.75 and sizeDelta 20 gives 220. The parent is asked
    // first, so a canvas nested under another rectangle is sized by its anchors.
    if (const RectTransform* parentRect = ParentRect()) return parentRect->Size() * (anchorMax - anchorMin) + sizeDelta;
    if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) return canvas->SizeInUnits();
    return sizeDelta;
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parentRect = ParentRect();
    if (!parentRect) return glm::vec2(0.0f);
    // With a parent 400 wide of pivot 0.5, anchors 0 to 1 and an own pivot of 0, this is 400 * (0
    // - 0.5) = -200, the parent's left edge.
    return parentRect->Size() * (anchorMin + (anchorMax - anchorMin) * pivot - parentRect->pivot);
}

void RectTransform::AdoptTransformMoves() const {
    const glm::vec2 now(LocalPosition());
    // If the local position did not change with the parent, anchoredPosition stays and applies
    // under the new parent.
    if (Parent() != writtenParent) {
        // Reparented: a changed local position means the world pose was kept, so read the offset from it.
        if (now != written) anchoredPosition = now - AnchorReference();
    } else if (now != written) {
        // A tween that takes x from 30 to 42 adds 12 here.
        anchoredPosition += now - written;
    }
    written = now;
    writtenParent = Parent();
}

void RectTransform::Place() {
    // Must come before the write below, which would otherwise wipe out an outside move.
    AdoptTransformMoves();
    glm::vec3 local = LocalPosition();
    const Canvas* canvas = ParentRect() ? nullptr : GetGameObject().GetComponent<Canvas>();
    if (canvas) {
        const glm::vec2 screen = canvas->ScreenSize();
        // A canvas root ignores anchoredPosition: its pivot goes to the same fraction of the
        // screen, so pivot 0.5 on a 1080 wide screen gives 540.
        local.x = screen.x * pivot.x;
        local.y = screen.y * pivot.y;
        SetLocalScale(glm::vec3(canvas->ScaleFactor()));
    } else {
        const glm::vec2 at = AnchorReference() + anchoredPosition;
        local.x = at.x;
        local.y = at.y;
    }
    SetLocalPosition(local);
    // Without this record, the next call would take this write for an outside move and add it to
    // anchoredPosition.
    written = glm::vec2(local);
    writtenParent = Parent();
}

void RectTransform::PlaceWithAncestors() const {
    // Placing only writes what the settings already imply, so this stays logically const.
    for (const RectTransform* r = this; r; r = r->ParentRect()) const_cast<RectTransform*>(r)->Place();
}

void RectTransform::RefreshLayout() {
    Place();
    RefreshChildren(*this);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    AdoptTransformMoves();
    anchorMin = value;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    AdoptTransformMoves();
    anchorMax = value;
    RefreshLayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // A pending reparent is measured from AnchorReference, which depends on the anchors, so it has
    // to be settled before they change.
    AdoptTransformMoves();
    anchorMin = min;
    anchorMax = max;
    RefreshLayout();
}

void RectTransform::SetPivot(glm::vec2 value) {
    AdoptTransformMoves();
    pivot = value;
    RefreshLayout();
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AdoptTransformMoves();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    AdoptTransformMoves();
    anchoredPosition = value;
    // The subtree needs no new layout: children are placed relative to this pivot, and the size is
    // unchanged.
    Place();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    AdoptTransformMoves();
    sizeDelta = value;
    RefreshLayout();
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* parentRect = ParentRect();
    const glm::vec2 parentSize = parentRect ? parentRect->Size() : glm::vec2(0.0f);
    // Solves Size for sizeDelta: 300 wanted in a 400 wide parent with anchors 0 to 0.5 gives 300 -
    // 200 = 100.
    SetSizeDelta(size - parentSize * (anchorMax - anchorMin));
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    // Reading the other corner also takes in outside moves. With that corner at 100, a new value
    // of 20 and pivot 0.5, the size is 80 and the position 60.
    const glm::vec2 keep = OffsetMax();
    sizeDelta = keep - value;
    anchoredPosition = value + pivot * sizeDelta;
    RefreshLayout();
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 keep = OffsetMin();
    sizeDelta = value - keep;
    anchoredPosition = keep + pivot * sizeDelta;
    RefreshLayout();
}

Rect RectTransform::Rect() const {
    const glm::vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::WorldRect() const {
    PlaceWithAncestors();
    const Engine::Rect local = Rect();
    const glm::mat4 toWorld = LocalToWorldMatrix();
    glm::vec2 lo(0.0f);
    glm::vec2 hi(0.0f);
    const glm::vec2 corners[4] = {
        {local.x, local.y}, {local.XMax(), local.y}, {local.x, local.YMax()}, {local.XMax(), local.YMax()}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(toWorld * glm::vec4(corners[i], 0.0f, 1.0f));
        // Starting from the first corner rather than from zero keeps the screen origin out of the
        // bounds.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    PlaceWithAncestors();
    return glm::vec2(InverseTransformPoint(glm::vec3(screen, Position().z)));
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    PlaceWithAncestors();
    return glm::vec2(TransformPoint(glm::vec3(local, 0.0f)));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const { return Rect().Contains(ScreenToLocal(screen)); }

}  // namespace Engine
