/*
 * Turns a firework model's steps into a record and back, and switches which group of its objects
 * is shown. GetSaveData writes the filling steps as strings in step order, and SetFillingSteps
 * hands such strings out again in the same order, so the two must walk allowedSteps alike. Indices
 * are restored at once, but the values behind them come from cup templates through load callbacks,
 * so they can lag behind the indices. The display modes all go through HideAllElements before
 * showing their own list.
 */
#include "game/data/FireworkCraftingData.h"

#include <algorithm>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "game/data/CupValue.h"
#include "game/data/FillingString.h"
#include "game/data/ItemsDataBase.h"

namespace Fireworks {

bool FireworkCraftingData::HasStep(EnCraftStep kind) const {
    return std::any_of(allowedSteps.begin(), allowedSteps.end(),
                       [kind](const CraftingStep& s) { return s.step == kind; });
}

std::vector<FillingData> FireworkCraftingData::GetAllFillingData() const {
    std::vector<FillingData> fillings;
    for (const auto& step : allowedSteps)
        if (step.step == EnCraftStep::FILLING) fillings.push_back(step.fillingData);
    return fillings;
}

SaveData FireworkCraftingData::GetSaveData() {
    std::vector<std::string> fillings;
    for (const auto& step : allowedSteps)
        if (step.step == EnCraftStep::FILLING) fillings.push_back(FillingString::Write(step.fillingData));
    auto cap = std::find_if(allowedSteps.begin(), allowedSteps.end(),
                            [](const CraftingStep& s) { return s.step == EnCraftStep::CAP; });
    // SaveData::CapItem tests the group for a negative value before looking in the catalogue, so
    // the item index can stay as it is.
    if (cap != allowedSteps.end() && cap->capData.type == EnCapType::UNIQUE) capIndexGroup = -1;
    return SaveData({tubeIndexGroup, tubeIndexItem}, std::move(fillings), {capIndexGroup, capIndexItem});
}

void FireworkCraftingData::SetFillingSteps(const std::vector<std::string>& fillings) {
    const ItemsDataBase& catalogue = ItemsDataBase::Instance();
    Engine::Ref<FireworkCraftingData> self(this);
    // Reads one cup of a filling list into step `index` once it has loaded; the model may be gone by then.
    auto fetch = [&](const std::vector<ItemData>& list, std::int32_t choice, std::size_t index,
                     void (*apply)(FillingData&, const CupValue&)) {
        if (choice < 0 || static_cast<std::size_t>(choice) >= list.size()) return;
        // The callback may run after this method has returned, so it copies self, index and apply;
        // apply is a plain function pointer, which the lambdas below fit because they capture
        // nothing.
        GetScene().Assets().Load(list[static_cast<std::size_t>(choice)].model,
                                 [self, index, apply](const Engine::GameObject* prototype) {
                                     // The step list can have shrunk since the request, hence the
                                     // second look at its size.
                                     if (!self || !prototype || index >= self->allowedSteps.size()) return;
                                     if (const auto* cup = prototype->GetComponent<CupValue>())
                                         apply(self->allowedSteps[index].fillingData, *cup);
                                 });
    };
    // Counts strings apart from steps: with steps FILLING, CAP, FILLING and two strings, the
    // second string goes to step 2.
    std::size_t next = 0;
    for (std::size_t i = 0; i < allowedSteps.size() && next < fillings.size(); ++i) {
        if (allowedSteps[i].step != EnCraftStep::FILLING) continue;
        const FillingString::Indices read = FillingString::Read(fillings[next++]);
        FillingData& filling = allowedSteps[i].fillingData;
        filling.indexExplosionForm = read[0];
        filling.indexExplosionNumber = read[1];
        filling.indexExplosionColor = read[2];
        filling.indexTrailColor = read[3];
        fetch(catalogue.fillExplosionForm, read[0], i,
              [](FillingData& f, const CupValue& cup) { f.explosionForm = cup.GetObjectData(); });
        fetch(catalogue.fillExplosionNumber, read[1], i,
              [](FillingData& f, const CupValue& cup) { f.explosionNumber = cup.GetNumberData(); });
        fetch(catalogue.fillExplosionColor, read[2], i,
              [](FillingData& f, const CupValue& cup) { f.explosionColor = cup.GetColorData(); });
        fetch(catalogue.fillTrailColor, read[3], i,
              [](FillingData& f, const CupValue& cup) { f.trailColor = cup.GetColorData(); });
    }
}

void FireworkCraftingData::SetActiveAll(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

void FireworkCraftingData::HideAllElements() {
    SetActiveAll(objectsForCraft, false);
    SetActiveAll(objectsForLaunch, false);
    SetActiveAll(objectsForView, false);
}

void FireworkCraftingData::SetCraftMode() {
    // Hiding comes first so that an object listed for both crafting and another mode ends up
    // visible.
    HideAllElements();
    SetActiveAll(objectsForCraft, true);
}

void FireworkCraftingData::SetLaunchMode() {
    HideAllElements();
    SetActiveAll(objectsForLaunch, true);
}

void FireworkCraftingData::SetViewMode() {
    HideAllElements();
    SetActiveAll(objectsForView, true);
}

}  // namespace Fireworks
