/*
 * Feeds a made-up screen, cut-out bands and system text to the scene's platform and checks the
 * anchors and offsets NotchManager derives from them, then the rectangles that NotchClient and
 * SafeAreaAdding adjust. Anchors are fractions of the screen, while offsets are pixels. The
 * manager keeps its first anchors, so Device has to be called before they are asked for, and the
 * table tests build a new scene for each case.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/notch/NotchClient.h"
#include "framework/notch/NotchManager.h"
#include "framework/notch/SafeAreaAdding.h"
#include "tests/support/SceneFixture.h"

namespace {

using Tamber::Notch::NotchClient;
using Tamber::Notch::NotchManager;
using Tamber::Notch::SafeAreaAdding;

class Notch : public TestSupport::SceneFixture {
protected:
    // A screen of width x height with bands cut at the top and bottom, on a system text.
    void Device(int width, int height, float top, float bottom, std::string system) {
        // The bands are in pixels; the left and right insets stay zero.
        Engine::Platform& platform = scene->GetPlatform();
        platform.SetScreenSize(width, height);
        platform.SetSafeAreaInsets(0.0f, top, 0.0f, bottom);
        platform.SetOperatingSystem(std::move(system));
    }
    // A 1000 x 200 rectangle on a fresh canvas.
    Engine::RectTransform& Rect(const char* name) {
        if (!canvas) {
            canvas = &scene->CreateObject<Engine::RectTransform>("Canvas");
            canvas->AddComponent<Engine::Canvas>();
        }
        // The cast holds because the object is created with a RectTransform as its transform.
        auto& rect = static_cast<Engine::RectTransform&>(
            scene->CreateObject<Engine::RectTransform>(name, &canvas->GetTransform()).GetTransform());
        rect.SetSizeDelta({1000.0f, 200.0f});
        return rect;
    }

    // Made by the first Rect call and owned by the scene. A test that replaces the scene must set
    // it back to null, or Rect would use a destroyed canvas.
    Engine::GameObject* canvas = nullptr;
};

TEST_F(Notch, AnchorsAndOffsetsFollowTheSafeArea) {
    struct Case {
        const char* what;
        float top, bottom;
        std::string system;
        glm::vec2 min, max;
        float up, down;
    };
    // A top band of 90 on a height of 2340 puts the upper anchor at (2340 - 90) / 2340. Levels 26
    // and 27 also multiply it by 0.95, whereas 28, 29 and texts without a readable level leave it
    // alone. In the Linux text the characters after the first dash are "13-", which is no number.
    const Case cases[] = {
        {"notch on level 29", 90, 0, "Android OS 10 / API-29 (QKQ1)", {0, 0}, {1, 2250.0f / 2340.0f}, 90, 0},
        {"no cut-out on level 27", 0, 0, "Android OS 8.1.0 / API-27 (OPM1)", {0, 0}, {1, 0.95f}, 0, 0},
        {"no cut-out on level 26", 0, 0, "Android OS 8.0.0 / API-26 (OPR6)", {0, 0}, {1, 0.95f}, 0, 0},
        {"level 28 is not scaled", 0, 0, "Android OS 9 / API-28 (PQ3A)", {0, 0}, {1, 1}, 0, 0},
        {"bands at both edges", 100, 60, "API- 29", {0, 60.0f / 2340.0f}, {1, 2240.0f / 2340.0f}, 100, 60},
        {"no number after the dash", 0, 0, "Linux 6.1.0-13-amd64", {0, 0}, {1, 1}, 0, 0},
        {"no dash at all", 0, 0, "iOS 17.1", {0, 0}, {1, 1}, 0, 0},
        {"a dash at the end", 0, 0, "API-", {0, 0}, {1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene keeps the anchors of the previous case from being returned again. It must be
        // active before Instance(), which is not told which scene to use.
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        Device(1080, 2340, c.top, c.bottom, c.system);
        NotchManager& notch = NotchManager::Instance();
        const NotchManager::Anchors anchors = notch.GetAnchors();
        EXPECT_FLOAT_EQ(anchors.first.x, c.min.x);
        EXPECT_FLOAT_EQ(anchors.first.y, c.min.y);
        EXPECT_FLOAT_EQ(anchors.second.x, c.max.x);
        EXPECT_FLOAT_EQ(anchors.second.y, c.max.y);
        EXPECT_FLOAT_EQ(notch.GetUpOffset(), c.up);
        EXPECT_FLOAT_EQ(notch.GetDownOffset(), c.down);
    }
}

TEST_F(Notch, TheFactorIsTheSceneSettingAndScalesOnlyTheTopAnchor) {
    Device(1080, 2340, 90, 60, "API-27");
    NotchManager& notch = NotchManager::Instance();
    // Set before GetAnchors, whose first result is kept. Level 27 is used because the factor
    // applies there; the lower anchor stays at 60 / 2340.
    notch.sizeMultiply = 0.5f;
    const NotchManager::Anchors anchors = notch.GetAnchors();
    EXPECT_FLOAT_EQ(anchors.first.y, 60.0f / 2340.0f);
    EXPECT_FLOAT_EQ(anchors.second.y, 0.5f * 2250.0f / 2340.0f);
    EXPECT_FLOAT_EQ(notch.GetUpOffset(), 90.0f) << "the offsets ignore the factor";
    EXPECT_FLOAT_EQ(notch.GetDownOffset(), 60.0f);
}

TEST_F(Notch, AnchorsAreComputedOnceWhileOffsetsAreReadAnew) {
    Device(1080, 2340, 90, 0, "API-29");
    NotchManager& notch = NotchManager::Instance();
    const NotchManager::Anchors first = notch.GetAnchors();
    // Computed anew, these values would give a lower anchor of 120 / 2340 and an upper one of
    // 0.95, so unchanged anchors prove the first result was kept.
    Device(1080, 2340, 0, 120, "API-27");
    const NotchManager::Anchors again = notch.GetAnchors();
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(again.second, first.second);
    EXPECT_FLOAT_EQ(notch.GetUpOffset(), 0.0f);
    EXPECT_FLOAT_EQ(notch.GetDownOffset(), 120.0f);
}

// Blanks around the number are accepted: "29 " gives 29 and "  7" gives 7. A letter among the
// digits rejects the whole text, so "2x7" does not become 2, and failure is an empty optional
// rather than a level of 0.
TEST_F(Notch, ReadsTheApiLevelFromTheThreeCharactersAfterTheFirstDash) {
    EXPECT_EQ(NotchManager::ReadApiLevel("Android OS 10 / API-29 (QKQ1.190910.002)"), 29);
    EXPECT_EQ(NotchManager::ReadApiLevel("API-  7"), 7);
    EXPECT_EQ(NotchManager::ReadApiLevel("API-100x"), 100) << "only three characters are read";
    EXPECT_EQ(NotchManager::ReadApiLevel("API-3"), 3) << "fewer than three are read as they are";
    EXPECT_EQ(NotchManager::ReadApiLevel("API-2x7"), std::nullopt);
    EXPECT_EQ(NotchManager::ReadApiLevel("API-   "), std::nullopt);
    EXPECT_EQ(NotchManager::ReadApiLevel("Android 10"), std::nullopt);
    EXPECT_EQ(NotchManager::ReadApiLevel(""), std::nullopt);
}

// The client copies both anchors: the width runs from 0 to 1, and the height from 30 / 2340 to
// 2250 / 2340.
TEST_F(Notch, TheClientStretchesOverTheSafeAreaAtStart) {
    Device(1080, 2340, 90, 30, "API-29");
    Engine::RectTransform& rect = Rect("Safe");
    rect.GetGameObject().AddComponent<NotchClient>();
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(0.5f)) << "applied at start, not when added";
    StepFrames(1);
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.0f, 30.0f / 2340.0f));
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(1.0f, 2250.0f / 2340.0f));
}

TEST_F(Notch, SafeAreaAddingGrowsTheRectangleByTheBandOnce) {
    struct Case {
        SafeAreaAdding::EnTypeArea type;
        float grows;
    };
    // DOWN adds the bottom band, 200 + 60 = 260, and UP the top one, 200 + 90 = 290.
    for (const Case& c : {Case{SafeAreaAdding::EnTypeArea::DOWN, 60.0f}, Case{SafeAreaAdding::EnTypeArea::UP, 90.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        canvas = nullptr;
        Device(1080, 1920, 90, 60, "API-29");  // the reference screen: one canvas unit per pixel
        Engine::RectTransform& rect = Rect("Header");
        rect.GetGameObject().AddComponent<SafeAreaAdding>().typeArea = c.type;
        // Three frames, so that growth repeated on every frame would show, for instance as 380
        // instead of 260.
        StepFrames(3);
        EXPECT_EQ(rect.SizeDelta(), glm::vec2(1000.0f, 200.0f + c.grows));
    }
}

// The 60 pixels become 60 / 2 = 30 units, so the height is 230 units, or 460 pixels on screen.
TEST_F(Notch, SafeAreaAddingConvertsPixelsToCanvasUnits) {
    Device(2160, 3840, 0, 60, "API-29");  // twice the reference: two pixels per canvas unit
    Engine::RectTransform& rect = Rect("Footer");
    rect.GetGameObject().AddComponent<SafeAreaAdding>().typeArea = SafeAreaAdding::EnTypeArea::DOWN;
    StepFrames(1);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(1000.0f, 230.0f));
    EXPECT_FLOAT_EQ(rect.WorldRect().height, 2.0f * 200.0f + 60.0f) << "the band's pixels on screen";
}

}  // namespace
