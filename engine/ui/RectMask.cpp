/*
 * Reports the screen bounds of the object's RectTransform as its clipping rectangle.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

Rect RectMask::ClipRect() const {
    const auto* rect = RectTransform::Of(&GetTransform());
    return rect ? rect->WorldRect() : Rect{};
}

}  // namespace Engine
