/*
 * Drives simulated pointers over panels and checks which object receives each event, in what order
 * and with which data. Recorder components write into the fixture's one log, so lines from several
 * objects keep their true order. Take returns that log and empties it, so a comparison covers what
 * happened since the last Take. Buttons, trigger hooks and direct raycasts check second pointers,
 * bubbling and hit order. Rectangles are x, y, width and height relative to the parent, and in
 * these tests one canvas unit is one screen pixel.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using Engine::EnPointerEventType;
using Engine::GameObject;
using Engine::PointerEventData;
using TestSupport::PointerDriver;
using Lines = std::vector<std::string>;

// Writes "name:Event" for every pointer event, with the click count on enter and exit.
class Recorder : public Engine::Component,
                 public Engine::IPointerEnterHandler,
                 public Engine::IPointerExitHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerClickHandler,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler {
public:
    // Keeps a reference to the sink, so the list must outlive the last event sent to this
    // component.
    Recorder(Lines& sink, std::string tag) : log(sink), name(std::move(tag)) {}
    void OnPointerEnter(PointerEventData& d) override { Note("Enter" + std::to_string(d.clickCount)); }
    void OnPointerExit(PointerEventData& d) override { Note("Exit" + std::to_string(d.clickCount)); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    // Clears the flag so that the next gesture writes its first Drag again.
    void OnBeginDrag(PointerEventData& d) override {
        Note("BeginDrag");
        loggedDrag = false;
        lastDrag = d;
    }
    void OnDrag(PointerEventData& d) override {
        // Only the first drag of a gesture is written, so logs stay readable.
        if (!loggedDrag) Note("Drag");
        loggedDrag = true;
        // Stored on each drag, logged or not, so a test reads the data of the latest move.
        lastDrag = d;
    }
    void OnEndDrag(PointerEventData& d) override {
        Note("EndDrag");
        lastDrag = d;
    }
    // A copy, because tests read it after the handler has returned.
    PointerEventData lastDrag;

private:
    void Note(const std::string& what) { log.push_back(name + ":" + what); }
    Lines& log;
    std::string name;
    bool loggedDrag = false;
};

class EventSystemTest : public UiTests::UiFixture {
protected:
    // Tags the recorder with the object's own name, so expected lines use the names passed to
    // Panel.
    Recorder& Recorded(Engine::RectTransform& rect) {
        return rect.GetGameObject().AddComponent<Recorder>(log, rect.GetGameObject().Name());
    }
    Lines Take() { return std::exchange(log, {}); }
    Lines log;
};

// The enter comes before the down and the exit after the click, both with count 0. Panel b lies
// outside the tap, so its recorder must add nothing.
TEST_F(EventSystemTest, ATapSendsDownUpAndClickToTheObjectUnderThePointer) {
    Recorded(Panel("a", {100, 100, 200, 200}));
    Recorded(Panel("b", {400, 100, 200, 200}));
    TestSupport::Tap(*scene, {150, 150});
    EXPECT_EQ(Take(), (Lines{"a:Enter0", "a:Down", "a:Up", "a:Click", "a:Exit0"}));
}

// A travel of exactly 10 pixels still clicks while 10.5 drags, so the limit itself belongs to the
// click. The 300 case ends at x 450, inside b, which spans 400 to 600.
TEST_F(EventSystemTest, PastTheThresholdAPressBecomesADragOfThePressedObjectAndDoesNotClick) {
    struct Case {
        float travel;
        bool drags;
    };
    for (const Case c : {Case{10.0f, false}, Case{10.5f, true}, Case{300.0f, true}}) {
        SCOPED_TRACE(c.travel);
        // Holds both panels of a case, so destroying it clears them before the next case creates
        // panels with the same names.
        auto& room = Box("room", {0, 0, 1080, 1920});
        Recorder& a = Recorded(Panel("a", {100, 100, 200, 200}, &room));
        Recorded(Panel("b", {400, 100, 200, 200}, &room));
        PointerDriver pointer(*scene);
        pointer.Down({150, 150}).MoveTo({150 + c.travel, 150}, 2);
        // Drops the lines of the press and the moves; the comparisons below are about the release
        // alone.
        Take();
        pointer.Up();
        const Lines ends = Take();
        if (!c.drags) {
            EXPECT_EQ(ends, (Lines{"a:Up", "a:Click", "a:Exit0"}));
        } else if (c.travel < 250) {
            // From x 150 the left edge of b at 400 is 250 pixels away, so a shorter travel is
            // released over a.
            EXPECT_EQ(ends, (Lines{"a:Up", "a:EndDrag", "a:Exit0"}));
        } else {
            // Released over b: the drag still ends on a, where it began.
            EXPECT_EQ(ends, (Lines{"a:Up", "a:EndDrag", "b:Exit0"}));
            EXPECT_EQ(a.lastDrag.position, glm::vec2(450, 150));
            EXPECT_EQ(a.lastDrag.pressPosition, glm::vec2(150, 150));
            // The event goes to a, but its data names the object under the pointer, which is how a
            // drag source learns where it was dropped.
            EXPECT_EQ(a.lastDrag.hoveredObject.Get(), scene->Find("b"));
        }
        scene->Destroy(room.GetGameObject());
        StepFrames(1);
    }
}

TEST_F(EventSystemTest, DragEventsComeInOrderWithTheirData) {
    Recorder& a = Recorded(Panel("a", {100, 100, 200, 200}));
    Recorded(Panel("b", {400, 100, 200, 200}));
    PointerDriver pointer(*scene);
    pointer.Down({150, 150}).MoveTo({155, 150});
    EXPECT_EQ(Take(), (Lines{"a:Enter0", "a:Down"})) << "within the threshold nothing drags";
    // Four moves of 73.75 pixels stop at x 228.75, 302.5, 376.25 and 450. The first passes the
    // threshold inside a, the second is beyond its right edge at 300, the third is in the gap and
    // the last is on b.
    pointer.MoveTo({450, 150}, 4);
    EXPECT_EQ(Take(), (Lines{"a:BeginDrag", "a:Drag", "a:Exit1", "b:Enter1"})) << "exit and enter while dragging";
    EXPECT_TRUE(a.lastDrag.dragging);
    // The count is 1 during the drag although this press will not end in a click.
    EXPECT_EQ(a.lastDrag.clickCount, 1);
    EXPECT_EQ(a.lastDrag.pressedObject.Get(), &a.GetGameObject());
    // The delta covers one move, 73.75 pixels, not the distance since the press.
    EXPECT_EQ(a.lastDrag.delta, glm::vec2((450 - 155) / 4.0f, 0));
}

TEST_F(EventSystemTest, EnterAndExitCarryTheClickCountOfThePress) {
    auto& zone = Panel("zone", {100, 100, 200, 200});
    auto& strip = Panel("strip", {400, 100, 200, 200});
    Recorded(zone);
    // A drop zone bound through hooks, as a scene does it.
    auto& trigger = strip.GetGameObject().AddComponent<Engine::EventTrigger>();
    trigger.Add(EnPointerEventType::POINTER_ENTER,
                [&](PointerEventData& d) { log.push_back("strip:Enter" + std::to_string(d.clickCount)); });
    trigger.Add(EnPointerEventType::POINTER_EXIT,
                [&](PointerEventData& d) { log.push_back("strip:Exit" + std::to_string(d.clickCount)); });

    PointerDriver pointer(*scene);
    pointer.MoveTo({500, 150});
    pointer.MoveTo({150, 150});
    EXPECT_EQ(Take(), (Lines{"strip:Enter0", "strip:Exit0", "zone:Enter0"})) << "hovering without a press";
    // No new enter comes with the press, since the pointer already hovers over zone. Each way
    // takes three moves, with stops at x 266.67 in zone and 383.33 in the gap, so one object is
    // left before the other is entered. Zone keeps the drag all along; its later drags are not
    // logged.
    pointer.Down({150, 150}).MoveTo({500, 150}, 3).MoveTo({150, 150}, 3);
    EXPECT_EQ(Take(), (Lines{"zone:Down", "zone:BeginDrag", "zone:Drag", "zone:Exit1", "strip:Enter1", "strip:Exit1",
                             "zone:Enter1"}));
    pointer.Up();
    EXPECT_EQ(Take(), (Lines{"zone:Up", "zone:EndDrag", "zone:Exit0"})) << "the lifted finger leaves with count 0";
}

TEST_F(EventSystemTest, MovingOntoAChildDoesNotLeaveTheParent) {
    auto& parent = Panel("parent", {100, 100, 600, 600});
    // Relative to the parent, so it covers 200 to 300 on screen: the point 150 is on the parent
    // alone and 250 is on the child.
    auto& child = Panel("child", {100, 100, 100, 100}, &parent);
    Recorded(parent);
    Recorded(child);
    PointerDriver pointer(*scene);
    pointer.MoveTo({150, 150});
    pointer.MoveTo({250, 250});
    pointer.MoveTo({150, 150});
    EXPECT_EQ(Take(), (Lines{"parent:Enter0", "child:Enter0", "child:Exit0"}));
}

// The leaf is what the pointer hits, and middle has no handler, so an event the leaf does not take
// must pass through both to reach the parent.
TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheTree) {
    auto& parent = Panel("parent", {100, 100, 600, 600});
    auto& middle = Box("middle", {0, 0, 600, 600}, &parent);
    auto& leaf = Panel("leaf", {100, 100, 100, 100}, &middle);
    Recorded(parent);
    // A trigger only takes the events it has entries for; the rest bubble past it.
    auto& trigger = leaf.GetGameObject().AddComponent<Engine::EventTrigger>();
    trigger.Add(EnPointerEventType::POINTER_DOWN, [&](PointerEventData&) { log.push_back("leaf:Down"); });
    TestSupport::Tap(*scene, {250, 250});
    // Each event looks for its own handler: the leaf taking the Down does not keep Up and Click
    // from the parent.
    EXPECT_EQ(Take(), (Lines{"parent:Enter0", "leaf:Down", "parent:Up", "parent:Click", "parent:Exit0"}));
}

TEST_F(EventSystemTest, ASecondPointerIsIgnoredWhileTheFirstIsDown) {
    auto& a = Panel("a", {100, 100, 200, 200});
    auto& b = Panel("b", {400, 100, 200, 200});
    int clicksA = 0, clicksB = 0;
    a.GetGameObject().AddComponent<Engine::Button>().onClick.Add([&] { ++clicksA; });
    b.GetGameObject().AddComponent<Engine::Button>().onClick.Add([&] { ++clicksB; });

    PointerDriver first(*scene, 0);
    PointerDriver second(*scene, 1);
    first.Down({150, 150});
    // Presses b and lifts over a, so a wrongly accepted second pointer would show up as a changed
    // click count or as the current pointer id below.
    second.Down({500, 150}).MoveTo({150, 150}).Up();
    EXPECT_EQ(scene->Events().CurrentData().pointerId, 0);
    first.Up();
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    TestSupport::Tap(*scene, {500, 150}, 1);
    EXPECT_EQ(clicksB, 1) << "once the first pointer is up, another may press";
}

TEST_F(EventSystemTest, AnObjectDeactivatedOrDestroyedMidGestureGetsNothingMore) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        auto& room = Box("room", {0, 0, 1080, 1920});
        auto& a = Panel("a", {100, 100, 200, 200}, &room);
        Recorded(a);
        PointerDriver pointer(*scene);
        // Two moves of 25 pixels; the first already passes the threshold, so the object is lost in
        // the middle of a drag.
        pointer.Down({150, 150}).MoveTo({200, 150}, 2);
        EXPECT_EQ(Take(), (Lines{"a:Enter0", "a:Down", "a:BeginDrag", "a:Drag"}));
        if (destroy)
            scene->Destroy(a.GetGameObject());
        else
            a.GetGameObject().SetActive(false);
        // A frame passes after the object is gone, then the gesture goes on and ends. No Exit, Up
        // or EndDrag may reach the old recorder.
        pointer.Wait(1).MoveTo({250, 150}, 2).Up();
        EXPECT_TRUE(Take().empty());
        TestSupport::Tap(*scene, {150, 150});
        EXPECT_TRUE(Take().empty()) << "nothing is left to hit there";
        scene->Destroy(room.GetGameObject());
        StepFrames(1);
    }
}

// Within a canvas a child beats its parent and a later sibling an earlier one; between canvases
// the sort order decides.
TEST_F(EventSystemTest, TheTopmostRaycastTargetTakesTheHit) {
    Panel("back", {0, 0, 1080, 1920});
    auto& first = Panel("first", {100, 100, 400, 400});
    Panel("child over parent", {100, 100, 100, 100}, &first);
    Panel("later sibling", {300, 300, 400, 400});
    auto& hidden = Panel("inactive", {0, 0, 1080, 1920});
    // This panel and the next two cover the whole screen and come later than the others, so any of
    // them would win most cases if it still took hits.
    hidden.GetGameObject().SetActive(false);
    Panel("disabled", {0, 0, 1080, 1920}).GetGameObject().GetComponent<Engine::Image>()->SetEnabled(false);
    Panel("not a target", {0, 0, 1080, 1920}).GetGameObject().GetComponent<Engine::Image>()->raycastTarget = false;
    auto& mask = Box("mask", {800, 800, 100, 100});
    mask.GetGameObject().AddComponent<Engine::RectMask>();
    // Spans 100 to 1100 on screen, but the mask leaves only 800 to 900 open to hits.
    Panel("clipped", {-700, -700, 1000, 1000}, &mask);

    auto& overlay = scene->CreateObject<Engine::RectTransform>("overlay canvas");
    auto& overlayCanvas = overlay.AddComponent<Engine::Canvas>();
    Panel("on top", {900, 1700, 100, 100}, &overlay.GetTransform());
    overlayCanvas.sortOrder = 1;
    // A later canvas with a lower order sits below.
    auto& under = scene->CreateObject<Engine::RectTransform>("under canvas");
    under.AddComponent<Engine::Canvas>().sortOrder = -1;
    // Created last and as large as the screen, so only its canvas's lower order keeps it beneath
    // back.
    Panel("below everything", {0, 0, 1080, 1920}, &under.GetTransform());

    struct Case {
        glm::vec2 at;
        const char* hit;
    };
    const Case cases[] = {
        {{50, 50}, "back"},
        {{150, 150}, "first"},
        {{250, 250}, "child over parent"},
        {{450, 450}, "later sibling"},
        {{850, 850}, "clipped"},
        {{650, 250}, "back"},  // the clipped panel reaches here, its mask does not
        {{950, 1750}, "on top"},
    };
    for (const auto& c : cases) {
        const GameObject* hit = scene->Events().Raycast(c.at);
        ASSERT_NE(hit, nullptr) << c.hit;
        EXPECT_EQ(hit->Name(), c.hit) << "at " << c.at.x << ", " << c.at.y;
    }
    const auto all = scene->Events().RaycastAll({250, 250});
    // At this point lie the child, first, back and the panel of the lower canvas, listed from top
    // to bottom. The masked panel also spans the point but is not counted.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.back().gameObject->Name(), "below everything");
}

}  // namespace
