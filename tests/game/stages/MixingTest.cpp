/*
 * Checks the mixing step from the raw drag up to the change of stage. Pointer events are fed to a
 * swipe panel to pin down its length, time and axis limits; separately, a small stage machine of
 * filling, mixing and cap is run with a hand-built spoon animator whose stir ends the mixing. The
 * last fixture puts a screen with tutorial hands on top of that machine and fires the panel's
 * callbacks directly. The filling stage has to be entered first, since it makes the container that
 * mixing works on.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/Platform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/AnimationFinish.h"
#include "game/stages/MixingScreen.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StageSelectCap.h"
#include "game/stages/StagesManager.h"
#include "game/stages/SwipePanel.h"
#include "game/stages/TutorialHand.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::StageMixing;
using Fireworks::SwipePanel;

// ---- The swipe panel ---------------------------------------------------------

class SwipePanelTest : public TestSupport::SceneFixture {
protected:
    SwipePanelTest() {
        // Unequal sides make the same fraction a different number of pixels per axis: 0.1 is 108
        // across and 192 up.
        scene->GetPlatform().SetScreenSize(1080, 1920);
        panel = &scene->CreateObject<Engine::RectTransform>("Panel").AddComponent<SwipePanel>();
        panel->onSwipeHorizontal.Add([this](int direction) { swipes.push_back(direction > 0 ? "right" : "left"); });
        panel->onSwipeVertical.Add([this](int direction) { swipes.push_back(direction > 0 ? "up" : "down"); });
    }
    // A drag from `from` by `travel` (fractions of the screen), ended `frames` frames of `dt` later.
    void Swipe(glm::vec2 from, glm::vec2 travel, int frames, float dt) {
        Engine::PointerEventData data;
        data.pressPosition = from * glm::vec2(1080, 1920);
        // The event system begins a drag a few pixels on; the swipe still counts from the press.
        data.position = data.pressPosition + glm::vec2(12, 0);
        panel->OnBeginDrag(data);
        // These frames are the whole duration of the swipe, because the clock does not move
        // between the other calls: 12 frames of 1/60 s make 0.2 s.
        StepFrames(frames, dt);
        data.position = (from + travel) * glm::vec2(1080, 1920);
        panel->OnDrag(data);
        panel->OnEndDrag(data);
    }
    SwipePanel* panel = nullptr;
    std::vector<std::string> swipes;
};

TEST_F(SwipePanelTest, ASwipeIsLongEnoughOnOneAxisQuickEnoughAndGoesAlongTheLongerAxis) {
    struct Case {
        const char* what;
        glm::vec2 from, travel;
        int frames;
        float dt;
        std::optional<std::string> swipe;
    };
    // The time limit in force here lies between 0.2 s, which passes, and 31 * 0.01 = 0.31 s, which
    // does not. The case of 0.1 also pins down where travel is measured from: it is 108 pixels
    // from the press, but 96 from where the drag began. Starting at zero avoids the rounding of
    // adding and subtracting 0.5.
    const Case cases[] = {
        {"fast and short to the right", {0.5f, 0.5f}, {0.12f, 0.02f}, 12, 1.0f / 60.0f, "right"},
        {"to the left", {0.5f, 0.5f}, {-0.2f, 0.05f}, 6, 1.0f / 60.0f, "left"},
        {"down, a hair too slow", {0.5f, 0.5f}, {0.0f, -0.15f}, 31, 0.01f, std::nullopt},
        {"too short both ways", {0.5f, 0.5f}, {0.05f, 0.05f}, 6, 1.0f / 60.0f, std::nullopt},
        {"exactly the least travel", {0.0f, 0.0f}, {0.1f, 0.0f}, 6, 1.0f / 60.0f, "right"},
        {"equal travel is vertical", {0.0f, 0.0f}, {0.2f, 0.2f}, 6, 1.0f / 60.0f, "up"},
    };
    for (const Case& c : cases) {
        swipes.clear();
        Swipe(c.from, c.travel, c.frames, c.dt);
        // Comparing the whole list also catches a swipe reported twice or on both axes.
        if (c.swipe)
            EXPECT_EQ(swipes, std::vector<std::string>{*c.swipe}) << c.what;
        else
            EXPECT_TRUE(swipes.empty()) << c.what;
    }
}

TEST_F(SwipePanelTest, ExactlyTheLongestTimeStillCounts) {
    // Steps of 0.25 s add up without rounding, so two frames hit the limit of 0.5 s exactly and
    // count; three make 0.75 s and do not.
    panel->maxSwipeTime = 0.5f;
    Swipe({0.5f, 0.5f}, {0.0f, -0.3f}, 2, 0.25f);
    EXPECT_EQ(swipes, std::vector<std::string>{"down"});
    swipes.clear();
    Swipe({0.5f, 0.5f}, {0.0f, -0.3f}, 3, 0.25f);
    EXPECT_TRUE(swipes.empty());
}

// ---- The stage and its screen ------------------------------------------------

// Lowered, then one stir either way; the stir's exit ends the mixing.
std::shared_ptr<Engine::AnimatorController> OneStirSpoon() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    // The transitions below spell the triggers out, so they respond to the stage just as long as
    // its keys read lower, stirToRight and stirToLeft.
    for (std::string_view key : {StageMixing::KEY_LOWER, StageMixing::KEY_STIR_TO_RIGHT, StageMixing::KEY_STIR_TO_LEFT})
        controller->AddTrigger(std::string(key));
    const int up = controller->AddState({"Up"});
    const int down = controller->AddState({"Down"});
    const int right = controller->AddState({"StirRight"});
    const int left = controller->AddState({"StirLeft"});
    const int done = controller->AddState({"Done"});
    controller->AddTransition({up, down, {Engine::AnimatorCondition::Trigger("lower")}});
    // Stirs lead away from Down alone. A stir set while the spoon is up has no transition to take,
    // and would fire on reaching Down if it were still set by then.
    controller->AddTransition({down, right, {Engine::AnimatorCondition::Trigger("stirToRight")}});
    controller->AddTransition({down, left, {Engine::AnimatorCondition::Trigger("stirToLeft")}});
    // No condition here: a stir runs out by itself, and the tests step a little over one second to
    // get past it.
    controller->AddTransition({right, done, {}, 1.0f});
    controller->AddTransition({left, done, {}, 1.0f});
    // Both stirs carry the finish notification and lowering does not, so the mixing cannot end
    // before a stir.
    controller->AddBehaviour<Fireworks::AnimationFinish>(right);
    controller->AddBehaviour<Fireworks::AnimationFinish>(left);
    return controller;
}

class StageMixingTest : public TestSupport::SceneFixture {
protected:
    StageMixingTest() {
        auto& stagesObject = Create("Stages");
        stagesObject.SetActive(false);
        stages = &stagesObject.AddComponent<Fireworks::StagesManager>();
        filling = &MakeStage<Fireworks::StageFilling>("StageFilling");
        mixing = &MakeStage<StageMixing>("StageMixing");
        cap = &MakeStage<Fireworks::StageSelectCap>("StageSelectCap");
        stages->stages = {filling, mixing, cap};

        auto& tubeObject = Create("Tube");
        tubeObject.GetTransform().SetPosition({3, 0, 0});
        model = &tubeObject.AddComponent<Fireworks::FireworkCraftingData>();
        // Step 0 keeps its default kind and stands for the filling; its index is also where
        // EnterMixing starts.
        model->allowedSteps.resize(3);
        model->allowedSteps[1].step = Fireworks::EnCraftStep::MIXING;
        model->allowedSteps[2].step = Fireworks::EnCraftStep::CAP;
        auto& charge = Create("Charge", &tubeObject.GetTransform());
        // Relative to the tube at (3, 0, 0) this is (3, 2, 0) in the world, where the container
        // must end its flight.
        charge.GetTransform().SetLocalPosition({0, 2, 0});
        model->allowedSteps[1].mixingData.powderChargePosition = &charge.GetTransform();
        auto& tubes = Create("TubeStrip").AddComponent<Fireworks::ItemDragManager>();
        tubes.CurrentItem = &tubeObject.GetTransform();
        stages->SetCraftingData(model);

        filling->powderChargeContainerPrefab =
            &library.Add("Container", [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                return s.CreateObject("Container", parent);
            });
        filling->fillingCraftPosition = &Create("Spot").GetTransform();
        filling->fillingCraftPosition->SetPosition({0, 1, 0});
        // With no spawn animation the container is at the spot (0, 1, 0) from the start, which the
        // later position checks rely on.
        filling->containerSpawnAnimationTime = 0.0f;

        auto& spoonObject = Create("Spoon");
        // Starts hidden so that a test can tell that entering the stage shows it.
        spoonObject.SetActive(false);
        spoon = &spoonObject.AddComponent<Engine::Animator>();
        spoon->SetController(OneStirSpoon());
        finishCamera = &Create("FinishCamera").AddComponent<Engine::VirtualCamera>();
        // From 0, a rise to 1 shows that this camera has been given the view.
        finishCamera->SetPriority(0);

        mixing->stagesManager = stages;
        mixing->stageFilling = filling;
        mixing->finishCamera = finishCamera;
        mixing->tubeDragManager = &tubes;
        mixing->spoon = spoon;
    }

    template <class T>
    T& MakeStage(const std::string& name) {
        T& stage = Create(name).AddComponent<T>();
        auto& camera = Create(name + "Camera").AddComponent<Engine::VirtualCamera>();
        camera.SetPriority(0);
        stage.cameraSettings = &camera;
        return stage;
    }
    // The stage machine enters the model's mixing step, with the container the filling left.
    void EnterMixing() {
        // The filling is enabled directly to make its container; the manager then goes from step 0
        // to 1 and enters mixing. A failed ASSERT returns from this helper and not from the
        // calling test.
        stages->currentCraftingStep = 0;
        filling->EnableStage(0.0f);
        stages->StartNextCraftingStage();
        ASSERT_EQ(stages->currentStage.Get(), mixing);
        StepFrames(1);
    }
    Engine::Transform& Container() { return *filling->CurrentPowderChargeContainer(); }
    std::string SpoonState() const { return std::string(spoon->GetCurrentStateInfo().name); }

    Fireworks::StagesManager* stages = nullptr;
    Fireworks::StageFilling* filling = nullptr;
    StageMixing* mixing = nullptr;
    Fireworks::StageSelectCap* cap = nullptr;
    Engine::AssetLibrary library;
    Fireworks::FireworkCraftingData* model = nullptr;
    Engine::Animator* spoon = nullptr;
    Engine::VirtualCamera* finishCamera = nullptr;
};

TEST_F(StageMixingTest, StirsBeforeTheSpoonIsDownAreDroppedAndEachEntryStartsClean) {
    EnterMixing();
    EXPECT_TRUE(spoon->GetGameObject().ActiveSelf()) << "the spoon shows on entry";
    mixing->StirGunpowderToRight();
    mixing->LowerTheSpoon();
    // Three frames leave room for a leftover stir to be taken, so still being in Down means it was
    // cleared.
    StepFrames(3);
    EXPECT_EQ(SpoonState(), "Down") << "the early stir was dropped when the spoon went down";
    mixing->StirGunpowderToLeft();
    StepFrames(2);
    EXPECT_EQ(SpoonState(), "StirLeft") << "a stir answers at once";
}

TEST_F(StageMixingTest, WithoutPutInRocketTheNextStageStartsInTheSameCallAndTheContainerStays) {
    model->allowedSteps[1].mixingData.putInRocket = false;
    EnterMixing();
    int stepAtFinish = -1;
    // Added after entry, so behind the stage's own listener: reading 2 here means that the stage
    // had already moved on when this one ran.
    spoon->GetBehaviour<Fireworks::AnimationFinish>()->onFinish.Add(
        [this, &stepAtFinish] { stepAtFinish = stages->currentCraftingStep; });
    mixing->LowerTheSpoon();
    StepFrames(2);
    mixing->StirGunpowderToRight();
    StepSeconds(1.1f);
    EXPECT_EQ(stepAtFinish, 2) << "the cap step was entered inside the end notification";
    EXPECT_EQ(stages->currentStage.Get(), cap);
    EXPECT_FALSE(spoon->GetGameObject().ActiveSelf());
    EXPECT_EQ(Container().Position(), glm::vec3(0, 1, 0));
    EXPECT_EQ(Container().Parent(), nullptr);
    EXPECT_EQ(finishCamera->Priority(), 0);
}

TEST_F(StageMixingTest, WithPutInRocketTheContainerFliesIntoTheTubeBeforeTheNextStage) {
    // putInRocket is left at its default here, which has to be true for this flight to happen.
    EnterMixing();
    mixing->LowerTheSpoon();
    StepFrames(2);
    mixing->StirGunpowderToLeft();
    StepSeconds(1.05f);
    EXPECT_EQ(stages->currentStage.Get(), mixing) << "waits for the flight";
    EXPECT_EQ(finishCamera->Priority(), 1);
    EXPECT_EQ(mixing->cameraSettings->Priority(), 0);
    EXPECT_FALSE(spoon->GetGameObject().ActiveSelf());
    // Half a second later the container is between its two ends; the next 0.6 s brings it in.
    StepSeconds(0.5f);
    EXPECT_EQ(stages->currentStage.Get(), mixing);
    EXPECT_NE(Container().Position(), glm::vec3(0, 1, 0)) << "on its way";
    StepSeconds(0.6f);
    EXPECT_EQ(stages->currentStage.Get(), cap);
    EXPECT_EQ(finishCamera->Priority(), 0);
    EXPECT_EQ(Container().Parent(), &model->GetTransform()) << "it travels with the rocket from now on";
    EXPECT_EQ(Container().Position(), glm::vec3(3, 2, 0));

    // Entering again (a second filling) hooks the end once more, and only once.
    stages->currentCraftingStep = 0;
    mixing->EnableStage(0.0f);
    // Entered twice without leaving: two listeners would answer one stir twice and move the stage
    // machine on by two steps.
    mixing->EnableStage(0.0f);
    EXPECT_EQ(spoon->GetBehaviour<Fireworks::AnimationFinish>()->onFinish.Count(), 1u);
}

// The screen: swipes through the panel's callbacks, and the two hands.
class MixingScreenTest : public StageMixingTest {
protected:
    MixingScreenTest() {
        // Learnt hands are saved by key, so what an earlier test left behind would hide them here.
        Tamber::Save::SaveManager::DeleteKey("HandDown");
        Tamber::Save::SaveManager::DeleteKey("HandSide");
        auto& screenObject = scene->CreateObject<Engine::RectTransform>("MixingScreen");
        // Kept inactive until the screen has its references and the mixing stage is running, so
        // that it first shows with both in place.
        screenObject.SetActive(false);
        panel = &screenObject.AddComponent<SwipePanel>();
        vertical = &Hand("HandDown", screenObject.GetTransform());
        horizontal = &Hand("HandSide", screenObject.GetTransform());
        horizontal->GetGameObject().SetActive(false);
        auto& screen = screenObject.AddComponent<Fireworks::MixingScreen>();
        screen.stageMixing = mixing;
        screen.swipePanel = panel;
        screen.tutorialHandVertical = vertical;
        screen.tutorialHandHorizontal = horizontal;
        EnterMixing();
        screenObject.SetActive(true);
        StepFrames(1);
    }
    Fireworks::TutorialHand& Hand(const std::string& key, Engine::Transform& parent) {
        auto& hand = scene->CreateObject<Engine::RectTransform>(key, &parent).AddComponent<Fireworks::TutorialHand>();
        hand.saveKey = key;
        return hand;
    }
    bool Shown(const Fireworks::TutorialHand* hand) const { return hand->GetGameObject().ActiveSelf(); }
    // Goes past the drag handling, so no length or time limit applies; -1 is the downward
    // direction.
    void Down() { panel->onSwipeVertical.Invoke(-1); }

    SwipePanel* panel = nullptr;
    Fireworks::TutorialHand* vertical = nullptr;
    Fireworks::TutorialHand* horizontal = nullptr;
};

TEST_F(MixingScreenTest, UpwardSwipesDoNothingAndTheFirstDownwardOneSwapsTheHands) {
    panel->onSwipeVertical.Invoke(1);
    StepFrames(2);
    EXPECT_EQ(SpoonState(), "Up");
    EXPECT_TRUE(Shown(vertical));
    EXPECT_FALSE(vertical->IsComplete());

    Down();
    StepFrames(2);
    EXPECT_EQ(SpoonState(), "Down");
    EXPECT_FALSE(Shown(vertical));
    EXPECT_TRUE(vertical->IsComplete());
    EXPECT_TRUE(Shown(horizontal)) << "the stir is shown once the spoon is down";

    panel->onSwipeHorizontal.Invoke(1);
    StepFrames(2);
    EXPECT_EQ(SpoonState(), "StirRight");
    EXPECT_TRUE(horizontal->IsComplete());
    EXPECT_FALSE(Shown(horizontal));
    Down();
    EXPECT_FALSE(Shown(horizontal)) << "a learnt hand never comes back";
}

TEST_F(MixingScreenTest, AStirBeforeTheSpoonIsDownTeachesTheStirHandForGood) {
    panel->onSwipeHorizontal.Invoke(-1);
    // Checked before any frame is stepped: the swipe itself completes the hand, whatever the spoon
    // does with it.
    EXPECT_TRUE(horizontal->IsComplete());
    Down();
    StepFrames(2);
    EXPECT_FALSE(Shown(horizontal));
    EXPECT_EQ(SpoonState(), "Down") << "and the early stir itself was dropped";
}

}  // namespace
