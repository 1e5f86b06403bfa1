#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace Fireworks {

class SaveData;

// The orders a launch is judged against, as the finish screen sees them (the
// board itself is on the menus, above the stages).
class LaunchOrders : public Engine::Component {
public:
    // The bonus the record would earn now (0 when it meets no order).
    virtual std::int32_t BonusFor(const SaveData& record) = 0;
    // Judges a launched record and returns the bonus to pay, which the caller
    // pays in the same store batch as the orders are written.
    virtual std::int32_t Fill(const SaveData& record) = 0;
};

}  // namespace Fireworks
