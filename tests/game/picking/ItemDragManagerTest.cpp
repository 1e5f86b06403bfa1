/*
 * Drives the item strip with a scripted pointer and follows a model from the press on a cell to
 * its place or its destruction. Leaving the strip requests a model, which arrives frames later and
 * then follows the pointer; a release either glides it into place or shrinks it away. The list
 * named completions records this: false when a placement begins, true when the item arrives.
 * Sounds are counted from the log, and the models created are collected in spawned, where entries
 * stay after their model is destroyed. The last group of tests stretches the loading time so that
 * models arrive after the drag has moved on.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tests/game/picking/PickingFixture.h"

namespace PickingTests {
namespace {

using TestSupport::PointerDriver;

class ItemDragManagerTest : public PickingFixture {
protected:
    void SetUp() override { Build(items); }

    // Presses a cell and drags it off the strip into the open workshop, waiting for its model.
    PointerDriver& DragOut(PointerDriver& pointer, int cell) {
        // The first move stays on the strip and starts the drag; the second crosses its edge,
        // which requests the model. The wait covers the default loading time only, so tests with a
        // longer one script their own path. The same driver is returned, still pressed, so that
        // callers can chain the drop.
        return pointer.Down(CellPoint(cell))
            .MoveTo(CellPoint(cell) + glm::vec2(0, 100), 2)
            .MoveTo(kWorkshop, 3)
            .Wait(3);
    }
    bool Selected(int cell) const { return manager->GetView(cell)->selectionIndicator->ActiveSelf(); }
};

TEST_F(ItemDragManagerTest, DraggingAlongTheStripOnlyScrollsIt) {
    const float before = content->AnchoredPosition().x;
    PointerDriver pointer(*scene);
    pointer.Down(CellPoint(1)).MoveTo(CellPoint(1) - glm::vec2(300, 0), 6);
    EXPECT_EQ(manager->IndexDragingItem, 1) << "a drag of a free cell starts at once";
    pointer.Up().Wait(3);

    EXPECT_LT(content->AnchoredPosition().x, before) << "the strip follows the drag";
    EXPECT_EQ(manager->IndexDragingItem, -1);
    EXPECT_EQ(Plays("Take"), 0);
    // Nothing pending means that no model was even requested; an empty spawned list alone could
    // just mean that it had not arrived yet.
    EXPECT_EQ(scene->Assets().PendingCount(), 0u);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(manager->IndexCurrentItem, -1);
}

TEST_F(ItemDragManagerTest, LeavingTheStripLoadsTheModelWhoseGripRidesOnTheSurface) {
    PointerDriver pointer(*scene);
    // A move of 100 upwards is still over the strip, which is why no sound is due until the next
    // move.
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2);
    EXPECT_EQ(Plays("Take"), 0);
    pointer.MoveTo(kWorkshop);
    EXPECT_EQ(Plays("Take"), 1) << "Take plays the moment the pointer leaves the strip";
    EXPECT_FALSE(scroll->Enabled());
    pointer.Wait(3);

    ASSERT_EQ(spawned.size(), 1u);
    ASSERT_EQ(manager->SpawnedItem(), spawned[0].Get());
    // The grip point is what lies on the surface, not the model's root, which sits a grip offset
    // away.
    EXPECT_TRUE(Near(GripOf(*spawned[0]), Surface(kWorkshop)));

    pointer.MoveTo(kWorkshopOther).Wait(1);
    EXPECT_TRUE(Near(GripOf(*spawned[0]), Surface(kWorkshopOther))) << "it follows every frame";
    EXPECT_EQ(Plays("Take"), 1);
}

TEST_F(ItemDragManagerTest, ComingBackOverTheStripDropsTheModelAtOnceAndLeavingAgainLoadsAFreshOne) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 0);
    ASSERT_EQ(spawned.size(), 1u);
    // A Ref turns false once its object is destroyed, so the test can ask about the model without
    // touching a dangling pointer.
    Engine::Ref<Engine::Transform> first(spawned[0]);

    pointer.MoveTo(kOverStrip);
    EXPECT_FALSE(first) << "destroyed by the end of the frame it came back in";
    EXPECT_EQ(manager->SpawnedItem(), nullptr);
    EXPECT_TRUE(scroll->Enabled());
    EXPECT_EQ(manager->IndexDragingItem, 0) << "the drag goes on";

    pointer.MoveTo(kWorkshop).Wait(3);
    // The destroyed model keeps its entry, so the second load brings the count to 2.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_NE(manager->SpawnedItem(), nullptr);
    EXPECT_EQ(Plays("Take"), 2);
    EXPECT_FALSE(scroll->Enabled());
}

TEST_F(ItemDragManagerTest, ReleasingOutsideTheZoneShrinksTheModelOntoItsGripAndDestroysIt) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 0);
    ASSERT_EQ(spawned.size(), 1u);
    Engine::Ref<Engine::Transform> model(spawned[0]);
    const glm::vec3 gripPoint = GripOf(*model);
    // Without a real offset between root and grip, the check that the root ends on the grip would
    // pass even if nothing moved.
    ASSERT_GT(glm::distance(model->Position(), gripPoint), 0.5f) << "the root starts a grip offset away";

    pointer.Up();
    const double released = scene->GetTime().time;
    EXPECT_EQ(manager->IndexDragingItem, -1);
    EXPECT_TRUE(scroll->Enabled());
    EXPECT_EQ(manager->SpawnedItem(), nullptr);
    pointer.Wait(6);
    ASSERT_TRUE(model) << "still shrinking";
    EXPECT_LT(model->LocalScale().x, 1.0f);
    EXPECT_GT(model->LocalScale().x, 0.0f);

    // The root moves by minus the grip offset, onto where the grip was.
    glm::vec3 lastPosition{0.0f};
    // The position is read before each step because the model may be gone after it. The time limit
    // inside keeps the loop from running forever if the model is never destroyed.
    while (model) {
        lastPosition = model->Position();
        StepFrames(1);
        ASSERT_LT(scene->GetTime().time - released, 1.0) << "never destroyed";
    }
    // The shrink lasts 0.2 s; the extra 0.05 s allows for whole frames.
    EXPECT_LE(scene->GetTime().time - released, 0.2 + 0.05) << "gone right after 0.2 s";
    // The last pose seen is one frame short of the end of the move.
    EXPECT_LT(glm::distance(lastPosition, gripPoint), 0.02f);
    EXPECT_FALSE(manager->CurrentItem);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(Plays("Drop"), 0);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Selected(i)) << "a drop outside selects nothing";
}

TEST_F(ItemDragManagerTest, DropsIntoTheZoneGlideIntoPlaceAndTheLatestReplacesTheEarlier) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 0).MoveTo(kDropZone, 2);
    EXPECT_TRUE(manager->InTrigger());
    Engine::Transform* first = manager->SpawnedItem();
    ASSERT_NE(first, nullptr);
    pointer.Up();
    EXPECT_EQ(completions, std::vector<bool>{false}) << "raised as the drop begins";
    EXPECT_FALSE(manager->InTrigger()) << "the lifted finger leaves the zone";
    EXPECT_EQ(manager->CurrentItem, first);
    EXPECT_EQ(manager->IndexCurrentItem, 0);
    EXPECT_TRUE(Selected(0));
    EXPECT_TRUE(scroll->Enabled());

    // Longer than the 0.4 s a glide takes, so the item has arrived.
    StepSeconds(0.45f);
    // The root comes to rest kCraftLocal away from the finish point, not on the point itself.
    const glm::vec3 resting = finish->Position() - kCraftLocal;
    EXPECT_TRUE(Near(first->Position(), resting));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The upper bound also catches a rotation that is no longer of unit length.
    EXPECT_LT(glm::abs(glm::dot(first->Rotation(), finish->Rotation())), 1.0f + 1e-4f);
    EXPECT_GT(glm::abs(glm::dot(first->Rotation(), finish->Rotation())), 1.0f - 1e-4f);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(Plays("Drop"), 1);

    // Taken before the second drop, because that drop destroys the first model and leaves the raw
    // pointer dangling.
    Engine::Ref<Engine::Transform> earlier(first);
    DragOut(pointer, 1).MoveTo(kDropZone, 2);
    Engine::Transform* second = manager->SpawnedItem();
    pointer.Up();
    EXPECT_EQ(completions, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(manager->CurrentItem, second);
    EXPECT_EQ(manager->IndexCurrentItem, 1);
    EXPECT_FALSE(Selected(0));
    EXPECT_TRUE(Selected(1));

    StepSeconds(0.45f);
    EXPECT_FALSE(earlier) << "the earlier choice shrank away";
    EXPECT_TRUE(Near(second->Position(), resting));
    EXPECT_EQ(completions, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(Plays("Drop"), 2);
}

TEST_F(ItemDragManagerTest, AnItemReplacedWhileStillGlidingNeverReportsItsArrival) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 0).MoveTo(kDropZone, 1).Up();
    const double firstDrop = scene->GetTime().time;
    // This drag uses as few frames as it can, since the second drop must land within the 0.4 s of
    // the first glide.
    pointer.Down(CellPoint(1)).MoveTo(kWorkshop).Wait(2).MoveTo(kDropZone).Up();
    ASSERT_LT(scene->GetTime().time - firstDrop, 0.4) << "the first glide must still be running";
    StepSeconds(0.6f);
    // Two placements begin but only the second arrives, so there is a single true and a single
    // drop sound.
    EXPECT_EQ(completions, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Plays("Drop"), 1);
}

TEST_F(ItemDragManagerTest, NoDropSoundWhenSwitchedOff) {
    manager->playSoundDrop = false;
    PointerDriver pointer(*scene);
    DragOut(pointer, 0).MoveTo(kDropZone, 1).Up();
    StepSeconds(0.5f);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(Plays("Drop"), 0);
}

TEST_F(ItemDragManagerTest, TheZoneCountsOnlyAHeldPointer) {
    scene->Events().Configure({.dragThreshold = 10.0f, .hoverEndsOnRelease = false});
    PointerDriver pointer(*scene);
    pointer.MoveTo(kDropZone);
    EXPECT_FALSE(manager->InTrigger()) << "a hover with click count 0";
    // The press lands in the workshop, not on a cell, so the zone reacts to the held pointer
    // alone, whether or not an item is being dragged.
    pointer.MoveTo(kWorkshop).Down(kWorkshop).MoveTo(kDropZone, 2);
    EXPECT_TRUE(manager->InTrigger());
    pointer.MoveTo(kWorkshop);
    EXPECT_FALSE(manager->InTrigger());
    pointer.Up();
}

TEST_F(ItemDragManagerTest, RebuildingReplacesEveryCellAndKeepsTheChoice) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 1).MoveTo(kDropZone, 1).Up();
    StepSeconds(0.5f);
    Engine::Transform* placed = manager->CurrentItem.Get();
    Engine::Ref<Fireworks::ItemUIView> oldCell(manager->GetView(0));

    // The manager refers to this very vector, so it must stay alive and must not reallocate while
    // the cells are in use.
    std::vector<Fireworks::ItemData> caps{Item("Cap", Fireworks::EnTypeLock::FREE),
                                          Item("Cap", Fireworks::EnTypeLock::AD)};
    // The pair {2, 5} differs from the cell's position 1, so a mix-up of index and realIndex
    // cannot go unnoticed.
    caps[1].RealIndex = {2, 5};
    caps[1].price = 7;
    Build(caps);

    EXPECT_FALSE(oldCell);
    // Two children are the new cells alone; cells left over from the longer list would raise the
    // count.
    EXPECT_EQ(content->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(manager->ItemCount(), 2u);
    EXPECT_EQ(manager->CurrentItem, placed);
    EXPECT_EQ(manager->IndexCurrentItem, 1);
    EXPECT_EQ(manager->IndexDragingItem, -1);

    const Fireworks::ItemUIView& cell = *manager->GetView(1);
    EXPECT_EQ(cell.index, 1);
    EXPECT_EQ(cell.realIndex, (Fireworks::IndexPair{2, 5}));
    EXPECT_EQ(cell.stageName, "StageSelectTube");
    EXPECT_EQ(cell.screen.Get(), manager);
    EXPECT_EQ(cell.scroll.Get(), scroll);
    EXPECT_EQ(cell.icon->sprite, &iconSprite);
    EXPECT_EQ(cell.price, 7);
    EXPECT_EQ(cell.currentLock, Fireworks::EnTypeLock::AD);
    EXPECT_EQ(&manager->GetItem(1), &caps[1]) << "the list is held, not copied";
}

TEST_F(ItemDragManagerTest, ResetDestroysThePlacedItemButKeepsTheSelection) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 1).MoveTo(kDropZone, 1).Up();
    // ResetData empties CurrentItem, so the model's fate has to be followed through a separate
    // reference.
    Engine::Ref<Engine::Transform> placed(manager->CurrentItem);
    // The release has already set this to -1; a stale 3 is planted so that the reset has something
    // to undo.
    manager->IndexDragingItem = 3;

    // Called straight after the release, while the item is still gliding, which is why its arrival
    // must never be reported.
    manager->ResetData();
    EXPECT_FALSE(manager->CurrentItem);
    EXPECT_EQ(manager->IndexDragingItem, -1);
    StepSeconds(0.5f);
    EXPECT_FALSE(placed);
    EXPECT_EQ(manager->IndexCurrentItem, 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(completions, std::vector<bool>{false}) << "a reset item never arrives";
}

TEST_F(ItemDragManagerTest, AClearedItemBelongsToTheScreen) {
    PointerDriver pointer(*scene);
    DragOut(pointer, 0).MoveTo(kDropZone, 1).Up();
    StepSeconds(0.5f);
    Engine::Ref<Engine::Transform> kept(manager->CurrentItem);
    // Lets go of the item without destroying it. The reset that follows then finds nothing to
    // remove, and the next drop has no earlier choice to shrink.
    manager->ClearCurrentItem();
    manager->ResetData();
    DragOut(pointer, 1).MoveTo(kDropZone, 1).Up();
    StepSeconds(0.5f);
    EXPECT_TRUE(kept) << "neither a reset nor a later drop touches it";
    // Full scale shows that no shrink was started either.
    EXPECT_EQ(kept->LocalScale(), glm::vec3(1.0f));
}

TEST_F(ItemDragManagerTest, ALockedCellOnlyScrolls) {
    PointerDriver pointer(*scene);
    // The same path as DragOut with a longer wait, so a model wrongly requested for the locked
    // cell would have time to appear.
    pointer.Down(CellPoint(2)).MoveTo(CellPoint(2) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 3).Wait(5);
    EXPECT_EQ(manager->IndexDragingItem, -1);
    EXPECT_EQ(Plays("Take"), 0);
    EXPECT_TRUE(spawned.empty());
    pointer.Up().Wait(2);
    EXPECT_TRUE(completions.empty());
}

TEST_F(ItemDragManagerTest, AHiddenScreenIgnoresTheStrip) {
    manager->GetGameObject().SetActive(false);
    PointerDriver pointer(*scene);
    DragOut(pointer, 0).MoveTo(kDropZone, 1);
    EXPECT_EQ(Plays("Take"), 0);
    EXPECT_TRUE(spawned.empty());
    EXPECT_TRUE(scroll->Enabled());
    pointer.Up();
}

TEST_F(ItemDragManagerTest, TappingAFreeCellPlacesItsItemAndALockedOneOnlyUnlocks) {
    // A tap goes through the same stages as a drop: one take sound, false at the start of the
    // glide, then true and the drop sound on arrival.
    TestSupport::Tap(*scene, CellPoint(1));
    StepFrames(2);
    ASSERT_EQ(spawned.size(), 1u) << "the tapped item's model is loaded";
    EXPECT_EQ(manager->CurrentItem.Get(), spawned[0].Get());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_EQ(Plays("Take"), 1);
    StepSeconds(0.5f);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(Plays("Drop"), 1);
    EXPECT_TRUE(Near(manager->CurrentItem->Position(), finish->Position() - kCraftLocal));
    EXPECT_EQ(manager->IndexCurrentItem, 1);
    EXPECT_TRUE(Selected(1));
    EXPECT_EQ(manager->IndexDragingItem, -1);

    // A second tap replaces the first choice, as a second drop would.
    Engine::Ref<Engine::Transform> first(spawned[0]);
    TestSupport::Tap(*scene, CellPoint(0));
    StepSeconds(0.5f);
    EXPECT_FALSE(first) << "the earlier choice shrinks away";
    EXPECT_EQ(manager->IndexCurrentItem, 0);
    EXPECT_FALSE(Selected(1));

    TestSupport::Tap(*scene, CellPoint(2));
    StepSeconds(0.5f);
    EXPECT_EQ(spawned.size(), 2u) << "a locked cell places nothing";
    EXPECT_EQ(manager->IndexCurrentItem, 0);
}

TEST_F(ItemDragManagerTest, ATapWhoseModelArrivesDuringADragIsDropped) {
    scene->Assets().SetLatencyFrames("Tube", 10);
    TestSupport::Tap(*scene, CellPoint(0));
    PointerDriver pointer(*scene);
    // The pointer stays on the strip, so this drag loads no model of its own. It is held for more
    // than the 10 frames of the tapped model, which therefore arrives in the middle of the drag.
    pointer.Down(CellPoint(1)).MoveTo(CellPoint(1) + glm::vec2(0, 100), 2).Wait(12);
    EXPECT_FALSE(manager->CurrentItem) << "the drag in progress wins";
    // One more frame lets a discarded instance actually disappear.
    StepFrames(1);
    for (const auto& model : spawned) EXPECT_FALSE(model);
    pointer.Up();
}

TEST_F(ItemDragManagerTest, EveryNewListStartsScrolledToItsBeginning) {
    PointerDriver pointer(*scene);
    // A quick swipe released while moving leaves the strip with speed, which the rebuild has to
    // cancel along with the offset.
    pointer.Down(CellPoint(3)).MoveTo(CellPoint(3) - glm::vec2(500, 0), 6).Up().Wait(3);
    ASSERT_LT(content->AnchoredPosition().x, -100.0f);
    Build(items);
    EXPECT_EQ(content->AnchoredPosition().x, 0.0f);
    StepFrames(10);
    EXPECT_EQ(content->AnchoredPosition().x, 0.0f) << "no inertia carries on from the last list";
}

// Loads that complete late: after the drag, or after a second load was started.
class LateLoadTest : public ItemDragManagerTest {
protected:
    void SetUp() override {
        // The strip is built first; only then does the loading time of Tube rise to 30 frames,
        // longer than the short drags below.
        ItemDragManagerTest::SetUp();
        scene->Assets().SetLatencyFrames("Tube", 30);
    }
};

TEST_F(LateLoadTest, AModelLoadedAfterTheDragEndedFollowsUntilTheNextDragBegins) {
    PointerDriver pointer(*scene);
    // The release comes a few frames after the request, long before the model is due.
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 2).Up();
    EXPECT_EQ(manager->IndexDragingItem, -1);
    EXPECT_EQ(manager->SpawnedItem(), nullptr);

    pointer.Wait(32);
    ASSERT_EQ(spawned.size(), 1u);
    Engine::Ref<Engine::Transform> late(spawned[0]);
    EXPECT_EQ(manager->SpawnedItem(), late.Get());
    // The pointer has not moved since the release, so the late model takes the place where the
    // drag ended.
    EXPECT_TRUE(Near(GripOf(*late), Surface(kWorkshop)));
    EXPECT_FALSE(scroll->Enabled()) << "until the model is gone";

    pointer.Down(CellPoint(1));
    EXPECT_FALSE(late) << "entering the strip destroys it at once";
    EXPECT_TRUE(scroll->Enabled());
    pointer.Up();
}

TEST_F(LateLoadTest, ADropIntoTheZoneBeforeTheModelArrivedPlacesNothing) {
    // The first item has to be placed normally, so the loading time is cut to 1 frame for it and
    // put back to 30 afterwards.
    scene->Assets().SetLatencyFrames("Tube", 1);
    PointerDriver pointer(*scene);
    DragOut(pointer, 1).MoveTo(kDropZone, 1).Up();
    StepSeconds(0.5f);
    scene->Assets().SetLatencyFrames("Tube", 30);
    Engine::Transform* placed = manager->CurrentItem.Get();
    ASSERT_NE(placed, nullptr);
    // Drops the two reports of the first placement, so that any entry found later must come from
    // the second drag.
    completions.clear();

    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kDropZone, 2).Up();
    EXPECT_EQ(manager->CurrentItem, placed);
    EXPECT_EQ(manager->IndexCurrentItem, 1);
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(manager->IndexDragingItem, -1);
}

TEST_F(LateLoadTest, ASupersededInstanceIsDiscarded) {
    PointerDriver pointer(*scene);
    // Leaving the strip twice starts two loads 30 frames long. The first is still running when the
    // second begins, so both instances get created, in the order of their requests.
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(0, 100), 2).MoveTo(kWorkshop, 2);
    pointer.MoveTo(kOverStrip).MoveTo(kWorkshop).Wait(34);
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(Plays("Take"), 2);
    pointer.Wait(1);
    EXPECT_FALSE(spawned[0]) << "the first instance is not left behind";
    EXPECT_EQ(manager->SpawnedItem(), spawned[1].Get());
    pointer.Up();
}

}  // namespace
}  // namespace PickingTests
