#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"

namespace Engine {

// Clips the UI below it to its own rectangle, for drawing and for hits (a
// scroll view's viewport carries one, so cells scrolled out of view are not touched).
class RectMask : public Component {
public:
    // The clipping rectangle in screen pixels; empty when the object is not a UI object.
    Rect ClipRect() const;
};

}  // namespace Engine
