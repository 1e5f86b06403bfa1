#include "game/data/FireworkCraftingData.h"

#include <algorithm>

#include "game/data/FillingString.h"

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
    if (cap != allowedSteps.end() && cap->capData.type == EnCapType::UNIQUE) capIndexGroup = -1;
    return SaveData({tubeIndexGroup, tubeIndexItem}, std::move(fillings), {capIndexGroup, capIndexItem});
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
