/*
 * Checks that a horizontal layout places its active children side by side and sets its own width
 * to fit them. The fixture builds a canvas with one row, Cell adds children in order, and a frame
 * must run before positions are read, because the layout does its work during the frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

class HorizontalLayoutTest : public TestSupport::SceneFixture {
protected:
    HorizontalLayoutTest() {
        auto& canvas = scene->CreateObject<Engine::RectTransform>("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& row = scene->CreateObject<Engine::RectTransform>("Row", &canvas.GetTransform());
        rowRect = static_cast<Engine::RectTransform*>(&row.GetTransform());
        // Anchors and pivot at the lower-left corner make the size delta the row's actual size.
        // The starting width of 10 fits no test, so a correct width must come from the layout,
        // while the height of 300 has to stay.
        rowRect->SetAnchors({0, 0}, {0, 0});
        rowRect->SetPivot({0, 0});
        rowRect->SetSizeDelta({10, 300});
        layout = &row.AddComponent<Engine::HorizontalLayout>();
        layout->paddingLeft = 20;
        layout->paddingRight = 30;
        layout->paddingBottom = 5;
        layout->spacing = 10;
    }
    Engine::RectTransform& Cell(float width) {
        auto& go = scene->CreateObject<Engine::RectTransform>("Cell", rowRect);
        auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
        rect.SetSizeDelta({width, 200});
        return rect;
    }
    Engine::RectTransform* rowRect = nullptr;
    Engine::HorizontalLayout* layout = nullptr;
};

TEST_F(HorizontalLayoutTest, LinesUpActiveChildrenAndFitsItsWidthWithinTheFrame) {
    auto& a = Cell(100);
    auto& b = Cell(50);
    auto& c = Cell(70);
    StepFrames(1);
    // The left padding gives 20, then 20 + 100 + 10 = 130 and 130 + 50 + 10 = 190. The row ends at
    // 190 + 70 + 30 = 290.
    EXPECT_EQ(a.AnchoredPosition(), glm::vec2(20, 5));
    EXPECT_EQ(b.AnchoredPosition(), glm::vec2(130, 5));
    EXPECT_EQ(c.AnchoredPosition(), glm::vec2(190, 5));
    EXPECT_EQ(rowRect->SizeDelta(), glm::vec2(290, 300));

    b.GetGameObject().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(c.AnchoredPosition(), glm::vec2(130, 5)) << "an inactive child takes no room";
    EXPECT_EQ(rowRect->SizeDelta(), glm::vec2(230, 300));
}

// Only what changed is set each frame, so what moved a child must still be undone.
TEST_F(HorizontalLayoutTest, PutsBackAChildMovedReanchoredOrResizedSinceTheLastFrame) {
    auto& a = Cell(100);
    auto& b = Cell(50);
    StepFrames(1);
    // Moves the child through its transform rather than its anchored position; the layout has to
    // notice this too.
    a.SetLocalPosition(a.LocalPosition() + glm::vec3(7, 9, 0));
    b.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    b.SetPivot({1, 1});
    StepFrames(1);
    EXPECT_EQ(a.AnchoredPosition(), glm::vec2(20, 5));
    EXPECT_EQ(b.AnchoredPosition(), glm::vec2(130, 5));
    EXPECT_EQ(b.AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(b.Pivot(), glm::vec2(0, 0));

    // A child's width is input to the layout and is kept: b moves to 20 + 60 + 10 = 90 and the row
    // shrinks to 90 + 50 + 30 = 170.
    a.SetSizeDelta({60, 200});
    StepFrames(1);
    EXPECT_EQ(b.AnchoredPosition(), glm::vec2(90, 5));
    EXPECT_EQ(rowRect->SizeDelta(), glm::vec2(170, 300));
}

}  // namespace
