#pragma once

namespace Fireworks {

// Returns a component to its initial state before a new firework is made.
class IResetData {
public:
    virtual ~IResetData() = default;
    virtual void ResetData() = 0;
};

}  // namespace Fireworks
