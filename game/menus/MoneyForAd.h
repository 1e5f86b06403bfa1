#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Fireworks {

// Turns the button on its own object into a fixed money reward, paid on every press.
class MoneyForAd : public Engine::Component {
public:
    std::int32_t reward = 100;
    Engine::Ref<Engine::Text> rewardView;  // shows "+" and the reward

    void Start() override;
    // Adds the reward; the gain flies from this button to the money counter.
    void ButtonAd();
};

}  // namespace Fireworks
