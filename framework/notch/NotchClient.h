#pragma once

#include "engine/core/Component.h"

namespace Tamber::Notch {

// Stretches its own UI rectangle over the safe area: at start its anchors
// become NotchManager's anchors. Nothing on an object without a RectTransform.
class NotchClient : public Engine::Component {
public:
    void Start() override { ApplySafeArea(); }

private:
    void ApplySafeArea();
};

}  // namespace Tamber::Notch
