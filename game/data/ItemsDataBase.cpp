/*
 * Turns a position in the flattened catalogue into a group and item: with groups of 3 and 2
 * entries, position 4 gives (1, 1).
 */
#include "game/data/ItemsDataBase.h"

namespace Fireworks {

IndexPair ItemsDataBase::Locate(const std::vector<GroupItemData>& groups, int generalIndex) {
    if (generalIndex < 0) return {};
    int passed = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const int size = static_cast<int>(groups[g].data.size());
        if (generalIndex < passed + size) return {static_cast<std::int32_t>(g), generalIndex - passed};
        passed += size;
    }
    return {};
}

}  // namespace Fireworks
