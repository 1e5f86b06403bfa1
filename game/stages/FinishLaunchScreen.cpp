/*
 * Shows what a launch earned and pays it when the player leaves. Init takes the launched record,
 * works out the bonuses to show and saves a pending copy; ButtonMenu and ButtonRestart both go
 * through Settle, which pays, stores the firework and clears that copy. If the game closes in
 * between, SettlePending reads the copy back and runs the same Settle without animation. The flags
 * left and multiplied keep repeated taps from paying or multiplying twice. Saving a clip runs
 * beside this, polled from Update.
 */
#include "game/stages/FinishLaunchScreen.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/BookOfDiscoveries.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/stages/LaunchOrders.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StagesManager.h"
#include "game/stages/StorageStage.h"

namespace Fireworks {

namespace {

using Tamber::Audio::AudioManager;

void Bind(Engine::Button* button, FinishLaunchScreen& screen, void (FinishLaunchScreen::*handler)()) {
    // The handler captures the screen by reference, so the binding must not outlive it; the screen
    // is also passed to Add as the owner.
    if (button) button->onClick.Add(screen, [&screen, handler] { (screen.*handler)(); });
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void FinishLaunchScreen::Start() {
    Bind(buttonAd.Get(), *this, &FinishLaunchScreen::ButtonAd);
    Bind(buttonMenu.Get(), *this, &FinishLaunchScreen::ButtonMenu);
    Bind(buttonRestart.Get(), *this, &FinishLaunchScreen::ButtonRestart);
    Bind(buttonClip.Get(), *this, &FinishLaunchScreen::ButtonClip);
    if (rewardMultiplierView) rewardMultiplierView->text = "X" + std::to_string(rewardMultiplier);
}

void FinishLaunchScreen::OnEnable() {
    if (!lightView) return;
    Engine::Transform& light = *lightView;
    // Ends any earlier spin and returns to the identity rotation, so each enabling starts the turn
    // from zero.
    Engine::Tweens::Kill(light);
    light.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A full turn ends in the orientation it began with, so the mode has to keep the whole 360
    // degrees; linear easing makes the endless loop run without a visible seam.
    Engine::Tweens::Rotate(light, {0.0f, 0.0f, 360.0f}, lightRotateTime, Engine::RotateMode::FAST_BEYOND_360)
        .SetEase(Engine::Ease::LINEAR)
        .SetLoops(-1);
}

void FinishLaunchScreen::OnDisable() {
    if (lightView) Engine::Tweens::Kill(*lightView);
}

void FinishLaunchScreen::Init(std::int32_t _reward, bool _isRepeat) {
    left = false;
    multiplied = false;
    isRepeat = _isRepeat;
    reward = _reward;
    // The crafted firework in the workshop; the record that was launched stands in if it is gone.
    // Taken now: the reset on leaving removes the crafted firework.
    launched = nullptr;
    // A first launch gets its own copy of the record, so later changes to the source do not reach
    // it; a repeat shares the stage's record.
    if (!isRepeat && stagesManager && stagesManager->CraftingData)
        launched = std::make_shared<SaveData>(stagesManager->CraftingData->GetSaveData());
    else if (stageLaunch && stageLaunch->CurrentSaveData)
        launched = isRepeat ? stageLaunch->CurrentSaveData : std::make_shared<SaveData>(*stageLaunch->CurrentSaveData);
    // Only a preview for the label: Settle works out the bonus it pays through Fill and Note.
    orderBonus = orderBoard && launched ? orderBoard->BonusFor(*launched) : 0;
    if (orderBonusView) {
        orderBonusView->text = "Order filled! +" + std::to_string(orderBonus);
        orderBonusView->GetGameObject().SetActive(orderBonus > 0);
    }
    const std::size_t found = book && launched ? book->NewIn(*launched).size() : 0;
    discoveryBonus = BookOfDiscoveries::BonusFor(found);
    if (discoveryView) {
        // One find reads "New discovery! +N", three read "3 new discoveries! +N"; with none the
        // label is hidden below.
        discoveryView->text =
            (found == 1 ? std::string("New discovery!") : std::to_string(found) + " new discoveries!") + " +" +
            std::to_string(discoveryBonus);
        discoveryView->GetGameObject().SetActive(found > 0);
    }
    // Back to the idle state, so this finish can save a clip of its own.
    clipSave = {};
    UpdateClipView();
    SetShown(rewardParent.Get(), !isRepeat);
    SetShown(buttonAd ? &buttonAd->GetGameObject() : nullptr, !isRepeat);
    UpdateRewardView();
    // Comes last because it writes the launched record, reward and repeat flag set above.
    SavePending();
}

void FinishLaunchScreen::SavePending() const {
    // Held to the end of the function so that the record, reward and repeat flag are saved
    // together.
    Tamber::Save::SaveManager::Batch pending;
    (launched ? *launched : SaveData()).Save(std::string(kPendingKey));
    // Written even when it is 0, because the presence of this key is what tells SettlePending that
    // a finish is open.
    Tamber::Save::SaveManager::SetKey(std::string(kPendingKey) + "Reward", isRepeat ? 0 : reward);
    Tamber::Save::SaveManager::SetKey(std::string(kPendingKey) + "Repeat", isRepeat);
}

void FinishLaunchScreen::SettlePending() {
    const std::string key(kPendingKey);
    if (!Tamber::Save::SaveManager::HasKey(key + "Reward")) return;
    auto record = std::make_shared<SaveData>();
    // An empty record is no damage: SavePending writes one when there was no launched record. Only
    // a failed load, or a filled record the catalogue cannot use, is reported and replaced by an
    // empty one.
    if (!record->Load(key) || (!record->IsEmpty() && !record->IsUsable(ItemsDataBase::Instance()))) {
        Tamber::Save::SaveManager::ReportDamage(key, "damaged record of the launch the game closed on; its reward is still paid");
        record = std::make_shared<SaveData>();
    }
    int pendingReward = 0;
    // A reward that cannot be read or is negative counts as 0, so settling never takes coins away,
    // and the record is still settled.
    if (Tamber::Save::SaveManager::ReadKey(key + "Reward", pendingReward) != Engine::PreferenceStore::ReadStatus::FOUND ||
        pendingReward < 0) {
        Tamber::Save::SaveManager::ReportDamage(key + "Reward", "damaged reward of the launch the game closed on");
        pendingReward = 0;
    }
    const bool repeat = Tamber::Save::SaveManager::GetKey(key + "Repeat", false);
    Engine::Log::Info("Settling the launch the game was closed on: " + std::to_string(pendingReward) + " coins");
    // An empty record is passed as null, which makes Settle skip the order, the book and the shelf
    // but still pay the reward.
    Settle(record->IsEmpty() ? nullptr : record, pendingReward, repeat, false);
}

void FinishLaunchScreen::UpdateRewardView() {
    if (rewardView) rewardView->text = std::to_string(reward);
}

void FinishLaunchScreen::Update() {
    // Polls only while a save is running; the poll that reports the end also redraws the view, and
    // polling then stops.
    if (clipSave.state != Engine::ClipSave::EnState::WORKING) return;
    clipSave = GetScene().GetPlatform().GetClipRecorder().Poll();
    UpdateClipView();
}

void FinishLaunchScreen::ButtonClip() {
    // One clip per finish: the button stays shut while it is written and after it is saved.
    using State = Engine::ClipSave::EnState;
    // A failed save is let through, so the player can try again.
    if (clipSave.state == State::WORKING || clipSave.state == State::SAVED) return;
    Engine::ClipRecorder& recorder = GetScene().GetPlatform().GetClipRecorder();
    if (!recorder.Available() || !recorder.HasClip()) return;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // The returned state decides what happens next: only WORKING makes Update start polling.
    clipSave = recorder.Save();
    UpdateClipView();
}

void FinishLaunchScreen::UpdateClipView() {
    using State = Engine::ClipSave::EnState;
    Engine::ClipRecorder& recorder = GetScene().GetPlatform().GetClipRecorder();
    std::string caption = "Save clip";
    std::string line;
    bool tappable = false;
    if (!recorder.Available()) {
        caption = "No clips";
        line = recorder.UnavailableReason();
    } else {
        switch (clipSave.state) {
            case State::IDLE:
                tappable = recorder.HasClip();
                if (!tappable) caption = "No clip";
                break;
            case State::WORKING:
                // Adding 0.5 before the cast rounds to the nearest percent: 0.426 shows as 43%.
                caption = "Saving " + std::to_string(static_cast<int>(clipSave.progress * 100.0f + 0.5f)) + "%";
                break;
            case State::SAVED:
                caption = "Clip saved";
                // Stays as it is when the path has no slash or only a leading one; otherwise
                // "clips/show.mp4" becomes "Saved to clips/" with "show.mp4" below it.
                line = "Saved to " + clipSave.path;
                // The file's name on a line of its own, so the wrap never cuts it.
                if (const std::size_t slash = clipSave.path.rfind('/'); slash != std::string::npos && slash > 0)
                    line = "Saved to " + clipSave.path.substr(0, slash + 1) + "\n" + clipSave.path.substr(slash + 1);
                break;
            case State::FAILED:
                caption = "Try again";
                line = "Clip not saved: " + clipSave.message;
                tappable = recorder.HasClip();
                break;
        }
    }
    if (clipView) clipView->text = caption;
    if (buttonClip) buttonClip->SetInteractable(tappable);
    if (clipPathView) {
        clipPathView->text = line;
        clipPathView->GetGameObject().SetActive(!line.empty());
    }
}

void FinishLaunchScreen::ButtonAd() {
    // Once per finish, and not after the reward has been paid.
    if (left || multiplied) return;
    multiplied = true;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // Only the base reward grows, not the order or discovery bonuses: 50 with a multiplier of 3
    // becomes 150.
    reward *= rewardMultiplier;
    // Saved at once, so the multiplied reward is the one paid if the game closes before the player
    // leaves.
    SavePending();
    SetShown(buttonAd ? &buttonAd->GetGameObject() : nullptr, false);
    UpdateRewardView();
}

void FinishLaunchScreen::Settle(std::shared_ptr<SaveData> record, std::int32_t _reward, bool _isRepeat, bool animate) {
    // The reward, the order it fills, the book's new page, the shelf record and the end of the
    // pending finish land together, or none does.
    Tamber::Save::SaveManager::Batch settled;
    // Both calls also run for a repeat, so it can still earn bonuses. With a reward of 50 and
    // bonuses of 20, a first launch pays 70 and a repeat 20.
    const std::int32_t bonus =
        (orderBoard && record ? orderBoard->Fill(*record) : 0) + (book && record ? book->Note(*record) : 0);
    const std::int32_t paid = (_isRepeat ? 0 : _reward) + bonus;
    if (Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money(); money && paid > 0) {
        if (animate)
            money->Add(paid, rewardIcon);
        else
            money->AddWithoutAnimation(paid);
    }
    // A repeat adds nothing to the shelf.
    if (!_isRepeat && record && stageStorageScreen) stageStorageScreen->AddFirework(record);
    // The pending record is overwritten with an empty one; deleting the reward key is what keeps
    // SettlePending from paying again.
    SaveData().Save(std::string(kPendingKey));
    Tamber::Save::SaveManager::DeleteKey(std::string(kPendingKey) + "Reward");
    Tamber::Save::SaveManager::DeleteKey(std::string(kPendingKey) + "Repeat");
}

void FinishLaunchScreen::ButtonMenu() {
    // The screen stays up through the stage change; a second tap meanwhile
    // must not pay or store the launch again.
    if (left) return;
    // Set before settling, so it also shuts ButtonRestart and ButtonAd from here on.
    left = true;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    Settle(launched, reward, isRepeat, true);
    if (stagesManager) stagesManager->StartScreenStage();
}

void FinishLaunchScreen::ButtonRestart() {
    if (left || !stagesManager) return;
    left = true;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    Settle(launched, reward, isRepeat, true);
    // A repeat launches the same shared record again. After a first launch Settle has handed the
    // record to the storage screen, so the next launch gets a separate copy.
    if (isRepeat) {
        if (launched) stagesManager->StartLaunchStage(launched, true);
        return;
    }
    if (launched) stagesManager->StartLaunchStage(std::make_shared<SaveData>(*launched), true);
}

}  // namespace Fireworks
