#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/audio/AudioClip.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/CupData.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/FireworkLaunch.h"
#include "game/stages/LaunchScreen.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StageStartScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/support/SceneFixture.h"

namespace LaunchTests {

using namespace Fireworks;

// A flight that ends when the test says so, the way a rocket does: it
// destroys the firework, then reports.
class FakeFlight : public FireworkLaunch {
public:
    // Just stores the callback, so the flight stays in the air until Land. A second launch would
    // replace the first callback, while launches counts both.
    void Launch(std::function<void()> _onComplete) override {
        ++launches;
        done = std::move(_onComplete);
    }
    void Land() {
        // The callback is read from this same object after Destroy, so this relies on the scene
        // removing the object later and not inside the call.
        GetScene().Destroy(GetGameObject());
        // Empty if the flight was never launched; it then lands without reporting.
        if (done) done();
    }
    int launches = 0;
    std::function<void()> done;
};

// A catalogue of two tubes, "Rocket" (filling, mixing, filling, cap) with a
// flight, and "Plain" (filling, then its own cap "OwnCap") without one;
// one cap; filling lists of one cup each (a form, the number 4, red, green).
// The stage machine holds a start stage, the launch stage with its finish
// screen, and the storage with three places. Money starts at 200 and is
// credited at once; every TapButton is logged.
class LaunchFixture : public TestSupport::SceneFixture {
protected:
    // Off the origin, so a firework moved to the site can be told from one left where it was
    // spawned.
    static constexpr glm::vec3 kLaunchAt{1.0f, 0.0f, 50.0f};

