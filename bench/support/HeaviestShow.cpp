#include "bench/support/HeaviestShow.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/ContentAssets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfShow.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/CupData.h"
#include "game/stages/StagesManager.h"

namespace BenchSupport {

namespace {

constexpr float kFrame = 1.0f / 60.0f;


}  // namespace

const Engine::ObjectTemplate* DensestForm(Engine::Scene& scene) {
    auto& assets = scene.Service<Fireworks::Content::ContentAssets>();
    const Engine::ObjectTemplate* densest = nullptr;
    std::size_t most = 0;
    for (const auto& kind : Fireworks::ItemsDataBase::Instance().fillExplosionForm) {
        // Each choice is a powder cup; the burst is what the cup stands for.
        const Engine::ObjectTemplate* cup = assets.library.Find(kind.model.Key());
        if (!cup) continue;
        Engine::Scene probe;
        const auto* data = cup->SpawnInactive(probe).GetComponent<Fireworks::CupData>();
        const Engine::ObjectTemplate* form = data ? data->GetObjectData() : nullptr;
        if (!form) continue;
        const std::size_t before = LiveParticles(scene);
        Engine::GameObject& copy = form->Spawn(scene, {0, 30, 100}, glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 30; ++i) scene.Tick(kFrame);
        const std::size_t live = LiveParticles(scene) - std::min(before, LiveParticles(scene));
        if (live > most) {
            most = live;
            densest = form;
        }
        scene.Destroy(copy);
        scene.Tick(kFrame);
    }
    return densest;
}

const Engine::ObjectTemplate* BusiestTube(Engine::Scene& scene) {
    auto& assets = scene.Service<Fireworks::Content::ContentAssets>();
    const Engine::ObjectTemplate* busiest = nullptr;
    int most = -1;
    for (const auto& group : Fireworks::ItemsDataBase::Instance().tubes)
        for (const auto& item : group.data) {
            const Engine::ObjectTemplate* tube = assets.library.Find(item.model.Key());
            if (!tube) continue;
            Engine::Scene probe;
            auto* model = tube->Spawn(probe).GetComponent<Fireworks::FireworkCraftingData>();
            int fillings = 0;
            for (const auto& step : model->allowedSteps) fillings += step.step == Fireworks::EnCraftStep::FILLING;
            if (fillings > most) {
                most = fillings;
                busiest = tube;
            }
        }
    return busiest;
}

std::size_t LiveParticles(const Engine::Scene& scene) {
    std::size_t live = 0;
    for (const auto* system : scene.FindObjectsOfType<Engine::ParticleSystem>()) live += system->ParticleCount();
    return live;
}

HeaviestShelf FillShelvesWithTheHeaviest(Engine::Scene& scene) {
    HeaviestShelf out;
    auto& assets = scene.Service<Fireworks::Content::ContentAssets>();
    const Engine::ObjectTemplate* form = DensestForm(scene);
    const Engine::ObjectTemplate* tube = BusiestTube(scene);
    const Fireworks::ItemsDataBase& catalogue = Fireworks::ItemsDataBase::Instance();
    // The records name the catalogue: find the indices of that tube, that form and the largest count.
    int formIndex = -1, countIndex = -1, mostCopies = 0;
    Fireworks::IndexPair tubeIndex{-1, -1};
    for (std::size_t g = 0; g < catalogue.tubes.size(); ++g)
        for (std::size_t i = 0; i < catalogue.tubes[g].data.size(); ++i)
            if (tube && assets.library.Find(catalogue.tubes[g].data[i].model.Key()) == tube)
                tubeIndex = {static_cast<int>(g), static_cast<int>(i)};
    for (std::size_t k = 0; k < catalogue.fillExplosionForm.size(); ++k) {
        Engine::Scene probe;
        const Engine::ObjectTemplate* cup = assets.library.Find(catalogue.fillExplosionForm[k].model.Key());
        const auto* data = cup ? cup->SpawnInactive(probe).GetComponent<Fireworks::CupData>() : nullptr;
        if (data && data->GetObjectData() == form) formIndex = static_cast<int>(k);
    }
    for (std::size_t k = 0; k < catalogue.fillExplosionNumber.size(); ++k) {
        Engine::Scene probe;
        const Engine::ObjectTemplate* cup = assets.library.Find(catalogue.fillExplosionNumber[k].model.Key());
        const auto* data = cup ? cup->SpawnInactive(probe).GetComponent<Fireworks::CupData>() : nullptr;
        if (data && data->number > mostCopies) {
            mostCopies = data->number;
            countIndex = static_cast<int>(k);
        }
    }
    auto* storage = scene.FindFirstObjectOfType<Fireworks::StageStorageScreen>();
    auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>();
    if (formIndex < 0 || countIndex < 0 || tubeIndex.group < 0 || !storage || !stages) {
        out.error = "no form, count, tube or storage in the scene";
        return out;
    }
    Engine::Scene probe;
    auto* model = tube->Spawn(probe).GetComponent<Fireworks::FireworkCraftingData>();
    std::vector<std::string> fillings;
    for (const auto& step : model->allowedSteps)
        if (step.step == Fireworks::EnCraftStep::FILLING)
            fillings.push_back("EF" + std::to_string(formIndex) + "|EN" + std::to_string(countIndex) + "|EC0|TC0");
    for (auto& place : storage->storagePlaces)
        place.saveData = std::make_shared<Fireworks::SaveData>(tubeIndex, fillings, Fireworks::IndexPair{0, 0});
    stages->StartStorageScreenStage();
    for (int i = 0; i < 120; ++i) scene.Tick(kFrame);
    out.show = scene.FindFirstObjectOfType<Fireworks::ShelfShow>();
    if (!out.show) out.error = "no show on the storage screen";
    out.fireworks = static_cast<int>(storage->storagePlaces.size());
    out.fillingsEach = static_cast<int>(fillings.size());
    out.copiesPerBurst = mostCopies;
    return out;
}

}  // namespace BenchSupport
