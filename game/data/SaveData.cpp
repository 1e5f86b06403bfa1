/*
 * Stores firework records under key prefixes and resolves their indices to catalogue entries. Save
 * and Load share the key names, so a prefix "A" gives "AFilling0", "AFilling1" and so on, with the
 * count under its own key. Load reports whether the stored values could be read, while IsUsable
 * checks a record against the catalogue. A negative cap group passes there, because it stands for
 * the model's own cap, which CapItem can look up once a model exists.
 */
#include "game/data/SaveData.h"

#include "framework/save/SaveManager.h"
#include "game/data/FillingString.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"

namespace Fireworks {

namespace {

using Tamber::Save::SaveManager;

std::string Key(std::string_view prefix, std::string_view name) { return std::string(prefix) + std::string(name); }

std::string FillingKey(std::string_view prefix, int index) {
    return std::string(prefix) + "Filling" + std::to_string(index);
}

using Status = Engine::PreferenceStore::ReadStatus;

// Sets damaged but does not clear it, so one flag can gather the outcome of a whole run of reads.
int ReadInt(const std::string& key, int fallback, bool& damaged) {
    int value = fallback;
    if (SaveManager::ReadKey(key, value) == Status::UNREADABLE) damaged = true;
    return value;
}

std::string ReadString(const std::string& key, bool& damaged) {
    std::string value;
    if (SaveManager::ReadKey(key, value) == Status::UNREADABLE) damaged = true;
    return value;
}

const ItemData* Entry(const std::vector<ItemsDataBase::GroupItemData>& groups, IndexPair at) {
    if (at.group < 0 || at.item < 0 || static_cast<std::size_t>(at.group) >= groups.size()) return nullptr;
    const auto& data = groups[static_cast<std::size_t>(at.group)].data;
    return static_cast<std::size_t>(at.item) < data.size() ? &data[static_cast<std::size_t>(at.item)] : nullptr;
}

}  // namespace

void SaveData::Save(std::string_view _saveKey) const {
    // A shelf shows a whole firework or none, even if the program dies mid-save.
    SaveManager::Batch batch;
    SaveManager::SetKey(Key(_saveKey, "TubeGroupIndex"), tubeIndex.group);
    SaveManager::SetKey(Key(_saveKey, "TubeItemIndex"), tubeIndex.item);
    // Strings of an earlier, longer record may remain under higher numbers; this count keeps Load
    // from reading them.
    SaveManager::SetKey(Key(_saveKey, "FillingsNumber"), static_cast<std::int32_t>(fillings.size()));
    for (std::size_t i = 0; i < fillings.size(); ++i)
        SaveManager::SetKey(FillingKey(_saveKey, static_cast<int>(i)), fillings[i]);
    SaveManager::SetKey(Key(_saveKey, "CapGroupIndex"), capIndex.group);
    SaveManager::SetKey(Key(_saveKey, "CapItemIndex"), capIndex.item);
}

bool SaveData::Load(std::string_view _saveKey) {
    bool damaged = false;
    tubeIndex.group = ReadInt(Key(_saveKey, "TubeGroupIndex"), -1, damaged);
    tubeIndex.item = ReadInt(Key(_saveKey, "TubeItemIndex"), -1, damaged);
    const int count = ReadInt(Key(_saveKey, "FillingsNumber"), 0, damaged);
    // Checked before the loop, so a damaged count cannot set off a long run of reads; the cap is
    // still read.
    if (count < 0 || count > kMaxFillings) {
        damaged = true;
    } else {
        for (int i = 0; i < count; ++i) fillings.push_back(ReadString(FillingKey(_saveKey, i), damaged));
    }
    capIndex.group = ReadInt(Key(_saveKey, "CapGroupIndex"), -1, damaged);
    capIndex.item = ReadInt(Key(_saveKey, "CapItemIndex"), -1, damaged);
    return !damaged;
}

void SaveData::Clear() {
    tubeIndex = {-1, -1};
    fillings = {};
    capIndex = {-1, -1};
}

bool SaveData::IsUsable(const ItemsDataBase& _catalogue) const {
    if (IsEmpty()) return true;
    if (!TubeItem(_catalogue)) return false;
    if (capIndex.group >= 0 && !Entry(_catalogue.caps, capIndex)) return false;
    for (const std::string& filling : fillings)
        if (!FillingString::IsWellFormed(filling)) return false;
    return true;
}

const ItemData* SaveData::TubeItem(const ItemsDataBase& _catalogue) const { return Entry(_catalogue.tubes, tubeIndex); }

const ItemData* SaveData::CapItem(const ItemsDataBase& _catalogue, FireworkCraftingData& _model) const {
    // A chosen cap missing from the catalogue gives null here, not the model's own cap.
    if (capIndex.group >= 0) return Entry(_catalogue.caps, capIndex);
    const int steps = _model.GetStepsCount();
    if (steps == 0) return nullptr;
    // The own cap is read from the last step; the pointer goes into the model and is good only
    // while its step list stays unchanged.
    const ItemData& own = _model.GetCapDataInStep(steps - 1).cap;
    return own.model.IsSet() ? &own : nullptr;
}

}  // namespace Fireworks
