#include "engine/tween/Ease.h"

#include <algorithm>

namespace Engine::detail {

float FlashEase(Ease ease, float t, float flashCount) {
    const int count = std::max(1, static_cast<int>(std::lround(flashCount)));
    const float rest = (count & 1) ? 1.0f : 0.0f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return rest;
    const float x = t * static_cast<float>(count);
    const int leg = static_cast<int>(x);
    if (leg >= count) return rest;
    const float u = x - static_cast<float>(leg);
    // Triangle wave: even legs run start -> end, odd legs come back.
    const float wave = (leg & 1) ? 1.0f - u : u;
    // Fading shrinks the swing around the value it comes to rest on; growing
    // scales it up from the start value. Both keep 0 at t = 0 and `rest` at t = 1.
    switch (ease) {
        case Ease::IN_FLASH:
            return rest + (wave - rest) * (1.0f - t);
        case Ease::OUT_FLASH:
            return wave * t;
        case Ease::IN_OUT_FLASH:
            if (t < 0.5f) return wave * (2.0f * t);
            return rest + (wave - rest) * (2.0f - 2.0f * t);
        default:
            return wave;
    }
}

}  // namespace Engine::detail
