#pragma once

#include "engine/core/Ref.h"
#include "game/stages/Stage.h"

namespace Fireworks {

class ItemDragManager;

// The crafting stage of choosing the cap.
class StageSelectCap : public Stage {
public:
    Engine::Ref<ItemDragManager> tubeDragManager;  // the tube screen's manager

    std::string_view StageName() const override { return "StageSelectCap"; }
    void EnableStage(float _delayShowingUI) override;
};

}  // namespace Fireworks
