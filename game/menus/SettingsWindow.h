#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/Light.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Fireworks {

// The settings window: sound, music and shadow switches with their icons,
// and three links (rate the game, more games, privacy policy). Any switch
// button or icon may be left unset; an unset one is skipped. Links go
// through the platform's opener, which takes http and https addresses only.
class SettingsWindow : public Engine::Component {
public:
    Engine::Ref<Engine::Button> buttonSound;
    Engine::Ref<Engine::Image> iconSound;
    const Engine::Sprite* soundOn = nullptr;
    const Engine::Sprite* soundOff = nullptr;

    Engine::Ref<Engine::Button> buttonMusic;
    Engine::Ref<Engine::Image> iconMusic;
    const Engine::Sprite* musicOn = nullptr;
    const Engine::Sprite* musicOff = nullptr;

    Engine::Ref<Engine::Button> buttonShadow;
    Engine::Ref<Engine::Light> mainLight;
    Engine::EnLightShadows enabledShadowsType = Engine::EnLightShadows::SOFT;  // the mode while shadows are on
    Engine::Ref<Engine::Image> iconShadow;
    const Engine::Sprite* shadowOn = nullptr;
    const Engine::Sprite* shadowOff = nullptr;

    Engine::Ref<Engine::Button> buttonRate;
    // The store page is this address followed directly by the application identifier.
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    Engine::Ref<Engine::Button> buttonMoreGames;
    std::string linkMoreGamesAndroid;
    Engine::Ref<Engine::Button> buttonPrivacyPolicy;
    std::string linkPrivacyPolicy;

    // Binds the buttons and shows the current states; runs when the window is first opened.
    void Start() override;

    void ButtonRate();
    void ButtonMoreGame();
    void ButtonPrivacyPolicy();
    void ButtonSound();
    void ButtonMusic();
    // Flips the stored choice (not the light's present mode) and sets the light to match.
    void ButtonShadow();
    // Sets the three icons from the audio manager's switches and the stored shadow choice.
    void UpdateButtonsView();

private:
    void Open(const std::string& url);
};

}  // namespace Fireworks
