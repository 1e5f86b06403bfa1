#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of the storage shelves.
class StageStorageScreen : public Stage {
public:
    std::string_view StageName() const override { return "StageStorageScreen"; }
};

}  // namespace Fireworks
