#pragma once

#include "game/stages/Stage.h"

namespace Fireworks {

// The stage of tube choice; the work is in the select-tube screen.
class StageSelectTube : public Stage {
public:
    std::string_view StageName() const override { return "StageSelectTube"; }
};

}  // namespace Fireworks
