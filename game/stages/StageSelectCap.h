#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The crafting stage of choosing the cap.
class StageSelectCap : public Stage {
public:
    std::string_view StageName() const override { return "StageSelectCap"; }
};

}  // namespace Fireworks
