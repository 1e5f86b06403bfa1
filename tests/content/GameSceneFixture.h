#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/ContentAssets.h"
#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/data/FireworkCraftingData.h"
#include "game/stages/StagesManager.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/SceneFixture.h"

namespace TestSupport {

// The choices of a filling by catalogue index; -1 chooses nothing.
struct FillingChoice {
    int form = -1;
    int colour = -1;
    int trail = -1;
};

// Skips the crafting that other tests play: a Crimson tube with the first cap is
// put through its last step, which goes on to the launch screen. Its filling
// chose what `filling` says (nothing, by default).
inline void FinishCraftingOnCrimson(Engine::Scene& scene, Fireworks::StagesManager& stages,
                                    FillingChoice filling = {}) {
    auto& assets = scene.Service<Fireworks::Content::ContentAssets>();
    Engine::GameObject& tube = assets.library.Find("Tube/Crimson")->Spawn(scene, nullptr);
    auto* model = tube.GetComponent<Fireworks::FireworkCraftingData>();
    model->SetTubeIndex(0, 0);
    model->SetCapIndex(0, 1);
    if (filling.form >= 0 || filling.colour >= 0 || filling.trail >= 0) {
        Fireworks::FillingData& chosen = model->GetFillingDataInStep(0);
        chosen.indexExplosionForm = filling.form;
        chosen.indexExplosionNumber = 0;
        chosen.indexExplosionColor = filling.colour;
        chosen.indexTrailColor = filling.trail;
    }
    stages.SetCraftingData(model);
    stages.currentCraftingStep = model->GetStepsCount() - 1;
    stages.StartNextCraftingStage();
}

// The authored game on a portrait screen, played through the pointer as a
// player would. With a store on disk, Restart() is a new run of the program.
class GameSceneFixture : public SceneFixture {
protected:
    explicit GameSceneFixture(bool storeOnDisk = false) : onDisk(storeOnDisk) { Build(); }
    // The scene goes first: it may still write to the store as it closes.
    ~GameSceneFixture() override { scene.reset(); }

    // Quits and starts the game again on the same store.
    void Restart() {
        stages = nullptr;
        scene.reset();
        store.reset();
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        Build();
    }

    std::string FrontScreen() const {
        const auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
        return screen ? screen->GetGameObject().Name() : "";
    }
    // The button of that name on the screen in front, shown or hidden.
    Engine::Button* FindButton(const std::string& name) const {
        auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
        if (!screen) return nullptr;
        for (auto* button : screen->GetGameObject().GetComponentsInChildren<Engine::Button>(true))
            if (button->GetGameObject().Name() == name) return button;
        return nullptr;
    }
    Engine::Button& ButtonOn(const std::string& name) {
        Engine::Button* button = FindButton(name);
        if (button) return *button;
        ADD_FAILURE() << "no " << name << " on " << FrontScreen();
        return *scene->FindFirstObjectOfType<Engine::Button>();
    }
    void Tap(const std::string& button) {
        EXPECT_TRUE(TestSupport::TapButton(*scene, ButtonOn(button))) << button << " on " << FrontScreen();
    }
    // Taps the shown button of that name wherever it is: on a window over the screen, say.
    void TapShown(const std::string& name) {
        for (auto* button : scene->FindObjectsOfType<Engine::Button>())
            if (button->GetGameObject().Name() == name && button->GetGameObject().ActiveInHierarchy()) {
                EXPECT_TRUE(TestSupport::TapButton(*scene, *button)) << name;
                return;
            }
        ADD_FAILURE() << "no " << name << " shown";
    }
    bool Shown(const std::string& button) const {
        Engine::Button* found = FindButton(button);
        return found && found->GetGameObject().ActiveInHierarchy();
    }
    // Long enough for a camera blend, the UI delay and the fades.
    void Wait() { StepSeconds(2.0f); }
    // The last crafting step is done on a Crimson tube; its firework is launched and flown to the finish screen.
    void CraftAndFly() {
        FinishCraftingOnCrimson(*scene, *stages);
        Wait();
        ASSERT_EQ(FrontScreen(), "LaunchScreen");
        Tap("ButtonLaunch");
        StepSeconds(15.0f);
        ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    }

    Fireworks::StagesManager* stages = nullptr;

private:
    void Build() {
        if (onDisk) {
            store = Engine::SqlitePreferenceStore::Open(dir.Path() + "/prefs.sqlite3");
            scene->SetPreferences(store.get());
        }
        scene->GetPlatform().SetScreenSize(1080, 1920);
        Fireworks::Content::BuildGameScene(*scene);
        stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
    }

    bool onDisk;
    TempDir dir;
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
};

}  // namespace TestSupport
