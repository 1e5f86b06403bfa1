#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of the main menu.
class StageStartScreen : public Stage {
public:
    std::string_view StageName() const override { return "StageStartScreen"; }
};

}  // namespace Fireworks
