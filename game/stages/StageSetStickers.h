#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of the sticker step.
class StageSetStickers : public Stage {
public:
    std::string_view StageName() const override { return "StageSetStickers"; }
};

}  // namespace Fireworks
