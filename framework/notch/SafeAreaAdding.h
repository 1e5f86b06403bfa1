#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Tamber::Notch {

// Makes its own UI rectangle taller, once at start, by the height of the
// unsafe band above (UP) or below (DOWN) the safe area. The band is measured
// in screen pixels and added in canvas units (divided by the canvas's scale
// factor), so the rectangle grows by exactly the band on screen whatever the
// canvas scaling; without a canvas the pixels are added as they are.
class SafeAreaAdding : public Engine::Component {
public:
    enum class EnTypeArea : std::int32_t { UP = 0, DOWN = 1 };

    EnTypeArea typeArea = EnTypeArea::UP;  // which band to add; UP by default

    void Start() override { AddSafeArea(); }

private:
    void AddSafeArea();
};

}  // namespace Tamber::Notch
