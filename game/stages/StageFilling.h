#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The crafting stage of filling the tube with powder.
class StageFilling : public Stage {
public:
    std::string_view StageName() const override { return "StageFilling"; }
};

}  // namespace Fireworks
