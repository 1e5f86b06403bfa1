/*
 * Runs the stage machine in a scene with real cameras, stages and screens, in frames of 0.05 s.
 * Entering a stage raises its camera to priority 1 and lowers that of the stage left to 0; the new
 * screen comes to the front after UIDelay, a time taken from the camera blend. A crafting pass
 * walks the model's steps, finds a stage for each by its kind, and ends in the launch stage when
 * the steps run out. The manager enters the start stage by itself in the first frame, so tests
 * that command it step at least one frame beforehand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIDefaultAnimation.h"
#include "framework/ui/UIManager.h"
#include "game/menus/StageAreaScreen.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageLaunch.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StageSelectTube.h"
#include "game/stages/StageStartScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace Fireworks;
using Tamber::UI::UIManager;
using Tamber::UI::UIViewData;

// Writes its name into a shared log when reset.
class ResetProbe : public Engine::Component, public IResetData {
public:
    ResetProbe(std::vector<std::string>& sink, std::string tag) : log(sink), name(std::move(tag)) {}
    void ResetData() override { log.push_back(name); }

private:
    // A reference, so that all probes of a test write into one log and the order of their resets
    // can be read from it.
    std::vector<std::string>& log;
    std::string name;
};

// A workshop with one camera and one screen per stage, and a UI manager whose
// main screen is the start stage's screen.
class StagesTest : public TestSupport::SceneFixture {
protected:
    // At this step half a second is 10 frames and a whole second is 20.
    static constexpr float kStep = 0.05f;

    StagesTest() {
        auto& cameraObject = Create("Main Camera");
        cameraObject.AddComponent<Engine::Camera>().isMain = true;
        brain = &cameraObject.AddComponent<Engine::CameraBrain>();

        auto& canvas = scene->CreateObject<Engine::RectTransform>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::FadeGroup>();
        canvas.AddComponent<Tamber::UI::UIDefaultAnimation>();
        ui = &canvas.AddComponent<UIManager>();
        // With this off, the main screen comes to the front through the stage machine alone, so a
        // test can check that nothing is in front before the delay ends.
        ui->showMainScreenOnStart = false;
        // Needed before the first call of Make, which puts each screen under the canvas.
        canvasTransform = &canvas.GetTransform();

        auto& managerObject = Create("Stages");
        manager = &managerObject.AddComponent<StagesManager>();
        manager->cameraBrain = brain;
        manager->startScreenStage = &Make<StageStartScreen>("Start");
        manager->selectTube = &Make<StageSelectTube>("Tube");
        manager->launchStage = &Make<StageLaunch>("Launch");
        manager->storageScreenStage = &Make<StageStorageScreen>("Storage");
        manager->areaScreenStage = &Make<StageAreaScreen>("Area");
        filling = &Make<StageFilling>("Filling");
        secondFilling = &Make<StageFilling>("Filling2");
        mixing = &Make<StageMixing>("Mixing");
        cap = &Make<StageSelectCap>("Cap");
        // Two stages of the filling kind are listed, so a lookup by kind has to choose between
        // them. The start, tube, launch, storage and area stages have fields of their own and are
        // not in this list.
        manager->stages = {filling, mixing, secondFilling, cap};
        // Has to wait until Make has given the start stage its screen.
        ui->mainScreen = manager->startScreenStage->screen;
    }

    // Builds a stage with its own camera and screen. The camera starts at priority 0 and the
    // screen hidden, so a test can tell from either one that the stage has been entered.
    template <class T>
    T& Make(const std::string& name) {
        auto& go = Create(name);
        T& stage = go.AddComponent<T>();
        auto& camera = Create(name + " Camera").AddComponent<Engine::VirtualCamera>();
        camera.SetPriority(0);
        stage.cameraSettings = &camera;
        auto& view = scene->CreateObject<Engine::RectTransform>(name + " Screen", canvasTransform);
        view.AddComponent<Engine::Image>();
        view.SetActive(false);
        stage.screen = &view.AddComponent<UIViewData>();
        return stage;
    }

    // Even an empty table counts: with one set, UIDelay is the duration of the default blend, and
    // without one it is a second, whatever the default blend says.
    void UseCustomTable(Engine::CameraBlendDefinition defaultBlend) {
        brain->SetDefaultBlend(defaultBlend);
        brain->SetCustomBlends(Engine::CameraBlendTable{});
    }
    // The screen in front, or none.
    UIViewData* Front() const { return UIManager::CurrentScreen().Get(); }
    UIViewData* ScreenOf(const Stage& stage) const { return stage.screen.Get(); }
    // Reads 1 for the stage that has been entered and 0 for one that was left or not yet entered.
    int Priority(const Stage& stage) const { return stage.cameraSettings->Priority(); }

    // The pointers below do not own anything; the objects belong to the scene.
    Engine::CameraBrain* brain = nullptr;
    UIManager* ui = nullptr;
    Engine::Transform* canvasTransform = nullptr;
    StagesManager* manager = nullptr;
    StageFilling* filling = nullptr;
    StageFilling* secondFilling = nullptr;
    StageMixing* mixing = nullptr;
    StageSelectCap* cap = nullptr;
};

struct DelayCase {
    const char* what;
    bool customTable;
    Engine::CameraBlendDefinition blend;
    int framesUntilShown;  // at 0.05 s frames; the main menu is entered in frame 1
};

class UIDelayTest : public StagesTest, public testing::WithParamInterface<DelayCase> {};

// Steps to the frame before the expected one, finds no screen, then steps one more and finds it,
// so a screen that comes too early fails as well as one that comes too late.
TEST_P(UIDelayTest, ScreenAppearsAfterTheUIDelay) {
    const DelayCase& c = GetParam();
    if (c.customTable)
        UseCustomTable(c.blend);
    else
        brain->SetDefaultBlend(c.blend);
    EXPECT_FLOAT_EQ(manager->UIDelay(), c.customTable ? c.blend.Duration() : 1.0f);
    StepFrames(c.framesUntilShown - 1, kStep);
    EXPECT_EQ(Front(), nullptr);
    StepFrames(1, kStep);
    EXPECT_EQ(Front(), ScreenOf(*manager->startScreenStage));
    EXPECT_EQ(Priority(*manager->startScreenStage), 1);
    EXPECT_EQ(manager->GetCurrentStageName(), "StageStartScreen");
}

// Entering takes frame 1 and the delay the frames after it: 0.5 s gives 1 + 10 = 11 and one second
// gives 1 + 20 = 21. A cut has no delay, yet its screen still comes a frame after the entry, in
// frame 2.
INSTANTIATE_TEST_SUITE_P(
    Blends, UIDelayTest,
    testing::Values(DelayCase{"HalfSecondDefaultBlend", true, {Engine::EnCameraBlendStyle::EASE_IN_OUT, 0.5f}, 11},
                    DelayCase{"Cut", true, {Engine::EnCameraBlendStyle::CUT, 0.0f}, 2},
                    DelayCase{"NoTableMeansOneSecond", false, {Engine::EnCameraBlendStyle::EASE_IN_OUT, 0.5f}, 21}),
    [](const testing::TestParamInfo<DelayCase>& param) { return std::string(param.param.what); });

TEST_F(StagesTest, CraftingPassWalksTheModelsStepsThenLaunches) {
    // A cut keeps the delay at zero, so two frames per stage are enough for its screen to appear.
    UseCustomTable({Engine::EnCameraBlendStyle::CUT, 0.0f});
    StepFrames(1, kStep);
    auto& model = Create("Tube").AddComponent<FireworkCraftingData>();
    for (auto kind : {EnCraftStep::FILLING, EnCraftStep::MIXING, EnCraftStep::CAP}) {
        CraftingStep step;
        step.step = kind;
        model.allowedSteps.push_back(step);
    }
    // An index pair with two different numbers, read back from the launched firework, would reveal
    // a swap of group and item.
    model.SetTubeIndex(0, 1);
    manager->SetCraftingData(&model);
    // Starting at -1 lets the first StartNextCraftingStage arrive at step 0.
    EXPECT_EQ(manager->currentCraftingStep, -1);

    const std::vector<std::pair<Stage*, std::string>> expected = {
        {filling, "StageFilling"}, {mixing, "StageMixing"}, {cap, "StageSelectCap"}};
    for (const auto& [stage, name] : expected) {
        manager->StartNextCraftingStage();
        StepFrames(2, kStep);
        EXPECT_EQ(manager->currentStage.Get(), stage);
        EXPECT_EQ(manager->GetCurrentStageName(), name);
        EXPECT_EQ(Front(), ScreenOf(*stage));
    }
    // The fourth call raises the step to 3, equal to the number of steps, and so goes to the
    // launch.
    manager->StartNextCraftingStage();
    EXPECT_EQ(manager->currentCraftingStep, 3);
    EXPECT_EQ(manager->currentStage.Get(), manager->launchStage.Get());
    ASSERT_TRUE(manager->launchStage->Firework());
    EXPECT_EQ(manager->launchStage->Firework()->tubeIndex, (IndexPair{0, 1}));
    // Of the model's three steps one is a filling, hence one entry.
    EXPECT_EQ(manager->launchStage->Firework()->fillings.size(), 1u);
    EXPECT_FALSE(manager->launchStage->IsRepeat());
    for (Stage* stage : std::vector<Stage*>{filling, mixing, cap}) EXPECT_EQ(Priority(*stage), 0);
    EXPECT_EQ(Priority(*manager->launchStage), 1);
}

// The first call raises the step from -1 to 0, which already equals the step count of an empty
// model.
TEST_F(StagesTest, ModelWithoutStepsGoesStraightToTheLaunch) {
    StepFrames(1, kStep);
    auto& model = Create("Tube").AddComponent<FireworkCraftingData>();
    manager->SetCraftingData(&model);
    manager->StartNextCraftingStage();
    EXPECT_EQ(manager->currentCraftingStep, 0);
    EXPECT_EQ(manager->currentStage.Get(), manager->launchStage.Get());
}

TEST_F(StagesTest, RestartingTheCurrentStageLowersAndRaisesItsCameraAndShowsTransitionScreen) {
    UseCustomTable({Engine::EnCameraBlendStyle::EASE_IN_OUT, 0.5f});
    Stage& launch = *manager->launchStage;
    // Borrows the tube stage's screen, since any screen other than the launch stage's own will do
    // to tell the two apart.
    launch.transitionScreen = ScreenOf(*manager->selectTube);
    // One frame to enter the start stage, ten for the delay and one to spare, so no earlier screen
    // change is still pending.
    StepFrames(12, kStep);
    manager->StartLaunchStage(std::make_shared<SaveData>(), false);
    StepFrames(12, kStep);
    ASSERT_EQ(Front(), ScreenOf(launch));

    std::vector<int> priorities;
    launch.cameraSettings->SetPriority(1);
    // The launch stage is current already, so it is left and entered again. No frame passes before
    // the next check, so the transition screen has to come up within the call itself.
    manager->StartLaunchStage(std::make_shared<SaveData>(), true);
    EXPECT_EQ(Front(), ScreenOf(*manager->selectTube)) << "the transition screen shows while leaving";
    EXPECT_EQ(Priority(launch), 1);
    EXPECT_TRUE(manager->launchStage->IsRepeat());
    // Ten frames are the 0.5 s delay, counted from the restart.
    StepFrames(10, kStep);
    EXPECT_EQ(Front(), ScreenOf(launch)) << "and the stage's screen again after the delay";
}

// Each transition keeps its own delay, and a later one does not cancel an earlier one. The tube
// stage is entered at 0 s and storage at 0.2 s, so their screens come up at 0.5 s and 0.7 s, after
// 10 and 14 frames.
TEST_F(StagesTest, TwoTransitionsWithinTheDelayShowBothScreensInTurn) {
    UseCustomTable({Engine::EnCameraBlendStyle::EASE_IN_OUT, 0.5f});
    StepFrames(12, kStep);
    manager->StartSelectTubeStage();
    StepFrames(4, kStep);  // 0.2 s later
    manager->StartStorageScreenStage();
    StepFrames(6, kStep);  // the first interval ends
    // The tube screen still comes to the front although storage has been the current stage for 0.3
    // s.
    EXPECT_EQ(Front(), ScreenOf(*manager->selectTube));
    StepFrames(4, kStep);  // and the second
    EXPECT_EQ(Front(), ScreenOf(*manager->storageScreenStage));
    EXPECT_EQ(manager->GetCurrentStageName(), "StageStorageScreen");
    EXPECT_EQ(Priority(*manager->selectTube), 0);
}

TEST_F(StagesTest, StartScreenStageResetsInOrderAndGetStageTakesTheFirstOfAKind) {
    std::vector<std::string> log;
    auto& probes = Create("Probes");
    // Adds a named probe to a stage's reset list, so that resetting the stage leaves its name in
    // the log.
    auto probe = [&](Stage& stage, const char* name) {
        stage.componentsForReset.emplace_back(&probes.AddComponent<ResetProbe>(log, name));
    };
    probe(*manager->startScreenStage, "start");
    probe(*manager->selectTube, "tube");
    probe(*manager->launchStage, "launch");
    probe(*filling, "filling");
    probe(*mixing, "mixing");
    probe(*secondFilling, "filling2");
    probe(*cap, "cap");
    probe(*manager->storageScreenStage, "storage");
    probe(*manager->areaScreenStage, "area");
    StepFrames(1, kStep);
    // Leaves the start stage, so that the return to it below is a real change of stage.
    manager->StartAreaScreenStage();
    // Drops whatever was logged on the way here; the log then holds the resets of the next call
    // alone.
    log.clear();
    manager->StartScreenStage();
    // The start, tube and launch stages come first, then the listed stages in list order. Storage
    // and area are not reset, though area is the stage being left.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "tube", "launch", "filling", "mixing", "filling2", "cap"}));

    // The first filling stage in the list wins over the second, and a kind without a stage gives
    // null.
    EXPECT_EQ(manager->GetStage(EnCraftStep::FILLING), filling);
    EXPECT_EQ(manager->GetStage(EnCraftStep::CAP), cap);
    EXPECT_EQ(manager->GetStage(EnCraftStep::STICKER), nullptr);
}

// The step goes from -1 to 0, finds no stage for STICKER and carries on to 1, so a single call
// reaches the mixing stage.
TEST_F(StagesTest, StepWithoutItsStageIsSkipped) {
    StepFrames(1, kStep);
    auto& model = Create("Tube").AddComponent<FireworkCraftingData>();
    for (auto kind : {EnCraftStep::STICKER, EnCraftStep::MIXING}) {
        CraftingStep step;
        step.step = kind;
        model.allowedSteps.push_back(step);
    }
    manager->SetCraftingData(&model);
    manager->StartNextCraftingStage();
    EXPECT_EQ(manager->currentCraftingStep, 1);
    EXPECT_EQ(manager->currentStage.Get(), mixing);
}

}  // namespace
