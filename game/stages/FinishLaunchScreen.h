#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/platform/ClipRecorder.h"
#include "game/data/SaveData.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Fireworks {

class BookOfDiscoveries;
class LaunchOrders;
class StageLaunch;
class StagesManager;
class StorageStage;

// The screen after a flight: spinning light behind the reward, the reward
// with its one-time multiplier, and the ways on (menu or the same firework
// again). The reward is paid, and the firework stored, only for a first
// launch and only when the player leaves by menu or restart, once per
// finish however often the buttons are tapped. While the screen is up the
// finish waits in the store ("FinishPending"), so a game closed or killed
// on it is settled at the next start (SettlePending).
class FinishLaunchScreen : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StagesManager> stagesManager;
    Engine::Ref<StorageStage> stageStorageScreen;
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
    Engine::Ref<LaunchOrders> orderBoard;      // judges every launch, a repeat too
    Engine::Ref<Engine::Text> orderBonusView;  // "Order filled! +150", shown when one is met
    Engine::Ref<BookOfDiscoveries> book;       // notes every launch, a repeat too
    Engine::Ref<Engine::Text> discoveryView;   // "New discovery! +25", shown when the launch found any
    Engine::Ref<Engine::Button> buttonClip;    // saves the launch as a clip
    Engine::Ref<Engine::Text> clipView;        // the clip button's caption: what a tap does, or how the save goes
    Engine::Ref<Engine::Text> clipPathView;    // where the clip went, or why it (or any clip here) did not

    std::int32_t reward = 0;
    std::int32_t orderBonus = 0;      // paid on top of the reward, never multiplied
    std::int32_t discoveryBonus = 0;  // likewise, for the combinations first made by this launch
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
    // Pays and stores a finish the game was closed on, as leaving it would
    // have; called once the shelves are loaded. Nothing when none waits.
    void SettlePending();
    void ButtonMenu();
    void ButtonRestart();
    void UpdateRewardView();
    // Writes the launch just seen as a clip (off the frame; Update follows it).
    void ButtonClip();
    void UpdateClipView();

private:
    // Where the finish on screen waits until it is settled.
    static constexpr std::string_view kPendingKey = "FinishPending";

    // Pays the reward (none for a repeat), any order the record fills and its discoveries,
    // stores the record (first launches only) and clears the pending finish,
    // all in one save batch; the coins fly in from the reward icon when animated.
    void Settle(std::shared_ptr<SaveData> record, std::int32_t reward, bool isRepeat, bool animate);
    // Keeps the finish on screen in the store, to be settled if the game stops on it.
    void SavePending() const;

    std::shared_ptr<SaveData> launched;  // the record this finish settles

    bool left = false;          // menu or restart has been taken since the last Init
    bool multiplied = false;    // the multiplier has been taken since the last Init
    Engine::ClipSave clipSave;  // this finish's clip, IDLE until its button is tapped
};

}  // namespace Fireworks
