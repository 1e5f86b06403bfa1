/*
 * Takes the launch stage from a stored record through the flight to the finish screen, and from
 * there to the menu or a restart. The manager turns a record into a rocket on the site after some
 * stepped time, the launch button fires it, and the test lands the fake flight by hand. Calls and
 * their results are frames apart, so the tests step the scene in between.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/UIManager.h"
#include "game/data/SaveData.h"
#include "tests/game/stages/LaunchFixture.h"

namespace LaunchTests {
namespace {

using Tamber::UI::UIManager;

class LaunchTest : public LaunchFixture {
protected:
    void Enter(std::shared_ptr<SaveData> record, bool repeat) {
        manager->StartLaunchStage(std::move(record), repeat);
        // The rocket is not on the site when the call returns; 1.5 s gives it time to arrive, so
        // fireworkForLaunch can be checked straight after Enter.
        StepSeconds(1.5f);
    }
    static std::shared_ptr<SaveData> Record(IndexPair tube, std::vector<std::string> fillings, IndexPair cap) {
        return std::make_shared<SaveData>(tube, std::move(fillings), cap);
    }
    static const Engine::GameObject* Child(const Engine::Transform& t, const std::string& name) {
        const Engine::Transform* found = t.Find(name);
        return found ? &found->GetGameObject() : nullptr;
    }
};

TEST_F(LaunchTest, ARecordIsRebuiltOnTheSiteWithItsFillingsAndCapInLaunchMode) {
    // Each string holds form, number, colour and trail in that order, as an index at the end of
    // each part: in the second one -1, 0, 7 and 0.
    Enter(Record({0, 0}, {"EF0|EN0|EC0|TC0", "XY-1|AB0|CD7|EF0"}, {0, 0}), false);
    ASSERT_TRUE(launch->fireworkForLaunch);
    FireworkCraftingData& rocket = *launch->fireworkForLaunch;
    EXPECT_EQ(rocket.GetTransform().Position(), kLaunchAt);
    EXPECT_TRUE(Child(rocket.GetTransform(), "Launch")->ActiveSelf());
    EXPECT_FALSE(Child(rocket.GetTransform(), "View")->ActiveSelf());
    EXPECT_EQ(launch->cameraSettings->lookAt.Get(), &rocket.GetTransform());
    const Engine::GameObject* cap = Child(rocket.GetTransform(), "Cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->GetTransform().LocalPosition(), glm::vec3(0.0f));

    // Steps 0 and 2 are the fillings; the labels are not read.
    const FillingData& first = rocket.allowedSteps[0].fillingData;
    EXPECT_EQ(first.explosionForm, form);
    EXPECT_EQ(first.explosionNumber, 4);
    EXPECT_EQ(first.explosionColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(first.trailColor, glm::vec4(0, 1, 0, 1));
    const FillingData& second = rocket.allowedSteps[2].fillingData;
    EXPECT_EQ(second.indexExplosionForm, -1);
    EXPECT_EQ(second.indexExplosionColor, 7);
    EXPECT_EQ(second.explosionForm, nullptr) << "a choice not made stays unset";
    EXPECT_EQ(second.explosionNumber, 4);
    EXPECT_EQ(second.explosionColor, glm::vec4(1.0f)) << "an index outside its list keeps the value";
    EXPECT_EQ(second.trailColor, glm::vec4(0, 1, 0, 1));
}

TEST_F(LaunchTest, AModelsOwnCapIsUsedForANegativeCapGroup) {
    // A group of -1 picks the cap built into the model, so no separate Cap object may be added
    // beside OwnCap.
    Enter(Record({0, 1}, {"EF0|EN0|EC0|TC0"}, {-1, 0}), false);
    ASSERT_TRUE(launch->fireworkForLaunch);
    EXPECT_NE(Child(launch->fireworkForLaunch->GetTransform(), "OwnCap"), nullptr);
    EXPECT_EQ(Child(launch->fireworkForLaunch->GetTransform(), "Cap"), nullptr);
}

TEST_F(LaunchTest, TheFlightEndsOnTheFinishScreenWhichOffersTheRewardOnlyForAFirstLaunch) {
    // Both passes share one scene, so the second also shows that the button and the finish screen
    // are set up anew after a completed flight.
    for (bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "repeat" : "first launch");
        manager->StartLaunchStage(Record({0, 0}, {"EF0|EN0|EC0|TC0", "EF0|EN0|EC0|TC0"}, {0, 0}), repeat);
        launchScreen->ButtonLaunch();  // nothing to fire before the tube is there
        StepSeconds(1.5f);
        ASSERT_EQ(UIManager::CurrentScreen().Get(), launch->screen.Get());
        EXPECT_TRUE(Active(launchScreen->buttonLaunch.Get()));
        FakeFlight* flight = Flight();
        launchScreen->ButtonLaunch();
        EXPECT_FALSE(Active(launchScreen->buttonLaunch.Get()));
        ASSERT_NE(flight, nullptr);
        // One launch, not two: the press made before the tube arrived was not kept for later.
        EXPECT_EQ(flight->launches, 1);
        flight->Land();
        StepFrames(2);
        EXPECT_EQ(UIManager::CurrentScreen().Get(), launch->finishLaunchScreen.Get());
        // The amount is written for a repeat too; what hides it then is its inactive parent
        // object.
        EXPECT_EQ(finish->rewardView->text, "100");
        EXPECT_EQ(finish->isRepeat, repeat);
        EXPECT_EQ(finish->rewardParent->ActiveSelf(), !repeat);
        EXPECT_EQ(Active(finish->buttonAd.Get()), !repeat);
        StepSeconds(1.0f);
    }
}

TEST_F(LaunchTest, TheMultiplierTriplesOnceAndTheNextFinishOffers100Again) {
    UIManager::ShowScreen(launch->finishLaunchScreen);
    StepFrames(1);
    EXPECT_EQ(finish->rewardMultiplierView->text, "X3");
    finish->Init(100, false);
    finish->ButtonAd();
    EXPECT_EQ(finish->rewardView->text, "300");
    EXPECT_FALSE(Active(finish->buttonAd.Get()));
    // Init sets the amount and brings the ad button back, so the tripled 300 does not carry over
    // into the next finish.
    finish->Init(100, false);
    EXPECT_EQ(finish->rewardView->text, "100");
    EXPECT_TRUE(Active(finish->buttonAd.Get()));
}

TEST_F(LaunchTest, MenuAfterAFirstLaunchPaysAndStoresTheCraftedFirework) {
    Crafted();
    // With step 3 as the current one no crafting step is left, so asking for the next stage leads
    // to the launch.
    manager->currentCraftingStep = 3;
    manager->StartNextCraftingStage();
    StepSeconds(1.5f);
    Fly();
    finish->ButtonAd();
    finish->ButtonMenu();
    StepFrames(2);
    // The tripled reward is 300, so the balance must have been 200 before; the restart test fits
    // the same start with 200 + 100 = 300.
    EXPECT_EQ(money->CurrentValue(), 500);
    ASSERT_FALSE(storage->storagePlaces[0].IsEmpty());
    EXPECT_EQ(storage->storagePlaces[0].saveData->tubeIndex, (IndexPair{0, 0}));
    // Builds a second record from the save key, so this checks what was written to the save and
    // not the object held in memory.
    EXPECT_EQ(SaveData(StageStorageScreen::SaveKey(0)).fillings.size(), 2u);
    EXPECT_EQ(manager->currentStage.Get(), manager->startScreenStage.Get());
}

TEST_F(LaunchTest, RestartPaysStoresAndFliesTheSameFireworkAsARepeat) {
    Crafted();
    manager->StartLaunchStage(std::make_shared<SaveData>(manager->CraftingData->GetSaveData()), false);
    StepSeconds(1.5f);
    Fly();
    finish->ButtonRestart();
    StepSeconds(1.5f);
    EXPECT_EQ(money->CurrentValue(), 300);
    EXPECT_FALSE(storage->storagePlaces[0].IsEmpty());
    EXPECT_TRUE(launch->isRepeat);
    EXPECT_EQ(launch->CurrentSaveData->tubeIndex, (IndexPair{0, 0}));
    EXPECT_NE(launch->CurrentSaveData, storage->storagePlaces[0].saveData) << "a record of its own";
    Fly();
    finish->ButtonRestart();
    StepSeconds(1.5f);
    Fly();
    finish->ButtonMenu();
    StepFrames(2);
    EXPECT_EQ(money->CurrentValue(), 300) << "repeats pay nothing";
    EXPECT_TRUE(storage->storagePlaces[1].IsEmpty()) << "and store nothing";
}

TEST_F(LaunchTest, LeavingBeforeTheEndKeepsTheFinishScreenAndLateTubesAway) {
    manager->StartLaunchStage(Record({0, 0}, {}, {0, 0}), false);
    StepSeconds(1.5f);
    FakeFlight* flight = Flight();
    launchScreen->ButtonLaunch();
    manager->StartScreenStage();
    ASSERT_NE(flight, nullptr);
    // Leaving may already have cleared the callback; if it is still set, calling it plays a
    // landing that comes too late.
    if (flight->done) flight->done();
    StepSeconds(1.5f);
    EXPECT_NE(UIManager::CurrentScreen().Get(), launch->finishLaunchScreen.Get());
    EXPECT_FALSE(launch->fireworkForLaunch);

    // A tube still on its way when the stage is reset never reaches the site.
    manager->StartLaunchStage(Record({0, 0}, {}, {0, 0}), true);
    // No frame is stepped between the two calls, so the stage is left while the tube is still
    // pending.
    manager->StartScreenStage();
    StepFrames(3);
    EXPECT_FALSE(launch->fireworkForLaunch);
    EXPECT_EQ(scene->Find("Rocket"), nullptr);
}

TEST_F(LaunchTest, AFireworkWithoutAFlightFinishesAtOnce) {
    Enter(Record({0, 1}, {"EF0|EN0|EC0|TC0"}, {-1, 0}), false);
    launchScreen->ButtonLaunch();
    StepFrames(2);
    EXPECT_EQ(UIManager::CurrentScreen().Get(), launch->finishLaunchScreen.Get());
    EXPECT_EQ(Logged("without a flight"), 1);
    EXPECT_EQ(scene->Find("Plain"), nullptr);
}

TEST_F(LaunchTest, TheLightTurnsWhileTheFinishScreenIsShownAndRestartsEachTime) {
    Engine::GameObject& screen = finish->GetGameObject();
    Engine::Transform& light = *finish->lightView;
    const auto angle = [&] { return light.LocalEulerAngles().z; };
    screen.SetActive(true);
    StepSeconds(0.25f);
    EXPECT_NEAR(angle(), 90.0f, 3.0f);
    // A full turn a second is 90 degrees after 0.25 s; one more second adds 360 and lands on 90
    // again.
    StepSeconds(1.0f);
    EXPECT_NEAR(angle(), 90.0f, 3.0f) << "one turn a second, for ever";
    screen.SetActive(false);
    const float stopped = angle();
    StepSeconds(0.5f);
    EXPECT_EQ(angle(), stopped);
    // Going on from the stopped angle would give about 96; a restart gives 360 / 60 = 6 degrees
    // after one frame.
    screen.SetActive(true);
    StepFrames(1);
    EXPECT_NEAR(angle(), 6.0f, 1.0f) << "from its rest pose, one frame in";
}

}  // namespace
}  // namespace LaunchTests
