/*
 * Checks the settings window, the start screen and the button that pays money. The settings tests
 * press real buttons and compare three things that have to agree: the stored choice, its effect on
 * the light or the mixers, and the icon. ShadowSetting applies the stored shadow choice at the
 * start, before the window has been opened, so Begin comes before Open. Links go to a launcher
 * that only writes them down. The start screen tests follow the buttons to a stage or a window,
 * and the payments to the wallet.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fx/Light.h"
#include "engine/platform/LinkLauncher.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/data/SaveData.h"
#include "game/menus/MoneyForAd.h"
#include "game/menus/SettingsWindow.h"
#include "game/menus/ShadowSetting.h"
#include "game/menus/StartScreen.h"
#include "tests/framework/currency/Wallet.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/RecordingLauncher.h"

namespace {

using Engine::EnLightShadows;
using Fireworks::SettingsWindow;
using Fireworks::ShadowSetting;
using MenusTests::AudioManager;
using Tamber::Save::SaveManager;

using TestSupport::RecordingLauncher;

// The main light, a ShadowSetting for it and a settings window (inactive
// until Open) with all six buttons in a row and its three icons.
class SettingsTest : public MenusTests::MenusFixture {
protected:
    SettingsTest() {
        // The launcher adds each address to opened instead of leaving the program.
        scene->GetPlatform().SetLinkLauncher(std::make_unique<RecordingLauncher>(opened));
        // The store page address is built from this identifier.
        scene->GetPlatform().SetApplicationIdentifier("com.example.fireworks");
        light = &Create("Light").AddComponent<Engine::Light>();
        // Neither state the tests expect is HARD, so a setting that leaves the light untouched
        // can't pass.
        light->shadows = EnLightShadows::HARD;
        applierObject = &Create("ShadowSetting");
        // Inactive until Begin, so that a test can store a shadow choice first.
        applierObject->SetActive(false);
        auto& applier = applierObject->AddComponent<ShadowSetting>();
        applier.mainLight = light;

        windowObject = &Panel("Settings", {0, 0, 1080, 1920}).GetGameObject();
        windowObject->SetActive(false);
        window = &windowObject->AddComponent<SettingsWindow>();
        Engine::Transform* parent = &windowObject->GetTransform();
        // The buttons are 160 wide at steps of 175, so they don't overlap. Slot 5 runs from 895 to
        // 1055 and still fits the panel's 1080.
        const auto button = [&](const char* name, int slot) {
            return &ButtonAt(name, {20.0f + 175.0f * static_cast<float>(slot), 900, 160, 160}, parent);
        };
        window->buttonSound = button("Sound", 0);
        window->buttonMusic = button("Music", 1);
        window->buttonShadow = button("Shadow", 2);
        window->buttonRate = button("Rate", 3);
        window->buttonMoreGames = button("MoreGames", 4);
        window->buttonPrivacyPolicy = button("Privacy", 5);
        window->iconSound = &Icon("SoundIcon");
        window->iconMusic = &Icon("MusicIcon");
        window->iconShadow = &Icon("ShadowIcon");
        // The sprites are all empty and are told apart by address alone, which is why the tests
        // compare pointers.
        window->soundOn = &soundOn;
        window->soundOff = &soundOff;
        window->musicOn = &musicOn;
        window->musicOff = &musicOff;
        window->shadowOn = &shadowOn;
        window->shadowOff = &shadowOff;
        // The window and the applier share one light, so a change made by either shows on it.
        window->mainLight = light;
        window->linkMoreGamesAndroid = "https://example.com/games";
        window->linkPrivacyPolicy = "https://example.com/privacy";
    }

    // The game starting with whatever is stored, then the window opened.
    void Begin() {
        applierObject->SetActive(true);
        StepFrames(1);
    }
    void Open() {
        windowObject->SetActive(true);
        StepFrames(1);
    }
    // The button is passed as a Ref and followed here, so it must be set; tests that clear one
    // don't press it.
    void Press(const Engine::Ref<Engine::Button>& button) { EXPECT_TRUE(TestSupport::TapButton(*scene, *button)); }

    Engine::Image& Icon(const std::string& name) {
        return Box(name, {0, 0, 10, 10}, &windowObject->GetTransform()).GetGameObject().AddComponent<Engine::Image>();
    }

    // Members rather than locals, because the window keeps pointers to them after the constructor
    // has returned.
    const Engine::Sprite soundOn{}, soundOff{}, musicOn{}, musicOff{}, shadowOn{}, shadowOff{};
    std::vector<std::string> opened;
    Engine::Light* light = nullptr;
    Engine::GameObject* applierObject = nullptr;
    Engine::GameObject* windowObject = nullptr;
    SettingsWindow* window = nullptr;
};

// One starting state of the shadow choice: value counts only when stored is true, and on is the
// state the game must start in.
struct StoredShadow {
    const char* name;
    bool stored;  // false: nothing stored (a first run)
    int value;
    bool on;
};

class StoredShadowTest : public SettingsTest, public testing::WithParamInterface<StoredShadow> {};

TEST_P(StoredShadowTest, SetsTheLightAtStartAndOnePressFlipsIt) {
    const StoredShadow& c = GetParam();
    // On a first run the key is left out altogether, so the default is tested and not a stored 0.
    if (c.stored) SaveManager::SetKey(ShadowSetting::SHADOW, c.value);
    Begin();
    // Before the window was ever opened.
    EXPECT_EQ(light->shadows, c.on ? EnLightShadows::SOFT : EnLightShadows::NONE);
    Open();
    EXPECT_EQ(window->iconShadow->sprite, c.on ? &shadowOn : &shadowOff);

    Press(window->buttonShadow);
    // One press must change the light, the store and the icon together. For a stored 5, which
    // counts as off, it gives SOFT and a stored 1.
    EXPECT_EQ(light->shadows, c.on ? EnLightShadows::NONE : EnLightShadows::SOFT);
    EXPECT_EQ(SaveManager::GetKey(ShadowSetting::SHADOW, -1), c.on ? 0 : 1);
    EXPECT_EQ(window->iconShadow->sprite, c.on ? &shadowOff : &shadowOn);
    Press(window->buttonShadow);
    EXPECT_EQ(light->shadows, c.on ? EnLightShadows::SOFT : EnLightShadows::NONE);
    // The second press leads back to the first state but stores a plain 0 or 1: a stored 5 ends as
    // 0.
    EXPECT_EQ(SaveManager::GetKey(ShadowSetting::SHADOW, -1), c.on ? 1 : 0);
}

// With nothing stored shadows are on; otherwise only 1 means on, so 5 counts as off. The lambda
// names each case in the test output.
INSTANTIATE_TEST_SUITE_P(Values, StoredShadowTest,
                         testing::Values(StoredShadow{"FirstRun", false, 0, true}, StoredShadow{"One", true, 1, true},
                                         StoredShadow{"Zero", true, 0, false}, StoredShadow{"Five", true, 5, false}),
                         [](const testing::TestParamInfo<StoredShadow>& param) { return param.param.name; });

TEST_F(SettingsTest, TheShadowSwitchGoesByTheStoredChoiceNotTheLightsMode) {
    Begin();
    Open();
    // Something else turned the light's shadows off; the stored choice is still on.
    light->shadows = EnLightShadows::NONE;
    // The stored choice is on, so this press must turn it off, and the light stays at NONE. Going
    // by the light would have turned shadows on instead.
    Press(window->buttonShadow);
    EXPECT_EQ(SaveManager::GetKey(ShadowSetting::SHADOW, -1), 0);
    EXPECT_EQ(light->shadows, EnLightShadows::NONE);
}

TEST_F(SettingsTest, SoundAndMusicSwitchFlipTheAudioManagerStoreAndShowTheirIcons) {
    Begin();
    Open();
    EXPECT_EQ(window->iconSound->sprite, &soundOn);
    EXPECT_EQ(window->iconMusic->sprite, &musicOn);

    Press(window->buttonSound);
    EXPECT_FALSE(AudioManager::GetStateSound());
    // The fallback is true, so a result of false proves that the switch wrote the key.
    EXPECT_FALSE(SaveManager::GetKey("Sound", true));
    EXPECT_EQ(audio->soundMixer->TargetSnapshot(), audio->muteSoundSnapshot.Get());
    EXPECT_EQ(window->iconSound->sprite, &soundOff);
    // The two switches are independent: turning sound off must leave the music icon alone.
    EXPECT_EQ(window->iconMusic->sprite, &musicOn);

    Press(window->buttonMusic);
    EXPECT_FALSE(AudioManager::GetStateMusic());
    EXPECT_FALSE(SaveManager::GetKey("Music", true));
    EXPECT_EQ(window->iconMusic->sprite, &musicOff);

    // Only sound comes back here; a press flips the current state rather than setting a fixed one.
    Press(window->buttonSound);
    EXPECT_TRUE(AudioManager::GetStateSound());
    EXPECT_EQ(window->iconSound->sprite, &soundOn);
}

TEST_F(SettingsTest, EachSwitchPlaysItsTapBeforeItSwitches) {
    Begin();
    Open();
    // The tap of the sound switch is heard: it plays while sound is still on.
    Press(window->buttonSound);
    // Stops the test here when nothing is playing, since back() on an empty list is undefined. The
    // last entry is the newest sound.
    ASSERT_FALSE(audio->playingSources.empty());
    EXPECT_EQ(audio->playingSources.back().key, "TapButton");
}

TEST_F(SettingsTest, LinksOpenTheStorePageAndTheTwoAddressesThroughThePlatform) {
    Begin();
    Open();
    Press(window->buttonRate);
    Press(window->buttonMoreGames);
    Press(window->buttonPrivacyPolicy);
    // The addresses must arrive in the order of the presses, each exactly once. The first ends in
    // the identifier set by the fixture, the other two are the window's own fields.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.fireworks",
                                                "https://example.com/games", "https://example.com/privacy"}));
}

TEST_F(SettingsTest, ALinkThatIsNotAPlainWebAddressOpensNothing) {
    // One address has a scheme that is not for the web. The other starts like a web address but
    // has spaces and a semicolon in it, so checking the start alone would let it through.
    window->linkMoreGamesAndroid = "file:///etc/passwd";
    window->linkPrivacyPolicy = "https://example.com/a b; rm -rf ~";
    Begin();
    Open();
    Press(window->buttonMoreGames);
    Press(window->buttonPrivacyPolicy);
    EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsTest, UnsetSwitchesAndIconsAreSkipped) {
    // Cleared while the window is still inactive, so it meets the gaps both when it opens and when
    // a switch is pressed.
    window->buttonSound = {};
    window->iconMusic = {};
    window->iconShadow = {};
    Begin();
    Open();
    EXPECT_EQ(window->iconSound->sprite, &soundOn);
    // Without its icon the switch still has to do its work; only the drawing is skipped. The same
    // goes for the shadow switch below.
    Press(window->buttonMusic);
    EXPECT_FALSE(AudioManager::GetStateMusic());
    Press(window->buttonShadow);
    EXPECT_EQ(light->shadows, EnLightShadows::NONE);
}

// ---- Start screen and the money-for-ad button --------------------------------

class StartScreenTest : public MenusTests::MenusFixture {
protected:
    // Builds the screen inactive, fills in its fields and only then switches it on. The wallet
    // follows last, but still before any test steps a frame.
    StartScreenTest() {
        auto& go = Panel("StartScreen", {0, 0, 1080, 1920}).GetGameObject();
        go.SetActive(false);
        screen = &go.AddComponent<Fireworks::StartScreen>();
        screen->stagesManager = stages;
        screen->storage = storage;
        screen->buttonStart = &ButtonAt("Start", {100, 900, 300, 150}, &go.GetTransform());
        screen->buttonSettings = &ButtonAt("Settings", {100, 700, 300, 150}, &go.GetTransform());
        screen->buttonStorage = &ButtonAt("Storage", {100, 500, 300, 150}, &go.GetTransform());
        // The window stays outside the start screen's panel and hidden, so only the settings
        // button can bring it up.
        auto& settingsObject = Panel("SettingsWindow", {200, 200, 600, 600}).GetGameObject();
        settingsObject.SetActive(false);
        screen->settingsWindow = &settingsObject.AddComponent<Tamber::UI::UIViewData>();

        // The payment component sits on the same object as its Button, and the test finds the
        // button through it. The panel lies to the right of the three menu buttons and overlaps
        // none of them.
        auto& adObject = Panel("ButtonAd", {600, 300, 300, 150}, &go.GetTransform()).GetGameObject();
        adObject.AddComponent<Engine::Button>();
        ad = &adObject.AddComponent<Fireworks::MoneyForAd>();
        ad->rewardView =
            &Box("Reward", {0, 0, 300, 150}, &adObject.GetTransform()).GetGameObject().AddComponent<Engine::Text>();
        go.SetActive(true);

        auto& moneyObject = Create("Money");
        auto& money = moneyObject.AddComponent<Tamber::Currency::Currency>();
        // A start other than zero lets the test tell money added from money overwritten.
        money.startValue = 40;
        CurrencyTests::NewWallet(*scene, &money, nullptr);
    }

    Fireworks::StartScreen* screen = nullptr;
    Fireworks::MoneyForAd* ad = nullptr;
};

TEST_F(StartScreenTest, ItsButtonsLeadToCraftingTheSettingsWindowAndTheStorage) {
    // One place without a record is free, so Start may go on to crafting.
    storage->storagePlaces.resize(1);
    StepFrames(1);
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonStart));
    EXPECT_EQ(stages->GetCurrentStageName(), "StageSelectTube");
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonStorage));
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStorageScreen");
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonSettings));
    // The settings open as a window over the current stage: the stack holds one window and the
    // stage name stays as it was.
    EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 1);
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStorageScreen");
}

TEST_F(StartScreenTest, WithEveryPlaceTakenStartShowsTheNoFreePlaceWindowInstead) {
    auto& notPlaceObject = Panel("NotPlaceWindow", {200, 200, 600, 600}).GetGameObject();
    notPlaceObject.SetActive(false);
    screen->notPlaceWindow = &notPlaceObject.AddComponent<Tamber::UI::UIViewData>();
    storage->storagePlaces.resize(1);
    StepFrames(1);
    // A record fills the only place. It has no fillings, but its tube and cap indices are set, and
    // that is enough for the place to count as taken.
    storage->storagePlaces[0].saveData = std::make_shared<Fireworks::SaveData>(
        Fireworks::IndexPair{0, 0}, std::vector<std::string>{}, Fireworks::IndexPair{0, 0});
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonStart));
    // Start must leave the stage alone when it shows the window.
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");
    EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 1);
    EXPECT_TRUE(notPlaceObject.ActiveSelf());
}

TEST_F(StartScreenTest, TheAdButtonShowsItsRewardAndPaysItOnEveryPress) {
    // Set before the first frame, so the label is expected to show this value and not the default.
    ad->reward = 250;
    StepFrames(1);
    EXPECT_EQ(ad->rewardView->text, "+250");
    auto* money = Tamber::Currency::CurrencyManager::Money();
    // The loop below follows this pointer, so the test must stop here if there is no money
    // currency.
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->CurrentValue(), 40);
    for (int press = 1; press <= 3; ++press) {
        EXPECT_TRUE(TestSupport::TapButton(*scene, *ad->GetGameObject().GetComponent<Engine::Button>()));
        // From a start of 40 the presses give 290, 540 and 790; a button that paid only once would
        // fail at the second.
        EXPECT_EQ(money->CurrentValue(), 40 + 250 * press);
    }
}

}  // namespace
