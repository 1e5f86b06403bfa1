/*
 * Calls the event system directly to check how a press or drag ends when its pointer is cancelled.
 * Events go in first, then one tick runs, and only after that is the log compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Lines = std::vector<std::string>;

class Presses : public Engine::Component,
                public Engine::IPointerDownHandler,
                public Engine::IPointerUpHandler,
                public Engine::IPointerClickHandler,
                public Engine::IBeginDragHandler,
                public Engine::IDragHandler,
                public Engine::IEndDragHandler {
public:
    // The list belongs to the caller and must outlive the events sent to this component.
    explicit Presses(Lines& sink) : log(sink) {}
    void OnPointerDown(Engine::PointerEventData&) override { log.push_back("Down"); }
    void OnPointerUp(Engine::PointerEventData&) override { log.push_back("Up"); }
    void OnPointerClick(Engine::PointerEventData&) override { log.push_back("Click"); }
    void OnBeginDrag(Engine::PointerEventData&) override { log.push_back("BeginDrag"); }
    // Writes nothing, so the log shows where a drag begins and ends whatever the number of moves.
    void OnDrag(Engine::PointerEventData&) override {}
    void OnEndDrag(Engine::PointerEventData&) override { log.push_back("EndDrag"); }

private:
    Lines& log;
};

class PointerCancelTest : public UiTests::UiFixture {};

// A touch the system takes away (a call comes in, a gesture of the browser's) ends the press, never as a click.
TEST_F(PointerCancelTest, ACancelledPressOrDragEndsWithoutAClick) {
    Lines log;
    Panel("button", {100, 100, 200, 200}).GetGameObject().AddComponent<Presses>(log);
    Engine::EventSystem& events = scene->Events();

    events.PointerDown({150, 150});
    events.PointerCancel();
    scene->Tick(1.0f / 60.0f);
    // The exchange also empties the log for the next gesture.
    EXPECT_EQ(std::exchange(log, {}), (Lines{"Down", "Up"}));
    EXPECT_FALSE(events.IsPointerPressed());

    events.PointerDown({150, 150});
    // 50 pixels from the press, far enough to start a drag before the cancel.
    events.PointerMove({200, 150});
    events.PointerCancel();
    events.PointerUp({150, 150});  // a late lift of the cancelled touch is no new press
    scene->Tick(1.0f / 60.0f);
    // A cancelled drag ends in the same order as a released one, Up before EndDrag, and the late
    // lift adds no second Up.
    EXPECT_EQ(log, (Lines{"Down", "BeginDrag", "Up", "EndDrag"}));

    // Another pointer's cancel leaves this press alone.
    log.clear();
    // The control case: the press of pointer 0 outlives the cancel of pointer 1 and still clicks.
    events.PointerDown({150, 150}, 0);
    events.PointerCancel(1);
    events.PointerUp({150, 150}, 0);
    scene->Tick(1.0f / 60.0f);
    EXPECT_EQ(log, (Lines{"Down", "Up", "Click"}));
}

}  // namespace
