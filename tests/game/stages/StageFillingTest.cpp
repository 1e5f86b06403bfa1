/*
 * Drives the filling stage without its screen. Enter puts a filling into the model, enters the
 * stage and records its events in a journal; StartFirstStep or StartStep then picks a step, and
 * Drop plays the part of a cup landing in the container. A drop writes its value and list index
 * into the model's own FillingData, then completes the step, which marks it done and moves on to
 * the next one in the list. Without a current step a drop has no effect.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/stages/FillingFixture.h"

namespace FillingTests {
namespace {

using Fireworks::FillingData;
using Fireworks::StageFilling;

// The stage entered for the model's first filling, with a journal of what it raises.
class StageFillingTest : public FillingFixture {
protected:
    // The step must be a valid index into the model's allowedSteps. The data is copied into the
    // model first, because the stage reads it from there on entry.
    void Enter(FillingData data, int step = 0) {
        model->allowedSteps[static_cast<std::size_t>(step)].fillingData = data;
        stages->currentCraftingStep = step;
        filling->EnableStage(0.0f);
        // Handlers go on after EnableStage, since entering the stage clears those of the steps.
        // They are put on all steps, used or not, so a wrong start would show up in the journal.
        for (StageFilling::FillingStep* s : filling->AllSteps()) {
            const std::string name = s->name;
            // The name is captured by value: the local string is gone by the time the event is
            // raised.
            s->onSelecting.Add([this, name] { journal.push_back("start " + name); });
            s->onComplete.Add([this, name] { journal.push_back("done " + name); });
        }
        // ResetData leaves the handlers of this event in place, unlike those of the steps.
        filling->onCompletedAllSteps.Add([this] { journal.push_back("all"); });
    }
    // A cup of this value dropped as item `index` of the current step's list.
    void Drop(int index, int number = 0, glm::vec4 color = glm::vec4(1.0f)) {
        // Set before SpawnCup, so that the new cup carries them.
        cupNumber = number;
        cupColor = color;
        Fireworks::CupData& cup = SpawnCup();
        // The write has to come first: completing moves to the next step, and the data would then
        // land in that one's field.
        filling->SetDataToCurrentStep(cup, index);
        filling->CompleteCurrentStep();
    }
    // The arguments follow the order in which the stage runs its steps.
    static FillingData Uses(bool form, bool number, bool color, bool trail) {
        FillingData data;
        data.useExplosionForm = form;
        data.useExplosionNumber = number;
        data.useExplosionColor = color;
        data.useTrailColor = trail;
        return data;
    }
    // Refers to the model's data and not a copy, so each call shows the latest drop. It needs a
    // current filling to exist.
    FillingData& Data() { return *filling->CurrentFillingData(); }
    std::vector<std::string> journal;
};

TEST_F(StageFillingTest, ListsOnlyTheUsedStepsAndStartsTheFirst) {
    FillingData data = Uses(false, false, true, true);
    // Values for two steps that are not used, to be found unchanged at the end.
    data.explosionNumber = 7;
    data.indexExplosionForm = 4;
    Enter(data);
    EXPECT_EQ(filling->StepsInStage(),
              (std::vector<StageFilling::FillingStep*>{&filling->stepExplosionColor, &filling->stepTrailColor}));
    EXPECT_EQ(filling->CompledSteps(), (std::vector<bool>{false, false}));
    EXPECT_EQ(filling->CurrentFillingStep(), nullptr) << "the screen starts the first step";
    filling->SetStepsList();
    EXPECT_EQ(filling->StepsInStage().size(), 2u) << "a list that exists stays";

    filling->StartFirstStep();
    EXPECT_EQ(filling->CurrentFillingStep(), &filling->stepExplosionColor);
    Drop(2, 0, {0, 1, 0, 1});
    // Finishes the list. The stage's own handler on the step runs before the journal's, so "all"
    // is logged ahead of "done Trail", just as "start Trail" came ahead of "done Colour".
    Drop(5, 0, {0, 0, 1, 1});
    // The list's flag and the move on come before handlers added later (the screen's).
    EXPECT_EQ(journal, (std::vector<std::string>{"start Colour", "start Trail", "done Colour", "all", "done Trail"}));
    EXPECT_EQ(Data().explosionColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Data().indexExplosionColor, 2);
    EXPECT_EQ(Data().trailColor, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(Data().indexTrailColor, 5);
    EXPECT_EQ(Data().explosionNumber, 7) << "unused steps keep their values";
    EXPECT_EQ(Data().indexExplosionForm, 4);
    EXPECT_EQ(&Data(), &model->allowedSteps[0].fillingData) << "written into the model itself";
}

// The first cup carries a number and a grey colour as well as its form, so a step that wrote more
// than its own field would be caught.
TEST_F(StageFillingTest, EachStepWritesItsOwnFieldFromTheCup) {
    Enter(Uses(true, true, true, true));
    filling->StartFirstStep();
    Drop(1, 4, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(Data().explosionForm, lump);
    EXPECT_EQ(Data().indexExplosionForm, 1);
    EXPECT_EQ(Data().explosionNumber, 0) << "not written by the form step";
    Drop(3, 4);
    EXPECT_EQ(Data().explosionNumber, 4);
    EXPECT_EQ(Data().indexExplosionNumber, 3);
    // Still white, so the grey of the first cup was not written by the form step.
    EXPECT_EQ(Data().explosionColor, glm::vec4(1.0f));
    Drop(0, 0, {1, 0, 0, 1});
    EXPECT_EQ(Data().explosionColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Data().trailColor, glm::vec4(1.0f)) << "the colour step writes only the explosion colour";
}

TEST_F(StageFillingTest, SkippedStepsHoldBackAllCompleteAndRevisitsOverwrite) {
    Enter(Uses(true, true, true, false));
    filling->StartStep(filling->stepExplosionColor);  // the player taps the last view first
    // Drops the "start Colour" entry, leaving the journal to show what the next drop raises.
    journal.clear();
    Drop(6);
    EXPECT_EQ(journal, (std::vector<std::string>{"done Colour"})) << "nothing follows the last step; form is open";
    EXPECT_EQ(filling->CurrentFillingStep(), &filling->stepExplosionColor);
    Drop(7);
    EXPECT_EQ(Data().indexExplosionColor, 7) << "a further drop overwrites the last step";

    // Drop(1) completes the form and moves to the number; Drop(2) completes the number and moves
    // to the colour, already done. That is the moment when all three are complete, so "all" is
    // logged for the first time.
    filling->StartStep(filling->stepExplosionForm);
    Drop(1);
    Drop(2);
    EXPECT_EQ(filling->CurrentFillingStep(), &filling->stepExplosionColor) << "completion moves on, done or not";
    EXPECT_EQ(filling->CompledSteps(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "all"), 1);

    // All flags are already set, so this single drop raises "all" again and moves on to the number
    // step.
    filling->StartStep(filling->stepExplosionForm);
    Drop(5);
    EXPECT_EQ(Data().indexExplosionForm, 5);
    EXPECT_EQ(filling->CurrentFillingStep(), &filling->stepExplosionNumber);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "all"), 2) << "every completion once all are done";
    EXPECT_EQ(filling->CompledSteps(), (std::vector<bool>{true, true, true}));
}

TEST_F(StageFillingTest, WithoutACurrentStepNothingIsWrittenOrRaised) {
    Enter(Uses(true, true, true, true));
    Drop(3, 9);
    // -1 is the value of an index that was never written, as 0 would already mean the first item
    // of the list.
    EXPECT_EQ(Data().indexExplosionForm, -1);
    EXPECT_EQ(Data().explosionNumber, 0);
    EXPECT_TRUE(journal.empty());
    Enter(Uses(false, false, false, false));
    filling->StartFirstStep();
    EXPECT_EQ(filling->CurrentFillingStep(), nullptr) << "a filling that uses nothing starts nothing";
}

TEST_F(StageFillingTest, EveryEntryGrowsItsOwnContainerAndStartsClean) {
    Enter(Uses(true, false, false, false));
    Engine::Ref<Engine::Transform> first(filling->CurrentPowderChargeContainer());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Position(), spot->Position());
    EXPECT_EQ(first->LocalScale(), glm::vec3(0.0f));
    // Halfway through the growth the test asks just for more than zero, so it does not depend on
    // the shape of the curve. With the next wait the total is 0.55 s, past the half second.
    StepSeconds(0.25f);
    EXPECT_GT(first->LocalScale().x, 0.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(first->LocalScale(), glm::vec3(1.0f)) << "grown in over half a second";
    filling->StartFirstStep();
    Drop(0);

    // Moved off its spot, so that reusing or moving this container on the next entry would be
    // noticed.
    first->SetPosition({5, 5, 5});
    journal.clear();
    model->allowedSteps[2].fillingData = Uses(false, true, false, false);
    stages->currentCraftingStep = 2;
    // Called directly and not through Enter, which would add new journal handlers and hide whether
    // the old ones are gone.
    filling->EnableStage(0.0f);
    EXPECT_NE(filling->CurrentPowderChargeContainer(), first.Get());
    EXPECT_EQ(first->Position(), glm::vec3(5, 5, 5)) << "the first filling's container is left alone";
    EXPECT_EQ(filling->StepsInStage(), (std::vector<StageFilling::FillingStep*>{&filling->stepExplosionNumber}));
    EXPECT_EQ(filling->CurrentFillingStep(), nullptr);
    EXPECT_EQ(&Data(), &model->allowedSteps[2].fillingData);
    // The 0 comes from Drop(0) in the first filling and survives the second entry.
    EXPECT_EQ(model->allowedSteps[0].fillingData.indexExplosionForm, 0);
    filling->StartFirstStep();
    EXPECT_TRUE(journal.empty()) << "the last entry's step handlers are gone";
}

TEST_F(StageFillingTest, ResetClearsStepCallbacksButKeepsAllComplete) {
    Enter(Uses(true, false, false, false));
    filling->onChangeStep.Add([this] { journal.push_back("change"); });
    filling->ResetData();
    EXPECT_TRUE(filling->StepsInStage().empty());
    EXPECT_TRUE(filling->stepExplosionForm.onComplete.Empty());
    EXPECT_TRUE(filling->onChangeStep.Empty());
    // The one handler left is the one Enter added.
    EXPECT_EQ(filling->onCompletedAllSteps.Count(), 1u);
}

}  // namespace
}  // namespace FillingTests
