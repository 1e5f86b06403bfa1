/*
 * Checks the two selection screens from the outside: cells are dragged, buttons tapped and time
 * stepped, then the strip, the continue button, the stage machine and the model are read back. A
 * dropped item glides to its place first, so the button is checked both before and after the wait.
 * Tapping continue writes the chosen catalogue position into the model and starts the next
 * crafting stage, while tapping menu resets the choice and returns to the start stage.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/game/stages/SelectionFixture.h"

namespace SelectionTests {
namespace {

using Fireworks::EnCapType;
using Fireworks::IndexPair;
using TestSupport::PointerDriver;
using TestSupport::TapButton;

class SelectionTubeScreenTest : public SelectionFixture {};

TEST_F(SelectionTubeScreenTest, ListsEveryCatalogueTubeWithItsCataloguePosition) {
    ShowTubeScreen();
    // Asserted rather than expected, because the loop below reads items 0 to 2.
    ASSERT_EQ(manager->ItemCount(), 3u);
    const IndexPair expected[] = {{0, 0}, {0, 1}, {1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(manager->GetItem(i).RealIndex == expected[i]) << "item " << i;
        EXPECT_EQ(manager->GetItem(i).model.Key(), "Rocket");
    }
    // tubes[1].data[0] is the entry behind strip item 2.
    EXPECT_TRUE(Fireworks::ItemsDataBase::Instance().tubes[1].data[0].RealIndex == (IndexPair{1, 0}))
        << "the catalogue entry itself learns its position";
    EXPECT_FALSE(ContinueShown());
}

// Four drags in turn: a miss, a hit, a second hit and another miss. A hit hides the button until
// the tube arrives, and a miss changes nothing.
TEST_F(SelectionTubeScreenTest, ContinueAppearsOnlyOnceADroppedTubeHasArrived) {
    ShowTubeScreen();
    PointerDriver pointer(*scene);
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3);
    ASSERT_NE(manager->SpawnedItem(), nullptr);
    EXPECT_TRUE(InViewMode(*manager->SpawnedItem())) << "a tube leaving the strip is shown in view mode";
    pointer.Up();
    StepSeconds(0.5f);
    EXPECT_FALSE(ContinueShown()) << "a drop outside the zone shows nothing";
    EXPECT_FALSE(hand->IsComplete());

    // The same cell is dragged again, which also shows that a tube dropped outside does not use up
    // its cell.
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3);
    pointer.MoveTo(kDropZone, 2).Up();
    EXPECT_FALSE(ContinueShown()) << "still gliding";
    EXPECT_TRUE(hand->IsComplete()) << "the first drop into the zone completes the tutorial";
    EXPECT_FALSE(hand->GetGameObject().ActiveSelf());
    StepSeconds(0.5f);
    EXPECT_TRUE(ContinueShown());

    pointer.Down(CellPoint(1)).MoveTo(CellPoint(1) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3);
    pointer.MoveTo(kDropZone, 2).Up();
    EXPECT_FALSE(ContinueShown()) << "a second drop hides it until that tube arrives";
    StepSeconds(0.5f);
    EXPECT_TRUE(ContinueShown());
    pointer.Down(CellPoint(2)).MoveTo(CellPoint(2) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3).Up();
    StepSeconds(0.5f);
    EXPECT_TRUE(ContinueShown()) << "a drop outside leaves the button as it was";
}

// Cell 2 stands for {1, 0} and cell 0 for {0, 0}, so the group index recorded at the end tells
// which of the two tubes was crafted.
TEST_F(SelectionTubeScreenTest, ContinueCraftsTheDroppedTubeEvenAfterAnotherShrankAway) {
    ShowTubeScreen();
    DropIntoZone(2);
    Engine::Transform* chosen = manager->CurrentItem.Get();
    ASSERT_NE(chosen, nullptr);
    PointerDriver pointer(*scene);
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(3).Up();
    // Long enough for the second tube to disappear, so continue has to work from CurrentItem and
    // not from the tube dragged last.
    StepSeconds(0.5f);

    ASSERT_TRUE(TapButton(*scene, *continueButton));
    auto* data = chosen->GetGameObject().GetComponent<Fireworks::FireworkCraftingData>();
    EXPECT_EQ(stages->CraftingData.Get(), data);
    EXPECT_EQ(data->tubeIndexGroup, 1);
    EXPECT_EQ(data->tubeIndexItem, 0);
    EXPECT_EQ(stages->currentStage.Get(), filling) << "the first crafting step begins";
    EXPECT_EQ(stages->currentCraftingStep, 0);
    EXPECT_TRUE(InCraftMode(*chosen));
    EXPECT_FALSE(InViewMode(*chosen));
    EXPECT_EQ(Plays("TapButton"), 1);
}

TEST_F(SelectionTubeScreenTest, MenuDropsTheChoiceAndReturningKeepsTheStripAndItsSelection) {
    Fireworks::SelectTubeScreen& screen = ShowTubeScreen();
    DropIntoZone(1);
    // A Ref reads as empty once its object is destroyed, where a raw pointer would dangle.
    Engine::Ref<Engine::Transform> placed = manager->CurrentItem;
    Engine::Ref<Fireworks::ItemUIView> cell(manager->GetView(1));

    ASSERT_TRUE(TapButton(*scene, *menuButton));
    // The destruction is checked a frame after the tap.
    StepFrames(1);
    EXPECT_FALSE(placed) << "the tube stage's reset destroys the placed tube";
    EXPECT_EQ(stages->currentStage.Get(), startStage);
    EXPECT_EQ(Plays("TapButton"), 1);

    screen.GetGameObject().SetActive(false);
    // Shown by hand while the screen is off, so that the hiding checked below can come only from
    // the new showing.
    continueButton->GetGameObject().SetActive(true);
    screen.GetGameObject().SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(ContinueShown()) << "hidden at each showing";
    EXPECT_EQ(manager->GetView(1), cell.Get()) << "the strip is built once";
    EXPECT_EQ(manager->ItemCount(), 3u);
    // The selection mark stays on cell 1 although its tube has been destroyed.
    EXPECT_TRUE(cell->selectionIndicator->ActiveSelf());
}

class SelectionCapScreenTest : public SelectionFixture {};

// One cap type together with the catalogue positions its strip must show, in strip order.
struct CapListCase {
    const char* what;
    EnCapType type;
    std::vector<IndexPair> positions;
};

class SelectionCapListTest : public SelectionFixture, public testing::WithParamInterface<CapListCase> {};

// The second visit must replace the list and not add to it: with DEFAULT the count stays 3 and
// does not become 6.
TEST_P(SelectionCapListTest, TheStripOffersTheCapsOfTheStepAtEveryEntry) {
    MakeCapScreen(GetParam().type);
    for (int visit = 0; visit < 2; ++visit) {
        ShowCapScreen();
        ASSERT_EQ(manager->ItemCount(), GetParam().positions.size()) << "visit " << visit;
        for (std::size_t i = 0; i < GetParam().positions.size(); ++i)
            EXPECT_TRUE(manager->GetItem(static_cast<int>(i)).RealIndex == GetParam().positions[i]) << i;
    }
    EXPECT_FALSE(ContinueShown());
}

// DEFAULT flattens the catalogue's groups of 1 and 2 into three positions, while UNIQUE offers
// just the step's own cap. The names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, SelectionCapListTest,
                         testing::Values(CapListCase{"Default", EnCapType::DEFAULT, {{0, 0}, {1, 0}, {1, 1}}},
                                         CapListCase{"UniqueKeepsItsOwnIndex", EnCapType::UNIQUE, {{7, 7}}}),
                         [](const testing::TestParamInfo<CapListCase>& p) { return std::string(p.param.what); });

// Cell 2 is cap {1, 1}, which gives the two indices expected in the model.
TEST_F(SelectionCapScreenTest, ContinueRecordsTheCapFixesItOntoTheTubeAndMovesOn) {
    MakeCapScreen(EnCapType::DEFAULT);
    ShowCapScreen();
    StepFrames(1);
    DropIntoZone(2);
    ASSERT_TRUE(ContinueShown());
    Engine::Transform* placedCap = manager->CurrentItem.Get();
    // Copied before the tap, because continue gives the cap a new parent. The comparison allows
    // 1e-4 for rounding when the position is worked out again relative to the tube.
    const glm::vec3 capPosition = placedCap->Position();

    ASSERT_TRUE(TapButton(*scene, *continueButton));
    EXPECT_EQ(model->capIndexGroup, 1);
    EXPECT_EQ(model->capIndexItem, 1);
    EXPECT_EQ(placedCap->Parent(), tubeManager->CurrentItem.Get());
    EXPECT_LT(glm::distance(placedCap->Position(), capPosition), 1e-4f) << "it keeps its place in the world";
    EXPECT_EQ(stages->currentCraftingStep, 2) << "past the last step: on to the launch";

    Engine::Ref<Engine::Transform> cap(placedCap);
    scene->Destroy(tubeManager->CurrentItem->GetGameObject());
    StepFrames(1);
    EXPECT_FALSE(cap) << "destroyed with the tube";
}

// Were handlers added at each showing and never removed, three visits would make one tap play the
// sound three times.
TEST_F(SelectionCapScreenTest, MenuAfterSeveralVisitsReturnsOnceWithOneTap) {
    MakeCapScreen(EnCapType::DEFAULT);
    for (int visit = 0; visit < 3; ++visit) ShowCapScreen();
    ASSERT_TRUE(TapButton(*scene, *menuButton));
    StepFrames(1);
    EXPECT_EQ(Plays("TapButton"), 1);
    EXPECT_EQ(stages->currentStage.Get(), startStage);
    EXPECT_FALSE(tubeManager->CurrentItem) << "the placed tube is gone";
}

TEST_F(SelectionCapScreenTest, EnteringTheCapStageShowsTheTubeInViewMode) {
    MakeCapScreen(EnCapType::DEFAULT);
    // Starting from craft mode makes the switch to view mode visible.
    model->SetCraftMode();
    capStage->EnableStage(0.0f);
    EXPECT_TRUE(InViewMode(*tubeManager->CurrentItem));
    EXPECT_FALSE(InCraftMode(*tubeManager->CurrentItem));
    EXPECT_EQ(capStage->cameraSettings->Priority(), 1) << "the base stage runs first";
}

}  // namespace
}  // namespace SelectionTests
