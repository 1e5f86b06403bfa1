#pragma once

#include <cstdint>

namespace Fireworks {

// Locates an entry of a catalogue group: (group index, item index); (-1, -1) is none.
struct IndexPair {
    std::int32_t group = -1;
    std::int32_t item = -1;
    friend bool operator==(const IndexPair&, const IndexPair&) = default;
};

}  // namespace Fireworks
