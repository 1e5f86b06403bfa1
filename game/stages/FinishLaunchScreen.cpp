#include "game/stages/FinishLaunchScreen.h"

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/menus/OrderBoard.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StagesManager.h"

namespace Fireworks {

namespace {

using Tamber::Audio::AudioManager;

void Bind(Engine::Button* button, Engine::Ref<FinishLaunchScreen> self, void (FinishLaunchScreen::*handler)()) {
    if (!button) return;
    button->onClick.Add([self, handler] {
        if (self) (self.Get()->*handler)();
    });
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void FinishLaunchScreen::Start() {
    Engine::Ref<FinishLaunchScreen> self(this);
    Bind(buttonAd.Get(), self, &FinishLaunchScreen::ButtonAd);
    Bind(buttonMenu.Get(), self, &FinishLaunchScreen::ButtonMenu);
    Bind(buttonRestart.Get(), self, &FinishLaunchScreen::ButtonRestart);
    Bind(buttonClip.Get(), self, &FinishLaunchScreen::ButtonClip);
    if (rewardMultiplierView) rewardMultiplierView->text = "X" + std::to_string(rewardMultiplier);
}

void FinishLaunchScreen::OnEnable() {
    if (!lightView) return;
    Engine::Transform& light = *lightView;
    Engine::Tweens::Kill(light);
    light.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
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
    orderBonus = orderBoard && stageLaunch && stageLaunch->CurrentSaveData
                     ? orderBoard->BonusFor(*stageLaunch->CurrentSaveData)
                     : 0;
    if (orderBonusView) {
        orderBonusView->text = "Order filled! +" + std::to_string(orderBonus);
        orderBonusView->GetGameObject().SetActive(orderBonus > 0);
    }
    clipSave = {};
    UpdateClipView();
    SetShown(rewardParent.Get(), !isRepeat);
    SetShown(buttonAd ? &buttonAd->GetGameObject() : nullptr, !isRepeat);
    UpdateRewardView();
}

void FinishLaunchScreen::UpdateRewardView() {
    if (rewardView) rewardView->text = std::to_string(reward);
}

void FinishLaunchScreen::Update() {
    if (clipSave.state != Engine::ClipSave::EnState::WORKING) return;
    clipSave = GetScene().GetPlatform().GetClipRecorder().Poll();
    UpdateClipView();
}

void FinishLaunchScreen::ButtonClip() {
    // One clip per finish: the button stays shut while it is written and after it is saved.
    using State = Engine::ClipSave::EnState;
    if (clipSave.state == State::WORKING || clipSave.state == State::SAVED) return;
    Engine::ClipRecorder& recorder = GetScene().GetPlatform().GetClipRecorder();
    if (!recorder.Available() || !recorder.HasClip()) return;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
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
                caption = "Saving " + std::to_string(static_cast<int>(clipSave.progress * 100.0f + 0.5f)) + "%";
                break;
            case State::SAVED:
                caption = "Clip saved";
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
    reward *= rewardMultiplier;
    SetShown(buttonAd ? &buttonAd->GetGameObject() : nullptr, false);
    UpdateRewardView();
}

std::int32_t FinishLaunchScreen::FillOrder() {
    if (!orderBoard || !stageLaunch || !stageLaunch->CurrentSaveData) return 0;
    return orderBoard->Fill(*stageLaunch->CurrentSaveData);
}

void FinishLaunchScreen::PayAndStore() {
    // The reward, the order it fills and the shelf record land together, or none does.
    Tamber::Save::SaveManager::Batch paidLaunch;
    const std::int32_t bonus = FillOrder();
    if (Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money())
        money->Add(reward + bonus, rewardIcon);
    if (!stageStorageScreen) return;
    // The crafted firework in the workshop; the record that was launched stands in if it is gone.
    std::shared_ptr<SaveData> record;
    if (stagesManager && stagesManager->CraftingData)
        record = std::make_shared<SaveData>(stagesManager->CraftingData->GetSaveData());
    else if (stageLaunch && stageLaunch->CurrentSaveData)
        record = std::make_shared<SaveData>(*stageLaunch->CurrentSaveData);
    if (record) stageStorageScreen->AddFirework(record);
}

void FinishLaunchScreen::PayOrderOnly() {
    // A repeat earns no reward, but an order it fills pays, with the board, in one batch.
    Tamber::Save::SaveManager::Batch filled;
    const std::int32_t bonus = FillOrder();
    if (Tamber::Currency::Currency* money = Tamber::Currency::CurrencyManager::Money()) money->Add(bonus, rewardIcon);
}

void FinishLaunchScreen::ButtonMenu() {
    // The screen stays up through the stage change; a second tap meanwhile
    // must not pay or store the launch again.
    if (left) return;
    left = true;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // Paid before the reset, which removes the crafted firework the record is built from.
    if (!isRepeat)
        PayAndStore();
    else
        PayOrderOnly();
    if (stagesManager) stagesManager->StartScreenStage();
}

void FinishLaunchScreen::ButtonRestart() {
    if (left || !stagesManager) return;
    left = true;
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    if (isRepeat) {
        PayOrderOnly();
        if (stageLaunch) stagesManager->StartLaunchStage(stageLaunch->CurrentSaveData, true);
        return;
    }
    PayAndStore();
    std::shared_ptr<SaveData> again;
    if (stagesManager->CraftingData)
        again = std::make_shared<SaveData>(stagesManager->CraftingData->GetSaveData());
    else if (stageLaunch && stageLaunch->CurrentSaveData)
        again = std::make_shared<SaveData>(*stageLaunch->CurrentSaveData);
    if (again) stagesManager->StartLaunchStage(again, true);
}

}  // namespace Fireworks
