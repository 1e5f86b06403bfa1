#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/SaveData.h"
#include "game/menus/StoragePlace.h"
#include "game/stages/StorageStage.h"

namespace Fireworks {

class FinishLaunchScreen;
class StagesManager;

// The storage shelves: a fixed row of places, each keeping one finished
// firework on show and its record in the save store under "Firework" + the
// place's index. A stored firework can be launched again (a repeat) or sold.
class StageStorageScreen : public StorageStage {
public:
    using StoragePlace = ::Fireworks::StoragePlace;

    // What a firework sells for.
    static constexpr int kSellPrice = 100;

    Engine::Ref<StagesManager> stagesManager;
    // Settles, once the shelves are loaded, a finish the game was closed on.
    Engine::Ref<FinishLaunchScreen> finishLaunchScreen;
    std::vector<StoragePlace> storagePlaces;  // in shelf order
    // The place whose context buttons are open or opening; -1 for none.
    int indexCurrentShelfView = -1;

    std::string_view StageName() const override { return "StageStorageScreen"; }

    // Loads every place's record and shows the stored fireworks, binds the
    // shelf views, then settles a finish the game was closed on.
    void Start() override;

    // A damaged record (unreadable, or naming nothing in the catalogue) leaves
    // its place empty, with one log line; the store is left as it was.
    void LoadSavedFireworks();
    void InitShelfViews();
    // Spawns the place's firework in view mode under its parent; nothing for an empty place.
    void SpawnFirework(StoragePlace& _firework);
    // Stores the record on the first empty place and shows it; nothing when every place is taken.
    void AddFirework(std::shared_ptr<SaveData> _saveData) override;
    // Empties the place (also in the store), removes its firework and pays kSellPrice.
    // Nothing for an empty place or an index outside the shelves.
    void SellFirework(int _index);
    // Launches the place's record as a repeat; the record stays on its place.
    void LaunchFirework(int _index);
    bool HasEmptyPlace() const { return GetIndexEmptyPlace() >= 0; }
    // The first empty place, or -1.
    int GetIndexEmptyPlace() const;
    // False for an empty place (it has no context buttons); otherwise closes
    // the shelf that is open and makes this one current.
    bool OpenShelfView(int _index);
    void CloseShelfView() { indexCurrentShelfView = -1; }
    // Debug aid: stores a first-tube, first-cap firework on place 0 for the next start.
    void AddTestRocket();

    static std::string SaveKey(int _index) { return "Firework" + std::to_string(_index); }

private:
    StoragePlace* Place(int index);
};

}  // namespace Fireworks
