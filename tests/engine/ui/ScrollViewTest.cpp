/*
 * Drags, releases and disables a scroll view and checks where its content ends up. The content's
 * anchored x is the scroll position: 0 at the left end and 1080 - 3000 = -1920 at the right end.
 * Drags reach the view either directly, from a press on a gap between cells, or through a cell
 * that forwards them, and both ways must behave alike.
 */
#include <gtest/gtest.h>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PointerDriver.h"

namespace {

using Engine::PointerEventData;
using Engine::RectTransform;
using Engine::ScrollView;
using TestSupport::PointerDriver;

// A strip cell: takes the drag itself and passes the same event on to the scroll view.
class ForwardingCell : public Engine::Component,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    // Held through a Ref, and the event is handed on unchanged, so the view reads the same pointer
    // positions as in a direct drag.
    explicit ForwardingCell(ScrollView& target) : scroll(target) {}
    void OnBeginDrag(PointerEventData& d) override { scroll->OnBeginDrag(d); }
    void OnDrag(PointerEventData& d) override { scroll->OnDrag(d); }
    void OnEndDrag(PointerEventData& d) override { scroll->OnEndDrag(d); }

private:
    Engine::Ref<ScrollView> scroll;
};

// A 1080-wide viewport at y 100..400 over 3000 units of content: ten 250-wide cells with gaps of 50.
class ScrollViewTest : public UiTests::UiFixture {
protected:
    void SetUp() override {
        viewport.GetGameObject().AddComponent<Engine::RectMask>();
        // Anchored to the viewport's left edge over its full height, so the size delta means a
        // width of 3000 and a height equal to the viewport's. With the pivot at x 0, the anchored
        // x is the content's left edge.
        content.SetAnchors({0, 0}, {0, 1});
        content.SetPivot({0, 0.5f});
        content.SetSizeDelta({3000, 0});
        content.SetAnchoredPosition({0, 0});
        scroll.content = content;
        for (int i = 0; i < 10; ++i)
            Panel("cell", {static_cast<float>(i) * 300 + 25, 25, 250, 250}, &content)
                .GetGameObject()
                .AddComponent<ForwardingCell>(scroll);
        StepFrames(1);
    }
    float X() const { return content.AnchoredPosition().x; }

    // Declared first because the next two members are initialised from it, and members are
    // initialised in order of declaration.
    RectTransform& viewport = Panel("viewport", {0, 100, 1080, 300});
    ScrollView& scroll = viewport.GetGameObject().AddComponent<ScrollView>();
    RectTransform& content = Box("content", {0, 0, 0, 0}, &viewport);
};

// Cell 1 spans x 325 to 575 and cell 2 starts at 625, so 600 falls between them and 450 falls on
// cell 1.
constexpr glm::vec2 kOnGap{600, 250};
constexpr glm::vec2 kOnCell{450, 250};

TEST_F(ScrollViewTest, FollowsADragThenCoastsAndSettlesWithinTheContent) {
    for (glm::vec2 start : {kOnGap, kOnCell}) {
        SCOPED_TRACE(start == kOnGap ? "dragged on the viewport" : "dragged on a forwarding cell");
        content.SetAnchoredPosition({0, 0});
        PointerDriver pointer(*scene);
        pointer.Down(start).MoveTo(start - glm::vec2(400, 0), 10);
        // It follows from where the press became a drag: the first 40-pixel move.
        EXPECT_NEAR(X(), -360, 1e-3f);
        EXPECT_TRUE(scroll.IsDragging());
        pointer.Up();
        EXPECT_LT(scroll.Velocity().x, -500);
        const float released = X();
        pointer.Wait(10);
        EXPECT_LT(X(), released - 100) << "inertia carries it on";
        // Long enough for the inertia to die out, which also leaves the view at rest for the
        // second start point.
        pointer.Wait(600);
        EXPECT_EQ(scroll.Velocity(), glm::vec2(0));
        EXPECT_LE(X(), 0);
        EXPECT_GE(X(), -(3000 - 1080));
    }
}

TEST_F(ScrollViewTest, DisabledItNeitherFollowsNorCoastsAndReEnabledItFollowsOnWithoutAJump) {
    PointerDriver pointer(*scene);
    // Five moves of 40 pixels, the first of which only starts the drag, so the content stands at
    // -160.
    pointer.Down(kOnCell).MoveTo(kOnCell - glm::vec2(200, 0), 5);
    const float before = X();
    scroll.SetEnabled(false);
    // The cell goes on forwarding while the view is disabled, so the view itself has to ignore
    // these drags.
    pointer.MoveTo(kOnCell - glm::vec2(400, 0), 5);
    EXPECT_EQ(X(), before);
    EXPECT_FALSE(scroll.IsDragging());

    scroll.SetEnabled(true);
    // The first move sets a new starting point and the second scrolls by 40, so the 200 pixels
    // travelled while disabled are not caught up.
    pointer.MoveTo(kOnCell - glm::vec2(440, 0), 1).MoveTo(kOnCell - glm::vec2(480, 0), 1);
    EXPECT_NEAR(X(), before - 40, 1e-3f) << "it picks the drag up where the pointer is";

    pointer.MoveTo(kOnCell - glm::vec2(880, 0), 10).Up();
    pointer.Wait(2);
    // The view must be coasting here, or the checks that it stops would prove nothing.
    ASSERT_LT(scroll.Velocity().x, 0.0f);
    scroll.SetEnabled(false);
    const float coasting = X();
    pointer.Wait(30);
    EXPECT_EQ(X(), coasting);
    scroll.SetEnabled(true);
    pointer.Wait(30);
    EXPECT_EQ(X(), coasting) << "the inertia was dropped, not paused";
}

TEST_F(ScrollViewTest, PulledPastItsEndElasticContentSpringsBackAndClampedContentStops) {
    for (auto type : {ScrollView::EnMovementType::ELASTIC, ScrollView::EnMovementType::CLAMPED}) {
        SCOPED_TRACE(type == ScrollView::EnMovementType::ELASTIC ? "elastic" : "clamped");
        scroll.movementType = type;
        content.SetAnchoredPosition({0, 0});
        PointerDriver pointer(*scene);
        // The content already stands at its left end, so pulling right takes it past the limit.
        // Following freely it would reach 360, as the first of the ten moves only starts the drag.
        pointer.Down(kOnGap).MoveTo(kOnGap + glm::vec2(400, 0), 10);
        if (type == ScrollView::EnMovementType::ELASTIC) {
            EXPECT_GT(X(), 10);
            EXPECT_LT(X(), 360) << "it gives less than the pointer moved";
        } else {
            // Exact, since clamped content may not leave the end even for a moment.
            EXPECT_EQ(X(), 0);
        }
        pointer.Up().Wait(60);
        EXPECT_NEAR(X(), 0, 0.5f);
        EXPECT_EQ(scroll.Velocity(), glm::vec2(0));
    }
}

// The value 1 puts the content at -1920, where both right edges meet, and 0.5 puts it halfway, at
// -960.
TEST_F(ScrollViewTest, NormalizedPositionRunsFromTheLeftEndToTheRightEnd) {
    EXPECT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
    scroll.SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content.WorldRect().XMax(), viewport.WorldRect().XMax(), 1e-3f);
    scroll.SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -(3000 - 1080) / 2.0f, 1e-3f);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.5f, 1e-5f);
}

}  // namespace
