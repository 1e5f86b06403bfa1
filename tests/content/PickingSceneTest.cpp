/*
 * Plays the choosing of a tube and a cap with the pointer and checks dragging out of the strip,
 * locked cells, purchases, the cap stage and the tutorial hand. The helpers work on whichever
 * screen is current, so the same cell and strip lookups serve the tube screen and the cap screen.
 * A typical run opens the tube screen, drops a cell's item on the table and continues, then looks
 * at the stage and the objects in the scene. The tests about what a restart keeps run on a store
 * on disk.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/ui/UIManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/ItemDragManager.h"
#include "game/picking/MovableItem.h"
#include "game/stages/TutorialHand.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using TestSupport::PointerDriver;

// A screen point with y growing upwards; the strip lies far below it, and ScrollStrip drags it at
// y 120.
constexpr glm::vec2 kTable{540, 1000};  // over the drop zone, above the table

// The tube and cap screens of the authored scene, played from the strip.
class PickingSceneTest : public TestSupport::GameSceneFixture {
protected:
    explicit PickingSceneTest(bool storeOnDisk = false) : GameSceneFixture(storeOnDisk) {}

    void OpenTubeScreen() {
        Wait();
        Tap("ButtonStart");
        Wait();
        ASSERT_EQ(FrontScreen(), "SelectTubeScreen");
    }
    // Looked up on each call, so a reference kept from an earlier screen does not follow the
    // change to the next one.
    Engine::GameObject& Screen() const { return Tamber::UI::UIManager::CurrentScreen()->GetGameObject(); }
    Fireworks::ItemDragManager& Strip() const { return *Screen().GetComponent<Fireworks::ItemDragManager>(); }
    Engine::Transform& Cells() const { return *Screen().GetTransform().Find("Strip")->Find("Content"); }
    // The centre as it is now. Scrolling moves the cells, so take the point right before pressing
    // and keep it if the way back is needed.
    glm::vec2 Cell(std::size_t i) const { return TestSupport::ScreenCenter(Cells().GetChild(i).GetGameObject()); }
    // A cell is locked while either price tag is switched on. ActiveSelf reads the tag's own flag,
    // whatever the state of its parents.
    bool PriceShown(std::size_t i) const {
        const Engine::Transform& cell = Cells().GetChild(i);
        return cell.Find("PriceAd")->GetGameObject().ActiveSelf() ||
               cell.Find("PriceMoney")->GetGameObject().ActiveSelf();
    }
    std::vector<Fireworks::FireworkCraftingData*> Tubes() const {
        return scene->FindObjectsOfType<Fireworks::FireworkCraftingData>();
    }
    // Up out of the strip, over the table, and let go there.
    void DropOnTable(std::size_t cell) {
        const glm::vec2 from = Cell(cell);
        // Goes straight up first, because a sideways drag scrolls the strip instead of taking an
        // item. The Wait afterwards lets the item glide to its place.
        PointerDriver(*scene).Down(from).MoveTo(from + glm::vec2(0, 200), 6).MoveTo(kTable, 10).Wait(5).Up();
        Wait();
    }
    glm::vec2 OnScreen(const Engine::Transform& t) const {
        return glm::vec2(Engine::Camera::Main(*scene)->WorldToScreenPoint(t.Position()));
    }
    // Drags the strip to the left so that cells further on come into view.
    void ScrollStrip(float by) {
        // With 700 the finger goes from x 900 to 200. The two seconds let the strip come to rest
        // before cell positions are read again.
        TestSupport::Drag(*scene, {900, 120}, {900 - by, 120}, 20);
        StepSeconds(2.0f);
    }
};

class PickingSceneOnDiskTest : public PickingSceneTest {
protected:
    // TEST_F creates its fixture without arguments, so choosing the store on disk takes a class of
    // its own.
    PickingSceneOnDiskTest() : PickingSceneTest(true) {}
};

TEST_F(PickingSceneTest, ATubeTakenFromTheStripFollowsTheFingerGlidesIntoPlaceAndLeadsToTheCrafting) {
    OpenTubeScreen();
    auto* audio = scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>();
    // Makes the audio manager log the sounds it plays; the captured "Play" lines are how this test
    // hears them.
    audio->isDebug = true;
    Engine::ScopedLogCapture capture;
    const glm::vec2 from = Cell(0);
    PointerDriver pointer(*scene);
    // 80 pixels up is still within the strip and must not take the tube; the next move, to 200,
    // crosses its edge.
    pointer.Down(from).MoveTo(from + glm::vec2(0, 80), 4);
    EXPECT_TRUE(capture.Lines().empty()) << "still inside the strip";
    pointer.MoveTo(from + glm::vec2(0, 200), 4);
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Play Take"}) << "the finger left the strip";

    pointer.MoveTo(kTable, 10).Wait(3);
    ASSERT_EQ(Tubes().size(), 1u);
    const Engine::Transform& grip =
        *Tubes().front()->GetGameObject().GetComponent<Fireworks::MovableItem>()->grippingPosition;
    // Two points in different directions, since a tube that merely stayed near the first could
    // pass a single check.
    for (const glm::vec2 at : {glm::vec2(700, 1100), glm::vec2(400, 900)}) {
        pointer.MoveTo(at, 5);
        EXPECT_LT(glm::distance(OnScreen(grip), at), 12.0f) << "the tube rides under the finger";
    }
    EXPECT_FALSE(Shown("ButtonContinue"));
    pointer.Up();
    Wait();
    Fireworks::FireworkCraftingData& tube = *Tubes().front();
    const auto* movable = tube.GetGameObject().GetComponent<Fireworks::MovableItem>();
    const Engine::Transform* spot =
        scene->Find("CraftingSpot") ? &scene->Find("CraftingSpot")->GetTransform() : nullptr;
    ASSERT_NE(spot, nullptr);
    // The tube's crafting position is what lands on the spot, not the origin of the object.
    EXPECT_LT(glm::distance(movable->craftingPosition->Position(), spot->Position()), 1e-3f) << "stands on the spot";
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Play Take", "Play Drop"}));
    ASSERT_TRUE(Shown("ButtonContinue"));

    Tap("ButtonContinue");
    // A second tap while the camera turns starts nothing more.
    ASSERT_TRUE(Shown("ButtonContinue"));
    // Follows the first tap without a wait. If both started the next stage, the stage name or the
    // count of containers below would give it away.
    Tap("ButtonContinue");
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageFilling");
    EXPECT_EQ(stages->CraftingData.Get(), &tube);
    // Counts only containers without a parent, so a part of the same name inside another object is
    // left out.
    int containers = 0;
    for (auto* t : scene->FindObjectsOfType<Engine::Transform>())
        containers += t->GetGameObject().Name() == "PowderCharge" && !t->Parent();
    EXPECT_EQ(containers, 1) << "one powder container on the table";
    EXPECT_TRUE(tube.objectsForCraft.front()->ActiveSelf());
    EXPECT_FALSE(tube.objectsForLaunch.back()->ActiveSelf()) << "craft mode hides the launch stick";
}

TEST_F(PickingSceneTest, LetGoOutsideTheZoneTheTubeShrinksAwayAndEachTripOutLoadsAnew) {
    OpenTubeScreen();
    int loads = 0;
    Strip().onSpawnItem.Add([&loads](Engine::Transform&) { ++loads; });
    const glm::vec2 from = Cell(1);
    PointerDriver pointer(*scene);
    // Out, back in and out again crosses the edge outwards twice, which is why two loads are
    // expected.
    pointer.Down(from).MoveTo(kTable, 12).Wait(3).MoveTo(from, 12).Wait(3).MoveTo(kTable, 12).Wait(3);
    StepFrames(3);
    EXPECT_EQ(loads, 2) << "out, in and out again";
    // Lets go 20 pixels above the cell's centre, which is inside the strip and outside the drop
    // zone.
    pointer.MoveTo(from + glm::vec2(0, 20), 8).Up();
    StepSeconds(1.5f);
    EXPECT_TRUE(Tubes().empty()) << "dropped back on the strip, it shrank away";
    EXPECT_FALSE(Shown("ButtonContinue"));
    EXPECT_FALSE(Strip().CurrentItem);
}

TEST_F(PickingSceneTest, DraggingAlongTheStripOnlyScrollsIt) {
    OpenTubeScreen();
    const float before = Cell(0).x;
    {
        // The cells stay under the finger, frame by frame, once the drag has begun.
        PointerDriver pointer(*scene);
        // The first 40 pixels get the drag under way. Cells are compared with the finger only
        // after that, as they need not follow before the drag has begun.
        pointer.Down(Cell(1)).MoveTo(Cell(1) - glm::vec2(40, 0), 2);
        for (int step = 0; step < 5; ++step) {
            // Read again for each step, so every frame is judged alone and small errors do not add
            // up.
            const float x = Cell(1).x;
            pointer.MoveTo(pointer.Position() - glm::vec2(60, 0), 1);
            EXPECT_NEAR(Cell(1).x, x - 60.0f, 1.0f) << "step " << step;
        }
        pointer.Up();
        StepSeconds(2.0f);
    }
    // The finger travelled 40 and then 5 times 60 pixels, 340 in all. Asking for 300 leaves room
    // for what is lost before the drag begins.
    EXPECT_LT(Cell(0).x, before - 300.0f);
    EXPECT_TRUE(Tubes().empty());
    EXPECT_FALSE(Strip().CurrentItem);
}

TEST_F(PickingSceneTest, AnAdLockedCellUnlocksWithOneTap) {
    OpenTubeScreen();
    ASSERT_TRUE(PriceShown(2));
    TestSupport::Tap(*scene, Cell(2));
    StepFrames(2);
    EXPECT_FALSE(PriceShown(2));
    // The vanished price tag alone would not prove the unlock, so the cell is also used.
    DropOnTable(2);
    EXPECT_TRUE(Shown("ButtonContinue")) << "the unlocked tube can be used";
}

TEST_F(PickingSceneOnDiskTest, AMoneyLockedCellIsBoughtWhenAffordableAndStaysBoughtAfterARestart) {
    OpenTubeScreen();
    auto* money = Tamber::Currency::CurrencyManager::Money();
    // The amounts below rest on this: 200 pays for the cell at 150 and leaves 50, which is too
    // little for the one at 400.
    ASSERT_EQ(money->CurrentValue(), 200);
    auto* audio = scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>();
    audio->isDebug = true;
    {
        Engine::ScopedLogCapture capture;
        ASSERT_TRUE(PriceShown(3));  // 150
        TestSupport::Tap(*scene, Cell(3));
        StepSeconds(0.4f);
        EXPECT_EQ(money->CurrentValue(), 200) << "a purchase asks first";
        ASSERT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 1);
        TapShown("ButtonCancel");
        StepSeconds(0.4f);
        EXPECT_EQ(money->CurrentValue(), 200);
        EXPECT_TRUE(PriceShown(3)) << "not now keeps it locked";
        TestSupport::Tap(*scene, Cell(3));
        StepSeconds(0.4f);
        TapShown("ButtonBuy");
        StepFrames(2);
        // The window must be gone and must not have opened a second time after the purchase.
        EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 0) << "asked once";
        EXPECT_EQ(money->CurrentValue(), 50);
        EXPECT_FALSE(PriceShown(3));
        EXPECT_NE(scene->Find("UnlockSpark"), nullptr) << "the unlock celebrates";
        StepSeconds(1.0f);
        EXPECT_EQ(scene->Find("UnlockSpark"), nullptr) << "and its sparks clear away";
        const auto& played = capture.Lines();
        EXPECT_NE(std::find(played.begin(), played.end(), "Play Purchase"), played.end());
    }
    {
        // 400 is out of reach: nothing changes but the counter's reaction.
        Engine::ScopedLogCapture capture;
        auto* label = scene->Find("MoneyText")->GetComponent<Engine::Text>();
        // Taken before the tap, so the flash can be told from the resting colour and its return
        // checked.
        const glm::vec4 calm = label->Color();
        TestSupport::Tap(*scene, Cell(4));
        StepFrames(10);
        EXPECT_EQ(money->CurrentValue(), 50);
        EXPECT_TRUE(PriceShown(4));
        const auto& played = capture.Lines();
        // This block has its own capture, so the sound of the earlier purchase cannot be found
        // here.
        EXPECT_EQ(std::find(played.begin(), played.end(), "Play Purchase"), played.end());
        EXPECT_NE(label->Color(), calm) << "the counter flashes";
        StepSeconds(1.0f);
        EXPECT_EQ(label->Color(), calm);
    }

    Restart();
    OpenTubeScreen();
    // Fetched anew, as the pointer taken at the top was obtained before the restart.
    EXPECT_EQ(Tamber::Currency::CurrencyManager::Money()->CurrentValue(), 50);
    EXPECT_FALSE(PriceShown(3)) << "the purchase was kept";
    EXPECT_TRUE(PriceShown(4));
}

TEST_F(PickingSceneTest, TheCapStageOffersAUniqueCapAloneAndOtherwiseTheWholeCatalogue) {
    // Crimson, then Starlight (bought, at the end of the strip) whose cap is its own.
    struct Case {
        std::size_t cell;
        bool buyFirst;
        std::size_t caps;
    };
    // Cell 0 leads to all 5 caps, while cell 6 has to be unlocked first and offers just its own.
    for (const Case c : {Case{0, false, 5u}, Case{6, true, 1u}}) {
        SCOPED_TRACE(c.cell);
        OpenTubeScreen();
        // Cells past index 4 have to be scrolled into view before they can be tapped or dragged.
        if (c.cell > 4) ScrollStrip(700);
        if (c.buyFirst) {
            TestSupport::Tap(*scene, Cell(c.cell));
            StepSeconds(0.4f);
            // A money price asks in a window, while an ad price unlocks at the tap, so the buy
            // button is pressed only if a window came up.
            if (Tamber::UI::UIManager::GetCountWindowInStack() > 0) TapShown("ButtonBuy");
            StepSeconds(0.5f);  // the window's dimmer fades away
            ASSERT_FALSE(PriceShown(c.cell));
        }
        DropOnTable(c.cell);
        ASSERT_TRUE(Strip().CurrentItem);
        // Kept now, because on the cap screen Strip() returns that screen's manager, whose current
        // item is the cap.
        Engine::Transform* tube = Strip().CurrentItem.Get();
        Tap("ButtonContinue");
        Wait();
        // The powder stages are passed over here; their own tests play them.
        // One at a time: a screen shown and left within one fade would stay up over the next.
        while (stages->GetCurrentStageName() != "StageSelectCap") {
            // Arriving at the launch means the cap stage was skipped; failing here also ends a
            // loop that would otherwise run on.
            ASSERT_NE(stages->GetCurrentStageName(), "StageLaunch");
            stages->StartNextCraftingStage();
            Wait();
        }
        ASSERT_EQ(FrontScreen(), "SelectCapScreen");
        EXPECT_EQ(Cells().ChildCount(), c.caps);
        EXPECT_FALSE(Shown("ButtonContinue"));

        DropOnTable(0);
        ASSERT_TRUE(Shown("ButtonContinue"));
        Engine::Transform& cap = *Strip().CurrentItem;
        EXPECT_LT(glm::distance(cap.Position(), tube->Find("CapPoint")->Position()), 1e-3f) << "on top of the tube";
        if (c.buyFirst) {
            // Leaving by the menu instead: the table is cleared of tube and cap.
            const Engine::Ref<Engine::Transform> placedCap(&cap);
            Tap("ButtonMenu");
            StepSeconds(0.5f);
            TapShown("ButtonLeave");
            Wait();
            ASSERT_EQ(FrontScreen(), "StartScreen");
            StepFrames(2);
            // The Ref turns false once the cap is destroyed, so this can be checked without
            // touching the cap itself.
            EXPECT_FALSE(placedCap);
            EXPECT_TRUE(Tubes().empty()) << "the menu cleared the table";
            // This is the last case, so it needs no restart after it.
            continue;
        }
        Tap("ButtonContinue");
        Wait();
        EXPECT_EQ(cap.Parent(), tube) << "the cap is part of the tube now";
        EXPECT_EQ(stages->GetCurrentStageName(), "StageLaunch");
        // The next case begins from the start screen with an empty table, as OpenTubeScreen
        // expects.
        Restart();
    }
}

TEST_F(PickingSceneOnDiskTest, TheTutorialHandShowsUntilTheFirstTubeIsPutOnTheTable) {
    OpenTubeScreen();
    Engine::GameObject* hand = scene->Find("TutorialHand");
    ASSERT_NE(hand, nullptr);
    const glm::vec3 early = hand->GetTransform().Position();
    StepSeconds(0.5f);
    EXPECT_NE(hand->GetTransform().Position(), early) << "it shows the gesture";

    // Let go outside: not learnt yet.
    const glm::vec2 from = Cell(0);
    // The tube leaves the strip but is brought back before release, so taking it out is not enough
    // to end the lesson.
    PointerDriver(*scene).Down(from).MoveTo(kTable, 10).Wait(3).MoveTo(from, 10).Up();
    StepSeconds(1.0f);
    EXPECT_TRUE(hand->ActiveSelf());
    DropOnTable(0);
    EXPECT_FALSE(hand->ActiveSelf());

    Restart();
    OpenTubeScreen();
    // The old pointer belongs to the scene that Restart dropped.
    hand = nullptr;
    // Passing true takes in inactive objects as well, which the hand should be by now; finding it
    // first shows that it is switched off and not merely absent.
    for (auto* h : Screen().GetComponentsInChildren<Fireworks::TutorialHand>(true)) hand = &h->GetGameObject();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->ActiveSelf()) << "learnt for good";
}

}  // namespace
