#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/ui/OrientationLayout.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Engine::Rect;
using Engine::RectTransform;

testing::AssertionResult Near(const Rect& a, const Rect& b, float eps = 1e-3f) {
    if (std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.width - b.width) < eps &&
        std::abs(a.height - b.height) < eps)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

class CanvasLayoutTest : public UiTests::UiFixture {
protected:
    void SetScreen(int w, int h) { scene->GetPlatform().SetScreenSize(w, h); }
};

// Reads a transform's world position in Update, where game code and tweens read it.
class PositionProbe : public Engine::Component {
public:
    explicit PositionProbe(const Engine::Transform& watched) : target(watched) {}
    void Update() override { seen = target.Position(); }
    const Engine::Transform& target;
    glm::vec3 seen{0.0f};
};

struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(CanvasLayoutTest, ScaleBlendsWidthAndHeightInLogSpaceAndRootCoversTheScreen) {
    const ScaleCase cases[] = {
        {1080, 1920, 0.5f, 1.0f},               // the reference screen
        {540, 960, 0.3f, 0.5f},                 // same shape: the blend does not matter
        {1080, 2340, 0.0f, 1.0f},               // match width on a taller phone
        {1080, 2340, 1.0f, 2340.0f / 1920.0f},  // match height
        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},  // geometric, not arithmetic, mean
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        SetScreen(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        EXPECT_NEAR(root.Size().x, w / c.scale, 1e-2f);
        EXPECT_NEAR(root.Size().y, h / c.scale, 1e-2f);
        EXPECT_TRUE(Near(root.WorldRect(), {0, 0, w, h}));
    }
}

struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect world;  // on a 540 x 960 screen: canvas units are half pixels
};

TEST_F(CanvasLayoutTest, WorldRectInScreenPixelsForAnchorAndPivotCases) {
    SetScreen(540, 960);
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {220, 455, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {5, 10, 50, 50}},
        {"top-right corner inset", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {485, 925, 50, 25}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {25, 50, 490, 860}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}, {0, 885, 540, 75}},
        {"off-centre pivot moves the rect",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {200, 100},
         {270, 430, 100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rect = static_cast<RectTransform&>(scene->CreateObject<RectTransform>(c.name, &root).GetTransform());
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_TRUE(Near(rect.WorldRect(), c.world));
        // The world position of a UI object is its pivot in screen pixels.
        const glm::vec3 pivotAt = rect.Position();
        EXPECT_NEAR(pivotAt.x, c.world.x + c.pivot.x * c.world.width, 1e-3f);
        EXPECT_NEAR(pivotAt.y, c.world.y + c.pivot.y * c.world.height, 1e-3f);
    }
}

TEST_F(CanvasLayoutTest, ChildrenPlaceInTheirParentsRectangle) {
    SetScreen(540, 960);
    RectTransform& parent = Box("parent", {100, 100, 400, 400});
    RectTransform& child = Box("child", {0, 0, 50, 50}, &parent);
    child.SetAnchors({1, 1}, {1, 1});
    EXPECT_TRUE(Near(child.WorldRect(), {250, 250, 25, 25}));
    // Stretched children follow the parent's size.
    RectTransform& fill = Box("fill", {0, 0, 0, 0}, &parent);
    fill.SetAnchors({0, 0}, {1, 1});
    parent.SetSizeDelta({200, 200});
    EXPECT_TRUE(Near(fill.WorldRect(), {50, 50, 100, 100}));
    EXPECT_TRUE(Near(child.WorldRect(), {150, 150, 25, 25}));
}

TEST_F(CanvasLayoutTest, OffsetsAndSizeSetTheRectangleFromEdges) {
    RectTransform& rect = Box("fitted", {0, 0, 0, 0});
    // What a safe-area fitter does: anchors from screen fractions, no offsets.
    const Rect safe{0, 60, 1080, 1770};
    rect.SetAnchors({safe.x / 1080, safe.y / 1920}, {safe.XMax() / 1080, safe.YMax() / 1920});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    EXPECT_TRUE(Near(rect.WorldRect(), safe));

    rect.SetOffsetMin({20, 30});
    EXPECT_TRUE(Near(rect.WorldRect(), {20, 90, 1060, 1740})) << "the upper-right corner stays";
    rect.SetOffsetMax({-40, -50});
    EXPECT_TRUE(Near(rect.WorldRect(), {20, 90, 1020, 1690})) << "the lower-left corner stays";
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(20, 30));

    rect.SetSize({500, 400});
    EXPECT_NEAR(rect.Size().x, 500, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 400, 1e-3f);
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0, safe.y / 1920)) << "SetSize keeps the anchors";

    // Growing by a band's height, as the safe-area padding does.
    const float before = rect.WorldRect().height;
    rect.SetSizeDelta(rect.SizeDelta() + glm::vec2(0, 60));
    EXPECT_NEAR(rect.WorldRect().height, before + 60, 1e-3f);
}

