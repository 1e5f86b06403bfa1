#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/ui/UIViewData.h"
#include "game/data/SaveData.h"
#include "game/stages/Stage.h"

namespace Fireworks {

class FireworkCraftingData;

// The launch site: it rebuilds a firework from its record on a fresh copy of
// the tube, stands it at the launch position and flies it; when the flight is
// over the finish screen offers the reward (none for a repeat).
class StageLaunch : public Stage {
public:
    // What every finished first launch offers.
    static constexpr int kReward = 100;

    // Scene settings.
    Engine::Ref<Engine::Transform> launchPosition;
    Engine::Ref<Tamber::UI::UIViewData> finishLaunchScreen;  // its object carries the FinishLaunchScreen

    // The rebuilt firework on the launch site, once its tube has arrived.
    Engine::Ref<FireworkCraftingData> fireworkForLaunch;
    // The record last passed to SetFirework.
    std::shared_ptr<SaveData> CurrentSaveData;
    bool isRepeat = false;

    std::string_view StageName() const override { return "StageLaunch"; }

    // Prepares the launch of a record; its tube arrives in a later frame. A
    // record naming nothing in the catalogue builds nothing (one log line).
    void SetFirework(std::shared_ptr<SaveData> _saveData, bool _isRepeat);
    // Flies the firework; nothing before its tube has arrived. A firework
    // without a flight of its own is taken away and finishes at once.
    void Launch();
    // The end of the flight: shows the finish screen with the reward.
    void FinishLaunch();
    // The stage reset, then removes the firework on the site (if it still exists).
    void ResetData() override;

    bool HasFirework() const;
    const std::shared_ptr<SaveData>& Firework() const { return CurrentSaveData; }
    bool IsRepeat() const { return isRepeat; }

private:
    // Bumped by every SetFirework and reset: a tube or a flight's end that
    // belongs to an earlier launch is ignored.
    std::uint32_t launchGeneration = 0;
};

}  // namespace Fireworks
