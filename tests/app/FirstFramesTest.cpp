#include <string>

#include <gtest/gtest.h>

#include "app/DesktopWindow.h"
#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/app/GlTestSupport.h"
#include "tests/support/PointerDriver.h"

namespace {

using AppTests::Frame;

// A renderer of its own, so that its first frame is the game's first frame.
class FirstFrames : public AppTests::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        fresh = App::Renderer::Start(&App::DesktopWindow::GetProcAddress, &error);
        ASSERT_TRUE(fresh) << error;
        ASSERT_TRUE(fresh->FinishStart(&error)) << error;
        Fireworks::Content::BuildGameScene(scene);
    }
    Frame DrawFresh() { return Draw(scene, fresh.get()); }
    const App::RenderStats& Stats() const { return fresh->Stats(); }
    void Tap(const char* name) {
        for (auto* button : scene.FindObjectsOfType<Engine::Button>())
            if (button->GetGameObject().Name() == name) {
                EXPECT_TRUE(TestSupport::TapButton(scene, *button)) << name;
                return;
            }
        ADD_FAILURE() << "no shown button " << name;
    }

    Engine::Scene scene;
    std::unique_ptr<App::Renderer> fresh;
};

TEST_F(FirstFrames, FirstFrameUploadsWhatItDrawsAndTheRestFollowsWithinABudget) {
    DrawFresh();
    EXPECT_EQ(Stats().programsBuiltInFrame, 0) << "the shaders were compiled inside the first frame";
    EXPECT_GT(Stats().texturesUploaded, 0);
    EXPECT_EQ(Stats().texturesPrefetched, 0) << "the first frame uploaded more than it draws";

    int ahead = 0;
    for (int frame = 0; frame < 120; ++frame) {
        DrawFresh();
        ahead += Stats().texturesPrefetched;
        if (Stats().texturesPrefetched > 1) {
            EXPECT_LE(Stats().prefetchedBytes, std::size_t{1} << 20);
        }
        if (Stats().texturesWaiting == 0 && frame > 0) break;
    }
    EXPECT_GT(ahead, 0) << "nothing was left for the later frames: the test shows nothing";
    EXPECT_EQ(Stats().texturesWaiting, 0);

    // Screens shown later find their pictures uploaded: none is met for the first time in their frames.
    for (const char* button : {"ButtonSettings", "ButtonStorage"}) {
        Tap(button);
        int late = 0;
        for (int frame = 0; frame < 90; ++frame) {
            DrawFresh();
            late += Stats().texturesUploaded;
        }
        EXPECT_EQ(late, 0) << "after " << button;
    }
}

// The GL copy is the only one kept of pixels that can be made again; a renderer made anew (as after
// a lost GL context in the browser) gets them back and draws the same picture.
TEST_F(FirstFrames, PixelsLetGoAfterUploadComeBackForANewRenderer) {
    for (int frame = 0; frame < 60; ++frame) DrawFresh();
    const Frame before = DrawFresh();
    int released = 0;
    for (const auto* image : scene.FindObjectsOfType<Engine::Image>())
        if (image->sprite && image->sprite->GetTexture() && image->sprite->GetTexture()->PixelsReleased()) ++released;
    EXPECT_GT(released, 0) << "no texture on the start screen let go of its pixels";

    fresh.reset();
    std::string error;
    fresh = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error);
    ASSERT_TRUE(fresh) << error;
    const Frame again = DrawFresh();
    const Engine::Rect whole{0, 0, static_cast<float>(before.width), static_cast<float>(before.height)};
    EXPECT_LT(again.ShareDifferent(before, whole, 8), 0.01);
}

// The programs a frame without sparks in the air does not draw are made over the frames after the
// first; a frame that asks for one before its turn has it made for it, whole.
TEST_F(FirstFrames, ProgramsLeftForLaterFollowInAFewFramesAndOneAskedForSoonerIsMadeForItsFrame) {
    EXPECT_GT(fresh->ProgramsWaiting(), 0) << "every program was made before the first frame";
    Frame unlit;
    int frames = 0;
    for (; frames < 30 && (frames == 0 || fresh->ProgramsWaiting() > 0); ++frames) {
        unlit = DrawFresh();
        EXPECT_EQ(Stats().programsBuiltInFrame, 0) << "frame " << frames;
    }
    EXPECT_EQ(fresh->ProgramsWaiting(), 0);
    EXPECT_LE(frames, 10);

    // The same moment drawn by the settled renderer and by a new one, whose flash-lit programs are not
    // due yet.
    scene.Service<Engine::BreakFlashes>().Add({0, 3, 2}, {1.0f, 0.3f, 0.1f}, 1.0f, 1.0f);
    DrawFresh();
    const auto again = [&](App::Renderer& with) {
        with.Render(scene, unlit.width, unlit.height);
        return Frame{unlit.width, unlit.height, with.ReadPixels(unlit.width, unlit.height)};
    };
    const Frame settled = again(*fresh);
    EXPECT_EQ(Stats().programsBuiltInFrame, 0);
    const Engine::Rect whole{0, 0, static_cast<float>(unlit.width), static_cast<float>(unlit.height)};
    EXPECT_GT(settled.ShareDifferent(unlit, whole, 8), 0.01) << "the flash lights nothing: the test shows nothing";
    std::string error;
    auto early = App::Renderer::Create(&App::DesktopWindow::GetProcAddress, &error);
    ASSERT_TRUE(early) << error;
    const Frame first = again(*early);
    EXPECT_GT(early->Stats().programsBuiltInFrame, 0);
    EXPECT_LT(first.ShareDifferent(settled, whole, 8), 0.001);
}

}  // namespace