TEST_F(CanvasLayoutTest, LayoutFollowsAScreenChange) {
    RectTransform& badge = Box("badge", {0, 0, 100, 100});
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-10, -10});
    auto& probe = Create("probe").AddComponent<PositionProbe>(badge);
    StepFrames(1);
    SetScreen(1080, 2340);
    StepFrames(1);
    // Already laid out when Update runs: game code and tweens read the new place in the frame of the change.
    const float scale = canvas.ScaleFactor();
    EXPECT_NEAR(probe.seen.x, 1080 - 10 * scale, 1e-2f);
    EXPECT_NEAR(probe.seen.y, 2340 - 10 * scale, 1e-2f);
    EXPECT_EQ(badge.AnchoredPosition(), glm::vec2(-10, -10));
}

TEST_F(CanvasLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    SetScreen(540, 960);
    StepFrames(1);
    RectTransform& parent = Box("parent", {100, 100, 400, 400});
    RectTransform& item = Box("item", {10, 10, 50, 50}, &parent);
    // As a tween would: a world position in screen pixels.
    item.SetPosition({200, 300, 0});
    EXPECT_TRUE(Near(item.WorldRect(), {200, 300, 25, 25}));
    EXPECT_NEAR(item.AnchoredPosition().x, (200 - 50) * 2.0f, 1e-3f);
    EXPECT_NEAR(item.AnchoredPosition().y, (300 - 50) * 2.0f, 1e-3f);
    // The adopted offset survives a parent move, a screen change and the layout pass.
    parent.SetAnchoredPosition({0, 0});
    SetScreen(1080, 1920);
    StepFrames(1);
    EXPECT_TRUE(Near(item.WorldRect(), {300, 500, 50, 50}));

    // Reparenting with the world pose kept keeps the rectangle where it was.
    const Rect before = item.WorldRect();
    item.SetParent(&root, true);
    EXPECT_TRUE(Near(item.WorldRect(), before));
    StepFrames(1);
    EXPECT_TRUE(Near(item.WorldRect(), before));
}

struct ExpandCase {
    int width, height;
    bool follow;
    glm::vec2 units;  // the canvas in units
};

TEST_F(CanvasLayoutTest, ExpandFitsTheWholeReferenceAndCanTurnItToALandscapeScreen) {
    canvas.scaleMode = Engine::Canvas::EnScaleMode::EXPAND;
    const ExpandCase cases[] = {
        {1080, 2400, false, {1080, 2400}},  // tall phone: by the width, taller in units
        {540, 1200, false, {1080, 2400}},
        {1536, 2048, false, {1440, 1920}},                         // 4:3: by the height, wider in units
        {1920, 1080, false, {1920.0f * 1920.0f / 1080.0f, 1920}},  // landscape against the portrait reference
        {1920, 1080, true, {1920, 1080}},                          // ... and against it turned on its side
        {2400, 1080, true, {2400, 1080}},
        {1080, 1920, true, {1080, 1920}},  // portrait screens never turn it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.follow ? " turned" : ""));
        SetScreen(c.width, c.height);
        canvas.followOrientation = c.follow;
        StepFrames(1);
        EXPECT_NEAR(root.Size().x, c.units.x, 0.5f);
        EXPECT_NEAR(root.Size().y, c.units.y, 0.5f);
        EXPECT_TRUE(Near(root.WorldRect(), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    }
}

TEST_F(CanvasLayoutTest, OrientationLayoutsSwapWithTheScreenInactiveObjectsIncluded) {
    canvas.scaleMode = Engine::Canvas::EnScaleMode::EXPAND;
    canvas.followOrientation = true;
    RectTransform& screen = Box("screen", {0, 0, 0, 0});
    screen.SetAnchors({0, 0}, {1, 1});
    RectTransform& button = Box("button", {0, 0, 200, 100}, &screen);
    auto& layout = button.GetGameObject().AddComponent<Engine::OrientationLayout>();
    layout.portrait = {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {300, 150}};
    layout.landscape = {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {250, 130}};
    screen.GetGameObject().SetActive(false);  // a screen not shown yet is laid out as well
    SetScreen(540, 960);
    StepFrames(1);
    EXPECT_TRUE(Near(button.WorldRect(), {195, 20, 150, 75}));
    SetScreen(1920, 1080);
    StepFrames(1);
    EXPECT_TRUE(Near(button.WorldRect(), {1650, 20, 250, 130}));
    SetScreen(1080, 1920);
    StepFrames(1);
    EXPECT_TRUE(Near(button.WorldRect(), {390, 40, 300, 150}));
    // Between turns, a move made by code stays through later layouts.
    button.SetAnchoredPosition({0, 300});
    SetScreen(1080, 2400);
    StepFrames(1);
    EXPECT_EQ(button.AnchoredPosition(), glm::vec2(0, 300));
}

}  // namespace
