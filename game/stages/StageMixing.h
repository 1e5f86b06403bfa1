#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The crafting stage of stirring the powder.
class StageMixing : public Stage {
public:
    std::string_view StageName() const override { return "StageMixing"; }
};

}  // namespace Fireworks
