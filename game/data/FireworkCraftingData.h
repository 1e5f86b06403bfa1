#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/data/CraftingStep.h"
#include "game/data/SaveData.h"

namespace Fireworks {

// The firework model on every tube template: its crafting steps in play
// order with their data, the catalogue positions chosen for it, and its three
// display modes (crafting, launch, view).
class FireworkCraftingData : public Engine::Component {
public:
    std::vector<CraftingStep> allowedSteps;
    std::vector<Engine::Ref<Engine::GameObject>> objectsForCraft;
    std::vector<Engine::Ref<Engine::GameObject>> objectsForLaunch;
    std::vector<Engine::Ref<Engine::GameObject>> objectsForView;
    // Where a cap's rim sits on the model (a child of its root); the root itself when unset.
    Engine::Ref<Engine::Transform> capPosition;
    std::int32_t tubeIndexGroup = -1;
    std::int32_t tubeIndexItem = -1;
    std::int32_t capIndexGroup = -1;
    std::int32_t capIndexItem = -1;

    int GetStepsCount() const { return static_cast<int>(allowedSteps.size()); }
    // Callers keep 0 <= index < GetStepsCount().
    EnCraftStep GetStep(int index) const { return allowedSteps[static_cast<std::size_t>(index)].step; }
    bool HasStep(EnCraftStep kind) const;
    FillingData& GetFillingDataInStep(int index) { return allowedSteps[static_cast<std::size_t>(index)].fillingData; }
    MixingData& GetMixingDataInStep(int index) { return allowedSteps[static_cast<std::size_t>(index)].mixingData; }
    CapData& GetCapDataInStep(int index) { return allowedSteps[static_cast<std::size_t>(index)].capData; }
    // The filling data of every FILLING step in step order, as a new list.
    std::vector<FillingData> GetAllFillingData() const;

    void SetTubeIndex(std::int32_t group, std::int32_t item) {
        tubeIndexGroup = group;
        tubeIndexItem = item;
    }
    void SetCapIndex(std::int32_t group, std::int32_t item) {
        capIndexGroup = group;
        capIndexItem = item;
    }

    // A new record of this model. A UNIQUE cap on the first CAP step sets
    // the model's own cap group to -1 first, which marks "the model's cap".
    SaveData GetSaveData();
    // Puts a record's filling strings back on the FILLING steps, in step
    // order: the four indices at once, and each chosen value (form, number,
    // colours) when its powder cup from the catalogue has loaded. An index
    // outside its catalogue list keeps the step's value; steps beyond the
    // strings given keep theirs.
    void SetFillingSteps(const std::vector<std::string>& fillings);

    void HideAllElements();
    void SetCraftMode();
    void SetLaunchMode();
    void SetViewMode();

private:
    static void SetActiveAll(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active);
};

}  // namespace Fireworks
