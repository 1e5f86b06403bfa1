#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of choosing the launch area.
class StageAreaScreen : public Stage {
public:
    std::string_view StageName() const override { return "StageAreaScreen"; }
};

}  // namespace Fireworks