    LaunchFixture() {
        scene->Assets().SetLibrary(&library);
        // The address is kept for FormCup, which reads it through the fixture when that cup is
        // spawned.
        form = &library.Add("Burst", [](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
            return s.CreateObject("Burst", p);
        });
        AddTube("Rocket", {EnCraftStep::FILLING, EnCraftStep::MIXING, EnCraftStep::FILLING, EnCraftStep::CAP}, true);
        AddTube("Plain", {EnCraftStep::FILLING, EnCraftStep::CAP}, false);
        // Capturing the pointer by value is enough, because it points to a string literal that
        // lasts for the whole program.
        for (const char* cap : {"Cap", "OwnCap"})
            library.Add(cap, [cap](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
                return s.CreateObject(cap, p);
            });
        AddCup("FormCup", [this](CupData& c) { c.obj = form; });
        AddCup("NumberCup", [](CupData& c) { c.number = 4; });
        AddCup("RedCup", [](CupData& c) { c.color = {1, 0, 0, 1}; });
        AddCup("GreenCup", [](CupData& c) { c.color = {0, 1, 0, 1}; });

        // One catalogue is shared by the whole process. Assigning whole lists replaces what an
        // earlier test put there, where appending would shift the indices.
        auto& catalogue = ItemsDataBase::Instance();
        // The indices used elsewhere count from here: tube group 0 holds Rocket at 0 and Plain at
        // 1. OwnCap is left out of the caps, since it belongs to Plain alone.
        catalogue.tubes = {{"Tubes", nullptr, {Item("Rocket"), Item("Plain")}}};
        catalogue.caps = {{"Caps", nullptr, {Item("Cap")}}};
        catalogue.fillExplosionForm = {Item("FormCup")};
        catalogue.fillExplosionNumber = {Item("NumberCup")};
        catalogue.fillExplosionColor = {Item("RedCup")};
        catalogue.fillTrailColor = {Item("GreenCup")};

        Create("Save").AddComponent<Tamber::Save::SaveManager>().nameProject = "Test.";

        auto& audioObject = Create("Audio");
        // Activated after its clip is set, as is the wallet below after its currency.
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<Tamber::Audio::AudioManager>();
        audio->isDebug = true;
        audio->tapButton = Engine::AudioClip::Create("TapButton", std::vector<float>(480, 0.1f), 1, 48000);
        audioObject.SetActive(true);

        auto& walletObject = Create("Wallet");
        // Money is a child of this object, so it too stays inactive until its start value and the
        // wallet's link to it are set.
        walletObject.SetActive(false);
        auto& wallet = walletObject.AddComponent<Tamber::Currency::CurrencyManager>();
        money = &Create("Money", &walletObject.GetTransform()).AddComponent<Tamber::Currency::Currency>();
        money->startValue = 200;
        wallet.money = money;
        walletObject.SetActive(true);

        auto& canvas = scene->CreateObject<Engine::RectTransform>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::FadeGroup>();
        canvas.AddComponent<Tamber::UI::UIDefaultAnimation>();
        // No main screen is built here, so none may be opened at start.
        canvas.AddComponent<Tamber::UI::UIManager>().showMainScreenOnStart = false;
        // Must be set before the first view or shelf is made, because they are created as its
        // children.
        ui = &canvas.GetTransform();

        manager = &Create("Stages").AddComponent<StagesManager>();
        manager->startScreenStage = &MakeStage<StageStartScreen>("StageStart");
        launch = &MakeStage<StageLaunch>("StageLaunch");
        storage = &MakeStage<StageStorageScreen>("StageStorage");
        // The manager is already active, so its stages have to be assigned before the frame at the
        // end of the constructor runs.
        manager->launchStage = launch;
        manager->storageScreenStage = storage;
        launch->launchPosition = &Create("LaunchPoint").GetTransform();
        launch->launchPosition->SetPosition(kLaunchAt);

        auto& launchView = View("LaunchScreen");
        // The view is already inactive when its screen component is added, so the fields below are
        // filled before the screen is first shown.
        launchScreen = &launchView.GetGameObject().AddComponent<LaunchScreen>();
        launchScreen->stageLaunch = launch;
        launchScreen->buttonLaunch = &ButtonIn(launchView, "ButtonLaunch");
        launch->screen = &launchView;

        auto& finishView = View("FinishScreen");
        launch->finishLaunchScreen = &finishView;
        finish = &finishView.GetGameObject().AddComponent<FinishLaunchScreen>();
        finish->stagesManager = manager;
        finish->stageStorageScreen = storage;
        finish->stageLaunch = launch;
        finish->lightView =
            &scene->CreateObject<Engine::RectTransform>("Light", &finishView.GetTransform()).GetTransform();
        finish->rewardParent = &scene->CreateObject<Engine::RectTransform>("Reward", &finishView.GetTransform());
        // The reward's icon is the transform of the reward parent itself, so whatever moves or
        // scales the icon acts on that whole object.
        finish->rewardIcon = &finish->rewardParent->GetTransform();
        finish->rewardView = &TextIn(finishView, "RewardText");
        finish->rewardMultiplierView = &TextIn(finishView, "Multiplier");
        finish->buttonAd = &ButtonIn(finishView, "ButtonAd");
        finish->buttonMenu = &ButtonIn(finishView, "ButtonMenu");
        finish->buttonRestart = &ButtonIn(finishView, "ButtonRestart");

        // Gives each of the three places a spot in the world and a shelf on the canvas, paired by
        // index.
        for (int i = 0; i < 3; ++i) {
            StoragePlace place;
            place.parent = &Create("Spot" + std::to_string(i)).GetTransform();
            auto& shelf = scene->CreateObject<Engine::RectTransform>("Shelf" + std::to_string(i), ui);
            shelf.AddComponent<Engine::Button>();
            auto& view = shelf.AddComponent<ShelfView>();
            auto& buttons = scene->CreateObject<Engine::RectTransform>("ContextButtons", &shelf.GetTransform());
            view.contextButtonsParent = &buttons.GetTransform();
            // The close button sits on the object that holds Launch and Sell, so hiding that
            // object hides all three at once.
            view.buttonClose = &buttons.AddComponent<Engine::Button>();
            view.buttonLaunch = &scene->CreateObject<Engine::RectTransform>("Launch", &buttons.GetTransform())
                                     .AddComponent<Engine::Button>();
            view.buttonSell = &scene->CreateObject<Engine::RectTransform>("Sell", &buttons.GetTransform())
                                   .AddComponent<Engine::Button>();
            buttons.SetActive(false);
            place.shelfView = &view;
            // Copied into the storage; the copy stays valid because it holds pointers to objects
            // that the scene owns.
            storage->storagePlaces.push_back(place);
        }
        storage->stagesManager = manager;
        // The first frame: the stage machine enters the main menu and the storage loads its places.
        StepFrames(1);
    }
    // The scene sits in the base class and would outlive the library, the log and the other
    // members; resetting it here destroys its objects while those still exist.
    ~LaunchFixture() override { scene.reset(); }

    // A crafted Rocket, as the crafting steps leave it, handed to the stage machine.
    FireworkCraftingData& Crafted() {
        // Spawned as a root object that the scene owns, so the returned reference lasts until the
        // firework is destroyed, for example by Land.
        Engine::GameObject& tube = library.Find("Rocket")->Spawn(*scene, nullptr);
        auto* model = tube.GetComponent<FireworkCraftingData>();
        // Group 0, item 0 in the catalogue is the Rocket, and the same pair for caps is "Cap"; the
        // indices must match the template spawned above.
        model->SetTubeIndex(0, 0);
        model->SetCapIndex(0, 0);
        // Chooses FormCup for the first filling. The other choices, and those of the second
        // filling at step 2, stay at their defaults.
        model->allowedSteps[0].fillingData.indexExplosionForm = 0;
        manager->SetCraftingData(model);
        return *model;
    }

