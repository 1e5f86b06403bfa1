#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/IndexPair.h"

namespace Fireworks {

class FireworkCraftingData;
class ItemsDataBase;
struct ItemData;

// A finished firework: the tube's catalogue position, one filling string per
// filling step, the cap's catalogue position. Shared by reference between the
// storage place that holds it and the launch stage.
//
// Kept in the save store under a key prefix K as K + "TubeGroupIndex",
// "TubeItemIndex", "FillingsNumber", K + "Filling" + i (one string each),
// "CapGroupIndex" and "CapItemIndex".
class SaveData {
public:
    // More fillings than any tube can hold: a larger stored count is damage.
    static constexpr int kMaxFillings = 64;

    SaveData() = default;
    SaveData(IndexPair tube, std::vector<std::string> fillingStrings, IndexPair cap)
        : tubeIndex(tube), fillings(std::move(fillingStrings)), capIndex(cap) {}
    // The record stored under the prefix (an empty one when none was saved).
    explicit SaveData(std::string_view _saveKey) { Load(_saveKey); }

    // Group -1: no firework (an empty storage place).
    IndexPair tubeIndex;
    std::vector<std::string> fillings;
    // Group -1 (or any negative group): the model's own cap.
    IndexPair capIndex;

    // A negative tube group holds no firework.
    bool IsEmpty() const { return tubeIndex.group < 0; }

    // Writes every entry under the prefix. Filling entries beyond the new
    // count are left in the store; Load never reads them.
    void Save(std::string_view _saveKey) const;
    // Reads the entries under the prefix, appending the filling strings; an
    // absent entry reads as its default (-1, 0 fillings, ""). Returns false,
    // and reads no fillings past the damage, when the stored entries are
    // damaged: a value of the wrong kind, or a filling count outside
    // 0..kMaxFillings.
    bool Load(std::string_view _saveKey);
    // Tube and cap (-1, -1), no fillings.
    void Clear();

    // Whether a rebuild from this record stays inside the catalogue: a tube
    // that exists, a cap that exists (or the model's own cap), and filling
    // strings of four numbered parts. An empty record is usable.
    bool IsUsable(const ItemsDataBase& _catalogue) const;
    // The catalogue tube the record names, or nullptr.
    const ItemData* TubeItem(const ItemsDataBase& _catalogue) const;
    // The record's cap: for a negative cap group the cap of the model's last
    // step, else the catalogue entry; nullptr when there is none.
    const ItemData* CapItem(const ItemsDataBase& _catalogue, FireworkCraftingData& _model) const;
};

}  // namespace Fireworks
