#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of the colour step.
class StageSelectColor : public Stage {
public:
    std::string_view StageName() const override { return "StageSelectColor"; }
};

}  // namespace Fireworks
