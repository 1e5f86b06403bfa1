/*
 * Copies a stored layout onto a RectTransform, once per change of orientation when driven through
 * Follow.
 */
#include "engine/ui/OrientationLayout.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

RectLayout RectLayout::Of(const RectTransform& rect) {
    return {rect.AnchorMin(), rect.AnchorMax(), rect.Pivot(), rect.AnchoredPosition(), rect.SizeDelta()};
}

void RectLayout::ApplyTo(RectTransform& rect) const {
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(anchoredPosition);
}

void OrientationLayout::Apply(bool isLandscape) {
    // Recorded even when there is no RectTransform to change, so Follow does not try again until
    // the orientation differs.
    applied = isLandscape ? 1 : 0;
    if (auto* rect = RectTransform::Of(&GetTransform())) (isLandscape ? landscape : portrait).ApplyTo(*rect);
}

void OrientationLayout::Follow(bool isLandscape) {
    if (applied != (isLandscape ? 1 : 0)) Apply(isLandscape);
}

}  // namespace Engine
