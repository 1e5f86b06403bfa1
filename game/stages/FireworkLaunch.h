#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Fireworks {

// On the launch object of a firework model: flies it when the launch stage asks.
class FireworkLaunch : public Engine::Component {
public:
    // Starts the flight; _onComplete (may be empty) is called once when it ends.
    virtual void Launch(std::function<void()> _onComplete) = 0;
};

}  // namespace Fireworks
