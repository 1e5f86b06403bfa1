#pragma once

#include <string>
#include <vector>

#include "framework/save/Singleton.h"
#include "game/data/IndexPair.h"
#include "game/data/ItemData.h"

namespace Fireworks {

// Everything the player can pick while crafting: tubes and caps in named
// groups, and the four flat lists of filling choices. Read-only while the
// game runs, apart from each entry's RealIndex.
class ItemsDataBase : public Tamber::Save::Singleton<ItemsDataBase> {
public:
    struct GroupItemData {
        std::string name;
        const Engine::Sprite* icon = nullptr;
        std::vector<ItemData> data;
    };

    std::vector<GroupItemData> tubes;
    std::vector<GroupItemData> caps;
    std::vector<ItemData> fillExplosionForm;
    std::vector<ItemData> fillExplosionNumber;
    std::vector<ItemData> fillExplosionColor;
    std::vector<ItemData> fillTrailColor;

    // The catalogue position of entry `generalIndex` of the flattened list
    // (groups in order, entries in order); (-1, -1) outside it.
    IndexPair GetTubeIndex(int generalIndex) const { return Locate(tubes, generalIndex); }
    IndexPair GetCapIndex(int generalIndex) const { return Locate(caps, generalIndex); }

    static IndexPair Locate(const std::vector<GroupItemData>& groups, int generalIndex);
};

}  // namespace Fireworks
