#pragma once

#include "engine/render/GraphicsQuality.h"

namespace App {

// How the glow around bright sparks is made: the bright parts drawn into a
// target this many times smaller than the 3D view each way, then blurred by
// this many rounds (a horizontal and a vertical pass each). divisor 0: no glow.
struct BloomForm {
    int divisor = 0;
    int rounds = 0;

    bool On() const { return divisor > 0 && rounds > 0; }
    friend bool operator==(const BloomForm&, const BloomForm&) = default;
};

// HIGH: a quarter-size target, two rounds. LOW: one round. AUTO: as HIGH,
// and as LOW while the adaptive render scale (renderScale, 0..1) is at its
// lowest, which is when frames are short of time.
BloomForm BloomFor(Engine::EnGraphicsQuality quality, float renderScale);

}  // namespace App
