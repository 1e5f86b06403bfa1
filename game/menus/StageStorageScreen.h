#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of the storage shelves.
class StageStorageScreen : public Stage {
public:
    std::string_view StageName() const override { return "StageStorageScreen"; }
    // Whether a shelf place is free for the next crafted firework. Until the
    // shelves hold anything, every firework finds room.
    bool HasEmptyPlace() const { return true; }
};

}  // namespace Fireworks
