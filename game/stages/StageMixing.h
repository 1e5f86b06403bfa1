#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/stages/Stage.h"

namespace Engine {
class Animator;
class VirtualCamera;
}  // namespace Engine

namespace Fireworks {

class AnimationFinish;
class ItemDragManager;
class StageFilling;
class StagesManager;

// The crafting stage of stirring the powder just poured. Swipes drive the
// spoon's animation controller, which decides when the stirring is done; then
// the container flies into the rocket (when the step says so) and the next
// crafting stage starts.
class StageMixing : public Stage {
public:
    // The spoon controller's triggers.
    static constexpr std::string_view KEY_LOWER = "lower";
    static constexpr std::string_view KEY_STIR_TO_RIGHT = "stirToRight";
    static constexpr std::string_view KEY_STIR_TO_LEFT = "stirToLeft";

    std::string_view StageName() const override { return "StageMixing"; }

    // Entry: the spoon shows, its end is listened for, no stale command is left.
    void EnableStage(float _delayShowingUI) override;
    // A craft left mid-stir: the spoon stops listening and is put away.
    void ResetData() override;

    void LowerTheSpoon();
    void StirGunpowderToRight();
    void StirGunpowderToLeft();
    // Flies the filling's container to the step's powder-charge position and
    // into the tube, then calls _onComplete (may be empty).
    void FinishContainer(std::function<void()> _onComplete);

    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StageFilling> stageFilling;
    float containerFinishAnimationTime = 1.0f;
    // Height of the container's arc above the straight line, at mid-flight;
    // 0 flies straight. A container beside the tube arcs over its rim.
    float containerFlightHeight = 0.0f;
    Engine::Ref<Engine::VirtualCamera> finishCamera;
    Engine::Ref<ItemDragManager> tubeDragManager;
    Engine::Ref<Engine::Animator> spoon;

private:
    void FinishStir();
    void SetSpoonTrigger(std::string_view key, bool value);
    void UnhookFinish();

    std::vector<std::pair<AnimationFinish*, Engine::EventToken>> finishTokens;
};

}  // namespace Fireworks
