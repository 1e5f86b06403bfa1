// The buy buttons of every strip, also of strips built while their screen is
// still being switched on: off on free cells, on on locked ones.
#include <string>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/ui/Button.h"
#include "game/picking/ItemUIView.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using namespace Fireworks;

class BuyButtonsTest : public TestSupport::GameSceneFixture {};

// Every strip of a round (tubes, fillings, caps), as the scripted player meets them.
TEST_F(BuyButtonsTest, AreOffOnEveryFreeCellAndOnOnEveryLockedOneOnEveryStrip) {
    App::AutoPlayer player(31);
    std::string checkedOn;
    int strips = 0;
    for (int frame = 0; frame < 60 * 120 && FrontScreen() != "LaunchScreen"; ++frame) {
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
        if (frame % 30 != 0) continue;
        bool sawCells = false;
        for (ItemUIView* cell : scene->FindObjectsOfType<ItemUIView>()) {
            if (!cell->GetGameObject().ActiveInHierarchy()) continue;
            sawCells = true;
            const auto* button = cell->GetGameObject().GetComponent<Engine::Button>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->Enabled(), cell->currentLock != EnTypeLock::FREE)
                << FrontScreen() << ", cell " << cell->index << " of " << cell->stageName;
        }
        if (sawCells && FrontScreen() != checkedOn) {
            checkedOn = FrontScreen();
            ++strips;
        }
    }
    ASSERT_EQ(FrontScreen(), "LaunchScreen") << player.LastAction();
    EXPECT_GE(strips, 3) << "the tube, filling and cap strips were all seen";
}

}  // namespace