    // Null when no firework stands on the site, and also when the one there has no FakeFlight, as
    // with Plain.
    FakeFlight* Flight() const {
        return launch->fireworkForLaunch ? launch->fireworkForLaunch->GetGameObject().GetComponent<FakeFlight>()
                                         : nullptr;
    }
    // Launches the firework on the site and lets it land.
    void Fly() {
        // A failed ASSERT leaves this helper but not the test that called it, which then carries
        // on.
        ASSERT_NE(Flight(), nullptr);
        launchScreen->ButtonLaunch();
        // ButtonLaunch must have started the flight by now, or no callback is stored and nothing
        // follows the landing. The flight is looked up again, so the site must still hold the
        // firework.
        Flight()->Land();
        // Frames in which the destroyed firework can be removed and the stage can react to the
        // landing.
        StepFrames(2);
    }

    // Needs the whole line to equal "Play TapButton", unlike Logged, which accepts the text
    // anywhere in a line.
    int Taps() const {
        return static_cast<int>(std::count(log.Lines().begin(), log.Lines().end(), std::string("Play TapButton")));
    }
    // Counts lines, not occurrences: a line that holds the text twice counts once, and an empty
    // text matches every line.
    int Logged(const std::string& part) const {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // Looks at the object's own flag, not at its parents, so a button in a hidden view can still
    // count as active. A null component gives false.
    static bool Active(const Engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }

    // The first member, so it is already capturing when the constructor's body runs.
    Engine::ScopedLogCapture log;
    Engine::AssetLibrary library;
    const Engine::ObjectTemplate* form = nullptr;
    Tamber::Audio::AudioManager* audio = nullptr;
    Tamber::Currency::Currency* money = nullptr;
    Engine::Transform* ui = nullptr;
    StagesManager* manager = nullptr;
    StageLaunch* launch = nullptr;
    StageStorageScreen* storage = nullptr;
    LaunchScreen* launchScreen = nullptr;
    FinishLaunchScreen* finish = nullptr;

private:
    // Sets nothing but the model; lock, price and icon stay at their defaults.
    static ItemData Item(const std::string& key) {
        ItemData item;
        item.model = Engine::AssetRef(key);
        return item;
    }

    void AddTube(const std::string& key, std::vector<EnCraftStep> steps, bool flies) {
        // Everything is captured by value, because the function runs at each spawn, long after the
        // arguments of AddTube are gone.
        library.Add(key, [key, steps, flies](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
            auto& tube = s.CreateObject(key, p);
            auto& model = tube.AddComponent<FireworkCraftingData>();
            for (EnCraftStep kind : steps) {
                CraftingStep step;
                step.step = kind;
                model.allowedSteps.push_back(step);
            }
            // Plain takes the cap named in its own last step instead of one from the catalogue.
            // This expects the list of steps to be non-empty and to end with the cap step.
            if (!flies) {
                model.allowedSteps.back().capData.type = EnCapType::UNIQUE;
                model.allowedSteps.back().capData.cap = Item("OwnCap");
            }
            // Two separate children, so a test can see which of the two sets is switched on, the
            // one for viewing or the one for launch.
            model.objectsForView = {&s.CreateObject("View", &tube.GetTransform())};
            model.objectsForLaunch = {&s.CreateObject("Launch", &tube.GetTransform())};
            // Without this component, Flight() returns null for the tube.
            if (flies) tube.AddComponent<FakeFlight>();
            return tube;
        });
    }

    void AddCup(const std::string& key, std::function<void(CupData&)> fill) {
        library.Add(key, [key, fill](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
            auto& cup = s.CreateObject(key, p);
            // The filler runs on the new component at each spawn and sets one property, so the
            // rest of the cup keeps its defaults.
            fill(cup.AddComponent<CupData>());
            return cup;
        });
    }

    // Works for any component type with a cameraSettings field. Each stage gets a virtual camera
    // of its own, named after it: "StageLaunch" gets "StageLaunchCamera".
    template <class T>
    T& MakeStage(const std::string& name) {
        T& stage = Create(name).AddComponent<T>();
        stage.cameraSettings = &Create(name + "Camera").AddComponent<Engine::VirtualCamera>();
        return stage;
    }

    Tamber::UI::UIViewData& View(const std::string& name) {
        auto& go = scene->CreateObject<Engine::RectTransform>(name, ui);
        auto& view = go.AddComponent<Tamber::UI::UIViewData>();
        // Views start hidden, so a view found active in a test was opened by the code under test.
        go.SetActive(false);
        return view;
    }
    // Like TextIn, makes the object a child of the view, so it is shown and hidden together with
    // it.
    Engine::Button& ButtonIn(Tamber::UI::UIViewData& view, const std::string& name) {
        return scene->CreateObject<Engine::RectTransform>(name, &view.GetTransform()).AddComponent<Engine::Button>();
    }
    Engine::Text& TextIn(Tamber::UI::UIViewData& view, const std::string& name) {
        return scene->CreateObject<Engine::RectTransform>(name, &view.GetTransform()).AddComponent<Engine::Text>();
    }
};

}  // namespace LaunchTests
