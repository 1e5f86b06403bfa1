#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

// A sprite (or, without one, a plain colour) filling its rectangle.
class Image : public Graphic {
public:
    // Not owned: sprites are assets that outlive the scene. nullptr draws a flat colour.
    const Sprite* sprite = nullptr;
    // Fit the sprite inside the rectangle with its own proportions, centred; false by default.
    // Hits still cover the whole rectangle.
    bool preserveAspect = false;

    // Where the picture is drawn, in local units relative to the pivot.
    Engine::Rect DrawRect() const;
    // Sizes the rectangle to the sprite's pixels (in canvas units); nothing without a sprite.
    void SetNativeSize();
};

}  // namespace Engine
