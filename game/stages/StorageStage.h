#pragma once

#include <memory>

#include "game/data/SaveData.h"
#include "game/stages/Stage.h"

namespace Fireworks {

// The storage shelves as the launch sees them: the shelves themselves are
// built on the menus, above the stages, and a first launch only hands its
// record over to be kept.
class StorageStage : public Stage {
public:
    // Keeps the record on the first empty place; nothing when every place is taken.
    virtual void AddFirework(std::shared_ptr<SaveData> _saveData) = 0;
};

}  // namespace Fireworks
