/*
 * Plays the built game scene through simulated taps and checks its menus: the choice of area, the
 * settings switches, the money button, the links and the layout under a cut-out. The fixture's
 * constructor opens a preference store and builds the scene on it; the tests then tap buttons
 * found by object name and read scene services, saved keys or shown objects. Restart drops the
 * scene but keeps the store, which tells a stored setting from one that lives only in the running
 * scene. Pointers into the scene are therefore good only until the next Restart.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioEngine.h"
#include "engine/camera/CameraKick.h"
#include "engine/fx/Light.h"
#include "engine/platform/LinkLauncher.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIManager.h"
#include "game/menus/StageAreaScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/SceneFixture.h"

namespace {

using Tamber::Audio::AudioManager;
using Tamber::Save::SaveManager;
using Tamber::UI::UIManager;

using TestSupport::RecordingLauncher;

// The authored game on a save store in a temporary folder, so a test can quit
// and start it again; played through the pointer.
class MenusSceneTest : public TestSupport::SceneFixture {
protected:
    // The store has to be open before Build hands its raw pointer to the scene, so it is opened in
    // the initializer list.
    MenusSceneTest() : store(Engine::SqlitePreferenceStore::Open(folder.Path() + "/prefs.sqlite")) { Build(); }
    // The scene belongs to the base class and would otherwise be destroyed after this class's
    // members, while it still holds a raw pointer to the store. Dropping it here keeps the store
    // alive for as long as the scene exists.
    ~MenusSceneTest() override { scene.reset(); }

    // Quits the game and starts it again on the same save store.
    void Restart(const std::function<void()>& beforeBuild = {}) {
        // A plain assignment would construct the new scene while the old one still exists.
        // Resetting first completes the quit before the next start begins.
        scene.reset();
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        Build(beforeBuild);
    }
    // beforeBuild changes the device or the store between quitting and starting.
    void Build(const std::function<void()>& beforeBuild = {}) {
        scene->SetPreferences(store.get());
        scene->GetPlatform().SetScreenSize(1080, 1920);
        // Tapped links end up in the opened list instead of leaving the test.
        scene->GetPlatform().SetLinkLauncher(std::make_unique<RecordingLauncher>(opened));
        // Runs after the defaults and before the scene is built, so it can replace the 1080 by
        // 1920 screen or write keys that the build will read.
        if (beforeBuild) beforeBuild();
        Fireworks::Content::BuildGameScene(*scene);
        // Looked up after each build, because the pointer from the previous scene is dangling once
        // Restart has dropped it.
        stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
    }
    // Long enough for a camera blend, the UI delay and the fades.
    void Wait() { StepSeconds(2.0f); }

    // The button of that name under an active object of that name.
    Engine::Button& Button(const std::string& holder, const std::string& name) {
        // A function that returns a reference cannot use the ASSERT macros, so a missing holder is
        // recorded with EXPECT and guarded by hand.
        Engine::GameObject* root = scene->Find(holder);
        EXPECT_NE(root, nullptr) << holder;
        if (root)
            for (auto* button : root->GetComponentsInChildren<Engine::Button>())
                if (button->GetGameObject().Name() == name) return *button;
        ADD_FAILURE() << "no " << name << " under " << holder;
        // The failure is already recorded, but the reference must be bound to something. A caller
        // may go on to tap this unrelated button, so later failures in the same test can follow
        // from this one.
        return *scene->FindFirstObjectOfType<Engine::Button>();
    }
    // Does not call Wait afterwards, so a test can check what holds right after the tap and decide
    // for itself how long to let things run.
    void Tap(const std::string& holder, const std::string& name) {
        EXPECT_TRUE(TestSupport::TapButton(*scene, Button(holder, name))) << name;
    }
    void OpenAreaScreen() {
        // The storage screen leads here; the stage is entered the way it does.
        stages->StartAreaScreenStage();
        Wait();
        // A failed ASSERT leaves only this helper; the calling test still carries on with its next
        // line.
        ASSERT_EQ(UIManager::CurrentScreen()->GetGameObject().Name(), "AreaScreen");
    }
    void OpenSettings() {
        Tap("StartScreen", "ButtonSettings");
        Wait();
    }

    // The environment under the area parent; empty when none is shown.
    std::string ShownArea() const {
        // A missing parent gives a text that matches no area name, so it cannot pass for the empty
        // result of an area still loading.
        const Engine::GameObject* parent = scene->Find("AreaParent");
        if (!parent) return "no AreaParent";
        std::string shown;
        for (std::size_t i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            const Engine::GameObject& child = parent->GetTransform().GetChild(i).GetGameObject();
            // An environment on its way out can still be a child of the parent, so inactive and
            // dying children are not counted as shown.
            if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
            // Old and new area visible together is an error of its own; the text names both, so
            // the failed comparison tells which they were.
            if (!shown.empty()) return "two areas: " + shown + " and " + child.Name();
            shown = child.Name();
        }
        return shown;
    }
    std::vector<std::string> Ambiences() const {
        std::vector<std::string> keys;
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // prefix test. Two sources with the same key give two entries, so a doubled ambience fails
        // the comparison too.
        for (const auto& pair : scene->FindFirstObjectOfType<AudioManager>()->playingSources)
            if (pair.key.rfind("Ambient", 0) == 0) keys.push_back(pair.key);
        return keys;
    }
    // Which entries show their mark.
    std::vector<int> Marked() const {
        std::vector<int> marked;
        for (int i = 0; i < 3; ++i) {
            // An entry that is not found is passed over, so an empty result can also mean that the
            // area entries are not there. Call it with the area screen open.
            Engine::GameObject* entry = scene->Find("Area" + std::to_string(i));
            if (entry && entry->GetTransform().Find("Selecting")->GetGameObject().ActiveSelf()) marked.push_back(i);
        }
        return marked;
    }
    // The loudest sample of the mix over a tenth of a second, after another
    // tenth to let any volume ramp settle.
    float Loudness() {
        auto& engine = scene->Service<Engine::AudioEngine>();
        // Two floats for each of the 4800 frames asked for in a Render call.
        std::vector<float> out(2 * 4800);
        engine.Render(out.data(), 4800);
        engine.Render(out.data(), 4800);
        float peak = 0.0f;
        // The absolute value counts negative swings as well, so the result is 0 only for a silent
        // buffer.
        for (float sample : out) peak = std::max(peak, std::abs(sample));
        return peak;
    }
    const Engine::Sprite* IconSprite(const std::string& button) {
        return Button("SettingsWindow", button)
            .GetTransform()
            .Find("Icon")
            ->GetGameObject()
            .GetComponent<Engine::Image>()
            ->sprite;
    }
    // Comparing names instead of pointers makes a failure readable, and a null sprite becomes
    // "none" rather than a crash.
    static std::string Named(const Engine::Sprite* sprite) { return sprite ? sprite->Name() : "none"; }

    // Declared before the store, so it is created first and removed last: the database file lies
    // in this folder.
    TestSupport::TempDir folder;
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
    std::vector<std::string> opened;
    Fireworks::StagesManager* stages = nullptr;
};

TEST_F(MenusSceneTest, TheFirstRunLoadsTheMeadowWithItsAmbienceAndTheAreaScreenMarksIt) {
    // The first picture shown already has the meadow behind the window: it does not pop in a frame later.
    int ticks = 0;
    // Steps at least one frame and gives up after 60, so a scene that never becomes ready cannot
    // hang the test.
    do {
        StepFrames(1);
    } while (!scene->FrameReadyToShow() && ++ticks < 60);
    // Fewer frames than the cap means the start was released because the scene was ready, not
    // because the hold ran out.
    EXPECT_LT(scene->GetTime().frameCount, Engine::Scene::kStartHoldFrames) << "held only for the cap";
    EXPECT_EQ(ShownArea(), "AreaMeadow");
    Wait();
    EXPECT_EQ(ShownArea(), "AreaMeadow");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientMeadow"});
    OpenAreaScreen();
    EXPECT_EQ(Marked(), std::vector<int>{0});
}

TEST_F(MenusSceneTest, OnlyTheHarboursWaterMirrorsTheSkyAndOnlyWhileTheCameraIsOutThere) {
    const auto& look = scene->Service<Engine::RenderSettings>();
    Wait();
    EXPECT_FALSE(look.mirror) << "the workshop, with the meadow out at the launch site";
    OpenAreaScreen();
    EXPECT_FALSE(look.mirror) << "the meadow has no water";
    Tap("Area1", "ButtonSelect");
    Wait();
    ASSERT_EQ(ShownArea(), "AreaHarbour");
    EXPECT_TRUE(look.mirror);
    EXPECT_FLOAT_EQ(look.mirrorHeight, -1.6f) << "at the water's level";
    Tap("Area2", "ButtonSelect");
    Wait();
    EXPECT_FALSE(look.mirror) << "the harbour put away takes its mirror with it";
    // The harbour is chosen again so that it is the shown area when the camera goes home. With the
    // snow still out, the last check would hold for the wrong reason.
    Tap("Area1", "ButtonSelect");
    Wait();
    stages->StartScreenStage();
    Wait();
    EXPECT_FALSE(look.mirror) << "back in the workshop, far from the water";
}

TEST_F(MenusSceneTest, ChoosingTheSnowStoresItAndSwapsTheEnvironmentAndAmbienceWhenItHasLoaded) {
    // Makes a load take 4 frames, which opens a gap between putting the meadow away and showing
    // the snow that the checks below can look into.
    scene->Assets().SetLatencyFrames(4);
    Wait();
    OpenAreaScreen();
    Tap("Area2", "ButtonSelect");
    // The fallback of -1 is no area index, so a key that was never written cannot pass for a
    // stored choice.
    EXPECT_EQ(SaveManager::GetKey(Fireworks::StageAreaScreen::INDEX_CURRENT_AREA, -1), 2);
    EXPECT_EQ(Marked(), std::vector<int>{2});
    EXPECT_EQ(ShownArea(), "") << "the meadow is put away at once";
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientMeadow"}) << "its ambience plays until the snow is there";
    StepFrames(4);
    EXPECT_EQ(ShownArea(), "AreaSnow");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientSnow"});

    // And it is what the next run starts with.
    Restart();
    Wait();
    EXPECT_EQ(ShownArea(), "AreaSnow");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientSnow"});
}

TEST_F(MenusSceneTest, OfTwoQuickChoicesTheLaterOneIsShown) {
    Wait();
    OpenAreaScreen();
    // Set only once the area screen is open, so the two choices are the loads it slows down. With
    // 30 frames each, the first is meant to be still pending when the second is tapped.
    scene->Assets().SetLatencyFrames(30);
    Tap("Area1", "ButtonSelect");
    Tap("Area2", "ButtonSelect");
    // 40 frames outlast both loads, so the harbour has had its chance to turn up late and replace
    // the snow or stand beside it.
    StepFrames(40);
    EXPECT_EQ(ShownArea(), "AreaSnow");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientSnow"});
    EXPECT_EQ(Marked(), std::vector<int>{2});
}

TEST_F(MenusSceneTest, WithMusicOffTheAmbienceIsSilentAndTheSwitchesMuteAtOnceAndSurviveARestart) {
    Wait();
    EXPECT_GT(Loudness(), 0.001f) << "the meadow's crickets are heard";
    OpenSettings();
    Tap("SettingsWindow", "ButtonMusic");
    Tap("SettingsWindow", "ButtonSound");
    EXPECT_FALSE(AudioManager::GetStateMusic());
    EXPECT_FALSE(AudioManager::GetStateSound());
    EXPECT_EQ(Named(IconSprite("ButtonMusic")), "MusicOff");
    EXPECT_EQ(Named(IconSprite("ButtonSound")), "SoundOff");
    // Loudness renders audio but does not advance the scene, so the frames have to be stepped
    // separately.
    StepFrames(2);
    EXPECT_LT(Loudness(), 1e-6f) << "nothing is heard";

    Restart();
    Wait();
    // Nothing has opened the settings window in this run, so these states can only come from the
    // store.
    EXPECT_FALSE(AudioManager::GetStateMusic());
    EXPECT_FALSE(AudioManager::GetStateSound());
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"AmbientMeadow"}) << "playing, under the mute";
    EXPECT_LT(Loudness(), 1e-6f);
    OpenSettings();
    EXPECT_EQ(Named(IconSprite("ButtonMusic")), "MusicOff");
    EXPECT_EQ(Named(IconSprite("ButtonSound")), "SoundOff");
    // Only the music comes back on while the sound stays off, so hearing the ambience again shows
    // that it follows the music switch.
    Tap("SettingsWindow", "ButtonMusic");
    EXPECT_EQ(Named(IconSprite("ButtonMusic")), "MusicOn");
    StepFrames(2);
    EXPECT_GT(Loudness(), 0.001f);
}

TEST_F(MenusSceneTest, TheShadowSwitchActsOnTheLampIsStoredAndHoldsFromTheNextStart) {
    // Points into the first scene; after a Restart the lamp is looked up again instead.
    Engine::Light* lamp = Engine::Light::Main(*scene);
    ASSERT_NE(lamp, nullptr);
    Wait();
    EXPECT_EQ(lamp->shadows, Engine::EnLightShadows::SOFT);
    OpenSettings();
    EXPECT_EQ(Named(IconSprite("ButtonShadow")), "ShadowOn");
    Tap("SettingsWindow", "ButtonShadow");
    EXPECT_EQ(lamp->shadows, Engine::EnLightShadows::NONE);
    EXPECT_EQ(SaveManager::GetKey("Shadow", -1), 0);
    EXPECT_EQ(Named(IconSprite("ButtonShadow")), "ShadowOff");

    struct Stored {
        int value;
        Engine::EnLightShadows expected;
    };
    // A stored 0 means off and 1 means on, while 5 stands for a value the switch itself does not
    // write and counts as off.
    for (const Stored c : {Stored{0, Engine::EnLightShadows::NONE}, Stored{5, Engine::EnLightShadows::NONE},
                           Stored{1, Engine::EnLightShadows::SOFT}}) {
        SCOPED_TRACE(c.value);
        // Written straight to the store under its full key; SaveManager callers use the short name
        // "Shadow". It happens after the old scene is gone, so nothing that scene saves on its way
        // out can replace the value.
        Restart([&] { store->SetInt("FireworksWorkshop.Shadow", c.value); });
        StepFrames(1);
        // Before the settings window was ever opened.
        EXPECT_EQ(Engine::Light::Main(*scene)->shadows, c.expected);
    }
}

TEST_F(MenusSceneTest, TheGraphicsButtonCyclesAutoLowHighIsStoredAndHoldsFromTheNextStart) {
    // Asks the current scene on each call, so the same lambda still works after Restart has
    // replaced the scene.
    const auto quality = [&] { return scene->Service<Engine::GraphicsQuality>().quality; };
    const auto caption = [&] {
        const auto* text =
            Button("SettingsWindow", "ButtonGraphics").GetGameObject().GetComponentInChildren<Engine::Text>();
        return text ? text->text : std::string("no label");
    };
    Wait();
    EXPECT_EQ(quality(), Engine::EnGraphicsQuality::AUTO);
    OpenSettings();
    EXPECT_EQ(caption(), "Graphics: Auto");
    // Starting from Auto, three taps go through Low and High back to Auto; the fourth shows that
    // the round begins again.
    const std::pair<Engine::EnGraphicsQuality, const char*> cycle[] = {
        {Engine::EnGraphicsQuality::LOW, "Graphics: Low"},
        {Engine::EnGraphicsQuality::HIGH, "Graphics: High"},
        {Engine::EnGraphicsQuality::AUTO, "Graphics: Auto"},
        {Engine::EnGraphicsQuality::LOW, "Graphics: Low"}};
    for (const auto& [expected, text] : cycle) {
        Tap("SettingsWindow", "ButtonGraphics");
        EXPECT_EQ(quality(), expected);
        EXPECT_EQ(caption(), text);
        EXPECT_EQ(SaveManager::GetKey("Graphics", -1), static_cast<int>(expected));
    }

    struct Stored {
        int value;
        Engine::EnGraphicsQuality expected;
    };
    // 2 reads as High and 1 as Low; 7 matches no setting and falls back to Auto.
    for (const Stored c : {Stored{2, Engine::EnGraphicsQuality::HIGH}, Stored{1, Engine::EnGraphicsQuality::LOW},
                           Stored{7, Engine::EnGraphicsQuality::AUTO}}) {
        SCOPED_TRACE(c.value);
        Restart([&] { store->SetInt("FireworksWorkshop.Graphics", c.value); });
        StepFrames(1);
        // Before the settings window was ever opened.
        EXPECT_EQ(quality(), c.expected);
    }
}

TEST_F(MenusSceneTest, TheMotionButtonFlipsFullAndReducedIsStoredAndHoldsFromTheNextStart) {
    const auto kicks = [&] { return scene->Service<Engine::CameraKick>().enabled; };
    const auto caption = [&] {
        const auto* text =
            Button("SettingsWindow", "ButtonMotion").GetGameObject().GetComponentInChildren<Engine::Text>();
        return text ? text->text : std::string("no label");
    };
    Wait();
    EXPECT_TRUE(kicks());
    OpenSettings();
    EXPECT_EQ(caption(), "Motion: Full");
    Tap("SettingsWindow", "ButtonMotion");
    EXPECT_FALSE(kicks());
    EXPECT_EQ(caption(), "Motion: Reduced");
    EXPECT_EQ(SaveManager::GetKey("Motion", -1), 0);

    struct Stored {
        int value;
        bool full;
    };
    // Only 1 gives full motion here: 0 is the stored form of reduced, and the unknown 3 counts as
    // reduced as well.
    for (const Stored c : {Stored{0, false}, Stored{1, true}, Stored{3, false}}) {
        SCOPED_TRACE(c.value);
        Restart([&] { store->SetInt("FireworksWorkshop.Motion", c.value); });
        StepFrames(1);
        // Before the settings window was ever opened.
        EXPECT_EQ(kicks(), c.full);
    }
    // The scene still runs on the last case, a stored 3. The button has to show that as reduced,
    // and one tap must then lead to full and replace the 3 with 1.
    Wait();
    OpenSettings();
    EXPECT_EQ(caption(), "Motion: Reduced");
    Tap("SettingsWindow", "ButtonMotion");
    EXPECT_TRUE(kicks());
    EXPECT_EQ(SaveManager::GetKey("Motion", -1), 1);
}

TEST_F(MenusSceneTest, TheMoneyForAdButtonPaysOnEveryPress) {
    Wait();
    auto* money = Tamber::Currency::CurrencyManager::Money();
    // Measured rather than assumed, so the test does not depend on the starting balance. The
    // counter must then read 100 more after the first press and 200 more after the second.
    const int before = money->CurrentValue();
    for (int press = 1; press <= 2; ++press) {
        Tap("StartScreen", "ButtonMoneyForAd");
        // The coins fly from the button into the counter before they count.
        Wait();
        EXPECT_EQ(money->CurrentValue(), before + 100 * press);
    }
}

TEST_F(MenusSceneTest, TheLinksOpenOnlyThroughThePlatformsOpener) {
    Wait();
    OpenSettings();
    Tap("SettingsWindow", "ButtonRate");
    Tap("SettingsWindow", "ButtonMoreGames");
    Tap("SettingsWindow", "ButtonPrivacyPolicy");
    // Stops the test if a link is missing, since the entries are indexed below in the order of the
    // taps.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0],
              "https://play.google.com/store/apps/details?id=" + scene->GetPlatform().ApplicationIdentifier());
    for (const std::string& url : opened) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(MenusSceneTest, UnderATopCutOutTheMenusAndHeaderStayInTheSafeArea) {
    // Size and insets have to be in place before the scene is built, hence a restart instead of a
    // change to the running scene.
    Restart([&] {
        scene->GetPlatform().SetScreenSize(1080, 2340);
        scene->GetPlatform().SetSafeAreaInsets(0, 90, 0, 0);
    });
    Wait();
    // Screen y grows upwards, so the safe area ends at 2250 and a rectangle fits when its top edge
    // is no higher than that, give or take half a pixel.
    const float safeTop = 2340.0f - 90.0f;
    // The band under the cut-out is exactly its height; everything that matters is below it.
    const auto* band = scene->Find("CutOutBand")->GetComponent<Engine::Graphic>();
    EXPECT_NEAR(band->WorldRect().height, 90.0f, 0.5f);
    for (const char* name :
         {"Title", "ButtonStart", "ButtonStorage", "ButtonSettings", "ButtonMoneyForAd", "MoneyHeader"}) {
        const Engine::GameObject* object = scene->Find(name);
        ASSERT_NE(object, nullptr) << name;
        const Engine::Rect rect = object->GetComponent<Engine::Graphic>()->WorldRect();
        EXPECT_LE(rect.YMax(), safeTop + 0.5f) << name;
        // A collapsed rectangle would pass the height check without showing anything, so a real
        // width is asked for too.
        EXPECT_GT(rect.width, 10.0f) << name;
    }
    OpenAreaScreen();
    // Reached through the area screen's own children, so a bar of the same name on another screen
    // cannot be measured by mistake.
    const Engine::Rect bar = scene->Find("AreaScreen")
                                 ->GetTransform()
                                 .Find("SafeArea")
                                 ->Find("TitleBar")
                                 ->GetGameObject()
                                 .GetComponent<Engine::Graphic>()
                                 ->WorldRect();
    EXPECT_LE(bar.YMax(), safeTop + 0.5f);
}

}  // namespace
