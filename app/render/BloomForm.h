#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/GraphicsQuality.h"

namespace App {

// How the glow around bright sparks is made: the bright parts drawn into a
// target this many times smaller than the 3D view each way, then blurred by
// blending this many of its mipmap levels (each twice as wide as the one
// before) over the view. divisor 0: no glow.
struct BloomForm {
    // The levels of a glow that is on: a constant, so that the shader's loop over them unrolls.
    static constexpr int LEVELS = 3;
    int divisor = 0;
    int levels = 0;

    bool On() const { return divisor > 0 && levels > 0; }
    friend bool operator==(const BloomForm&, const BloomForm&) = default;
};

// HIGH: a quarter-size target, three levels. LOW: no glow. AUTO: as HIGH,
// and as LOW while the adaptive render scale (renderScale, 0..1) is at its
// lowest, which is when frames are short of time.
BloomForm BloomFor(Engine::EnGraphicsQuality quality, float renderScale);

// A rectangle of whole pixels: x, y its lower left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of a view of width x height pixels that a glow of this form around
// sparks inside the world box `sparks` can reach: their place on screen grown
// by the widest blur. The whole view when some of the box is behind the eye;
// empty when the glow falls off the view.
PixelRect GlowReach(const BloomForm& form, const Engine::Bounds& sparks, const glm::mat4& viewProjection, int width,
                    int height);

}  // namespace App
