#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/platform/ClipRecorder.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Fireworks {

class OrderBoard;
class StageLaunch;
class StageStorageScreen;
class StagesManager;

// The screen after a flight: spinning light behind the reward, the reward
// with its one-time multiplier, and the ways on (menu or the same firework
// again). The reward is paid, and the firework stored, only for a first
// launch and only when the player leaves by menu or restart, once per
// finish however often the buttons are tapped.
class FinishLaunchScreen : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StageStorageScreen> stageStorageScreen;
    Engine::Ref<StageLaunch> stageLaunch;
    Engine::Ref<Engine::Transform> lightView;  // spun while the screen is shown
    float lightRotateTime = 1.0f;              // seconds of one turn
    Engine::Ref<Engine::GameObject> rewardParent;
    Engine::Ref<Engine::Transform> rewardIcon;  // where the paid coins start
    Engine::Ref<Engine::Text> rewardView;
    Engine::Ref<Engine::Text> rewardMultiplierView;
    std::int32_t rewardMultiplier = 3;
    Engine::Ref<Engine::Button> buttonAd;  // the multiplier
    Engine::Ref<Engine::Button> buttonMenu;
    Engine::Ref<Engine::Button> buttonRestart;
    Engine::Ref<OrderBoard> orderBoard;        // judges every launch, a repeat too
    Engine::Ref<Engine::Text> orderBonusView;  // "Order filled! +150", shown when one is met
    Engine::Ref<Engine::Button> buttonClip;    // saves the launch as a clip
    Engine::Ref<Engine::Text> clipView;        // the clip button's caption: what a tap does, or how the save goes
    Engine::Ref<Engine::Text> clipPathView;    // where the clip went, or why it (or any clip here) did not

    std::int32_t reward = 0;
    std::int32_t orderBonus = 0;  // paid on top of the reward, never multiplied
    bool isRepeat = false;

    void Start() override;
    // Follows a clip save under way.
    void Update() override;
    // Starts the light's endless turn from its rest pose.
    void OnEnable() override;
    void OnDisable() override;

    // Offers _reward; a repeat shows neither the reward nor the multiplier.
    void Init(std::int32_t _reward, bool _isRepeat);
    void ButtonAd();
    void ButtonMenu();
    void ButtonRestart();
    void UpdateRewardView();
    // Writes the launch just seen as a clip (off the frame; Update follows it).
    void ButtonClip();
    void UpdateClipView();

private:
    // Pays the reward and stores the crafted firework (first launches only).
    void PayAndStore();
    // Judges the launched record on the board; the bonus to pay in the caller's batch.
    std::int32_t FillOrder();
    void PayOrderOnly();

    bool left = false;          // menu or restart has been taken since the last Init
    bool multiplied = false;    // the multiplier has been taken since the last Init
    Engine::ClipSave clipSave;  // this finish's clip, IDLE until its button is tapped
};

}  // namespace Fireworks
