#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/SaveData.h"

namespace Fireworks {

class ShelfView;

// One place on the storage shelves: where its firework stands, the shelf's
// button, and the record it holds.
struct StoragePlace {
    // The stored firework becomes its only child. Scene setting.
    Engine::Ref<Engine::Transform> parent;
    // Scene setting.
    Engine::Ref<ShelfView> shelfView;
    // Loaded at start; empty or absent means a free place.
    std::shared_ptr<SaveData> saveData;

    bool IsEmpty() const { return !saveData || saveData->IsEmpty(); }
};

}  // namespace Fireworks
