/*
 * Sets up a small scene in which the tube and cap selection screens can be driven by a simulated
 * pointer. The constructor fills the shared catalogue and wires the stages; a test then calls
 * ShowTubeScreen, or MakeCapScreen followed by ShowCapScreen, before it drops items with
 * DropIntoZone. Both screens use the same strip manager and the same two buttons, so a test builds
 * one of them, not both. The rocket model has its filling step at index 0 and its cap step at
 * index 1, and MakeCapScreen relies on that order.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/save/SaveManager.h"
#include "game/data/CraftingStep.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/stages/SelectCapScreen.h"
#include "game/stages/SelectTubeScreen.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StageStartScreen.h"
#include "game/stages/TutorialHand.h"
#include "tests/game/picking/PickingFixture.h"

namespace SelectionTests {

using namespace PickingTests;

// The constructor deletes this key and ShowTubeScreen hands it to the tutorial hand, so a tutorial
// completed in one test does not start out completed in the next.
constexpr const char* kTutorialKey = "SelectionTutorial";

// The picking workshop with a catalogue of rocket tubes (groups of 2 and 1)
// and caps (groups of 1 and 2), the stage machine's menu, filling and cap
// stages, and the two screens' buttons above the strip. The fixture's strip
// manager serves whichever screen a test builds; the other screen's manager,
// when needed, is a bare one whose CurrentItem the test places.
class SelectionFixture : public PickingFixture {
protected:
    SelectionFixture() {
        Tamber::Save::SaveManager::DeleteKey(kTutorialKey);
        // 480 samples at 48000 a second make a clip of 10 ms. Tests count its plays by the same
        // name.
        audio->tapButton = Engine::AudioClip::Create("TapButton", std::vector<float>(480, 0.1f), 1, 48000);
        AddRocketModel();

        // The catalogue is reached through Instance() and outlives a test, so both lists are
        // assigned whole here and leave nothing of an earlier test behind.
        auto& catalogue = Fireworks::ItemsDataBase::Instance();
        // The group sizes mirror each other: strip item 1 is {0, 1} among the tubes but {1, 0}
        // among the caps.
        catalogue.tubes = {{"Small", nullptr, {Rocket(), Rocket()}}, {"Big", nullptr, {Rocket()}}};
        catalogue.caps = {{"Round", nullptr, {Cap()}}, {"Sharp", nullptr, {Cap(), Cap()}}};

        startStage = &MakeStage<Fireworks::StageStartScreen>("StageStart");
        filling = &MakeStage<Fireworks::StageFilling>("StageFilling");
        capStage = &MakeStage<Fireworks::StageSelectCap>("StageSelectCap");
        stages->startScreenStage = startStage;
        stages->selectTube = tubeStage;
        stages->stages = {filling, capStage};

        continueButton = &ButtonAt("Continue", {800, 1000, 200, 100});
        menuButton = &ButtonAt("Menu", {50, 1000, 200, 100});
    }

    // Builds the tube screen on the strip manager and shows it.
    Fireworks::SelectTubeScreen& ShowTubeScreen() {
        auto& go = Create("TubeScreen");
        // Kept inactive while its references are filled in; the activation below is what shows the
        // screen, with all of them in place.
        go.SetActive(false);
        auto& handObject = scene->CreateObject<Engine::RectTransform>("Hand", &root);
        hand = &handObject.AddComponent<Fireworks::TutorialHand>();
        hand->saveKey = kTutorialKey;
        auto& screen = go.AddComponent<Fireworks::SelectTubeScreen>();
        screen.stagesManager = stages;
        screen.dragManager = manager;
        screen.buttonContinue = continueButton;
        screen.buttonMenu = menuButton;
        screen.tutorialHand = hand;
        // Resetting the tube stage thereby resets the strip manager, which is how going back to
        // the menu removes the placed tube.
        tubeStage->componentsForReset = {manager};
        go.SetActive(true);
        // Comes after activation because the screen fills the strip when it is shown; before that
        // there are no cells to place.
        LayOutCells();
        return screen;
    }

    // Builds the cap screen on the strip manager, with a placed rocket as the
    // tube being crafted, at the model's cap step; not yet shown.
    Fireworks::SelectCapScreen& MakeCapScreen(Fireworks::EnCapType type) {
        tubeManager = &Create("TubeManager").AddComponent<Fireworks::ItemDragManager>();
        Engine::GameObject& rocket = library.Find("Rocket")->Spawn(*scene, nullptr);
        rocket.GetTransform().SetPosition({1, 0, 1});
        tubeManager->CurrentItem = &rocket.GetTransform();
        tubeManager->IndexCurrentItem = 0;
        // The model is a component of the spawned rocket and dies with it, so don't read it after
        // a test has destroyed the tube.
        model = rocket.GetComponent<Fireworks::FireworkCraftingData>();
        model->allowedSteps[1].capData.type = type;
        model->allowedSteps[1].capData.cap = Cap();
        // {7, 7} lies outside the catalogue's two groups, so finding it on the strip proves that
        // the cap came from the step and was not renumbered.
        model->allowedSteps[1].capData.cap.RealIndex = {7, 7};
        stages->SetCraftingData(model);
        // Index 1 is the cap step; moving on from it gives 2, past the model's two steps.
        stages->currentCraftingStep = 1;
        stages->currentStage = capStage;
        // The cap stage resets the strip and the tube stage resets the placed tube, so the two can
        // be cleared separately.
        capStage->componentsForReset = {manager};
        tubeStage->componentsForReset = {tubeManager};

        capScreenObject = &Create("CapScreen");
        capScreenObject->SetActive(false);
        auto& screen = capScreenObject->AddComponent<Fireworks::SelectCapScreen>();
        screen.stagesManager = stages;
        screen.dragManager = manager;
        screen.tubeDragManager = tubeManager;
        screen.buttonContinue = continueButton;
        screen.buttonMenu = menuButton;
        capStage->tubeDragManager = tubeManager;
        return screen;
    }

    // What the stage does when it shows its screen again.
    void ShowCapScreen() {
        // Switching off first makes each call a fresh showing, even when the screen is already up.
        capScreenObject->SetActive(false);
        capScreenObject->SetActive(true);
        LayOutCells();
    }

    // Puts the cells at fixed places 240 apart, so cells 0, 1 and 2 sit at x = 20, 260 and 500. An
    // item without a view is skipped.
    void LayOutCells() {
        for (int i = 0; i < static_cast<int>(manager->ItemCount()); ++i)
            if (Fireworks::ItemUIView* view = manager->GetView(i))
                static_cast<Engine::RectTransform&>(view->GetTransform())
                    .SetAnchoredPosition({static_cast<float>(i) * 240.0f + 20.0f, 50.0f});
        // One frame lets the new positions take effect before a test aims a pointer at them.
        StepFrames(1);
    }

    // Drags a cell into the zone and waits for its glide to end.
    void DropIntoZone(int cell) {
        // The cell is pulled upwards out of the strip first, then held over the workshop, and only
        // then taken to the zone. Tests that must look at the tube in mid-drag spell out the same
        // moves themselves.
        TestSupport::PointerDriver pointer(*scene);
        pointer.Down(CellPoint(cell)).MoveTo(CellPoint(cell) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3);
        pointer.MoveTo(kDropZone, 2).Up();
        StepSeconds(0.5f);
    }

    bool ContinueShown() const { return continueButton->GetGameObject().ActiveSelf(); }
    static bool InViewMode(const Engine::Transform& tube) { return Part(tube, "View")->ActiveSelf(); }
    static bool InCraftMode(const Engine::Transform& tube) { return Part(tube, "Craft")->ActiveSelf(); }

    // Returned by value, so each catalogue entry has a RealIndex of its own to be written.
    Fireworks::ItemData Rocket() { return Item("Rocket", Fireworks::EnTypeLock::FREE); }
    Fireworks::ItemData Cap() { return Item("Cap", Fireworks::EnTypeLock::FREE); }

    Fireworks::StageStartScreen* startStage = nullptr;
    Fireworks::StageFilling* filling = nullptr;
    Fireworks::StageSelectCap* capStage = nullptr;
    Engine::Button* continueButton = nullptr;
    Engine::Button* menuButton = nullptr;
    // Null until ShowTubeScreen runs.
    Fireworks::TutorialHand* hand = nullptr;
    // This and the two pointers below stay null until MakeCapScreen runs.
    Fireworks::ItemDragManager* tubeManager = nullptr;
    Fireworks::FireworkCraftingData* model = nullptr;
    Engine::GameObject* capScreenObject = nullptr;

private:
    // Gives the stage its own camera at priority 0, so that the rise to 1 on entry can be seen. No
    // screen is assigned to the stage.
    template <class T>
    T& MakeStage(const std::string& name) {
        T& stage = Create(name).AddComponent<T>();
        auto& stageCamera = Create(name + " Camera").AddComponent<Engine::VirtualCamera>();
        stageCamera.SetPriority(0);
        stage.cameraSettings = &stageCamera;
        return stage;
    }

    Engine::Button& ButtonAt(const std::string& name, Engine::Rect area) {
        return Panel(name, area).GetGameObject().AddComponent<Engine::Button>();
    }

    // Searches direct children only. A missing part records a failure but yields the tube itself,
    // so callers can dereference the result without a null check.
    static Engine::GameObject* Part(const Engine::Transform& tube, const std::string& name) {
        for (std::size_t i = 0; i < tube.ChildCount(); ++i)
            if (tube.GetChild(i).GetGameObject().Name() == name) return &tube.GetChild(i).GetGameObject();
        ADD_FAILURE() << "no " << name << " part";
        return &tube.GetGameObject();
    }

    // A tube whose firework model fills and then caps, with one object shown
    // only while crafting and one only in view mode.
    void AddRocketModel() {
        library.Add("Rocket", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& rocket = s.CreateObject("Rocket", parent);
            auto& grip = s.CreateObject("Grip", &rocket.GetTransform());
            grip.GetTransform().SetLocalPosition(kGripLocal);
            auto& craft = s.CreateObject("CraftAnchor", &rocket.GetTransform());
            craft.GetTransform().SetLocalPosition(kCraftLocal);
            auto& movable = rocket.AddComponent<Fireworks::MovableItem>();
            movable.grippingPosition = &grip.GetTransform();
            movable.craftingPosition = &craft.GetTransform();
            auto& data = rocket.AddComponent<Fireworks::FireworkCraftingData>();
            data.allowedSteps.resize(2);
            data.allowedSteps[0].step = Fireworks::EnCraftStep::FILLING;
            data.allowedSteps[1].step = Fireworks::EnCraftStep::CAP;
            // The object names matter: InCraftMode and InViewMode look these children up as
            // "Craft" and "View".
            data.objectsForCraft = {&s.CreateObject("Craft", &rocket.GetTransform())};
            data.objectsForView = {&s.CreateObject("View", &rocket.GetTransform())};
            // Must follow the two lists above, since it hides what they hold; a new rocket is then
            // in neither mode.
            data.HideAllElements();
            return rocket;
        });
    }
};

}  // namespace SelectionTests
