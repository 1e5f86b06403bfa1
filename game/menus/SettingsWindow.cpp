/*
 * Binds the window's buttons to their handlers and keeps three icons in step with the switches. A
 * switch handler plays the tap, flips the state where it is kept (the audio manager or the save
 * store) and calls UpdateButtonsView, which reads the states back, so the window holds no copy of
 * them. The link handlers share Open, which plays the tap and hands the address to the platform.
 */
#include "game/menus/SettingsWindow.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"
#include "game/menus/ShadowSetting.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void SettingsWindow::Start() {
    // Gives all the buttons the same null check. The lambda copies the handler pointer, because
    // bind's parameters are gone by the time of a tap.
    const auto bind = [this](const Engine::Ref<Engine::Button>& button, void (SettingsWindow::*handler)()) {
        if (button) button->onClick.Add(*this, [this, handler] { (this->*handler)(); });
    };
    bind(buttonRate, &SettingsWindow::ButtonRate);
    bind(buttonMoreGames, &SettingsWindow::ButtonMoreGame);
    bind(buttonPrivacyPolicy, &SettingsWindow::ButtonPrivacyPolicy);
    bind(buttonSound, &SettingsWindow::ButtonSound);
    bind(buttonMusic, &SettingsWindow::ButtonMusic);
    bind(buttonShadow, &SettingsWindow::ButtonShadow);
    UpdateButtonsView();
}

void SettingsWindow::Open(const std::string& url) {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    GetScene().GetPlatform().OpenURL(url);
}

void SettingsWindow::ButtonRate() { Open(storePagePrefix + GetScene().GetPlatform().ApplicationIdentifier()); }

void SettingsWindow::ButtonMoreGame() { Open(linkMoreGamesAndroid); }

void SettingsWindow::ButtonPrivacyPolicy() { Open(linkPrivacyPolicy); }

void SettingsWindow::ButtonSound() {
    // Comes before the flip, so the tap is played under the old sound state.
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    AudioManager::SetStateSound(!AudioManager::GetStateSound());
    UpdateButtonsView();
}

void SettingsWindow::ButtonMusic() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    AudioManager::SetStateMusic(!AudioManager::GetStateMusic());
    UpdateButtonsView();
}

void SettingsWindow::ButtonShadow() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    const bool turnOn = !ShadowSetting::IsOn();
    if (mainLight) mainLight->shadows = turnOn ? enabledShadowsType : Engine::EnLightShadows::NONE;
    Tamber::Save::SaveManager::SetKey(ShadowSetting::SHADOW, turnOn ? 1 : 0);
    // Must follow SetKey: the shadow icon is chosen from the stored value, so an earlier call
    // would show the old state.
    UpdateButtonsView();
}

void SettingsWindow::UpdateButtonsView() {
    if (iconSound) iconSound->sprite = AudioManager::GetStateSound() ? soundOn : soundOff;
    if (iconMusic) iconMusic->sprite = AudioManager::GetStateMusic() ? musicOn : musicOff;
    if (iconShadow) iconShadow->sprite = ShadowSetting::IsOn() ? shadowOn : shadowOff;
}

}  // namespace Fireworks
