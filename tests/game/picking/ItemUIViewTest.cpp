/*
 * Checks how a cell of the strip shows its lock and how it is unlocked, either through its ad
 * button or with money from a wallet. An unlock is saved under a key built from the stage name and
 * the item's real index, and a cell looks that key up when the strip is built. Tests that change
 * the list, the key or the current stage therefore have to call Build afterwards.
 */
#include <gtest/gtest.h>

#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/stages/StageSelectCap.h"
#include "tests/game/picking/PickingFixture.h"

namespace PickingTests {
namespace {

using Fireworks::EnTypeLock;
using Fireworks::ItemUIView;
using Tamber::Save::SaveManager;
using TestSupport::PointerDriver;

// The strip with a wallet whose money starts at 50.
class ItemUIViewTest : public PickingFixture {
protected:
    ItemUIViewTest() {
        auto& walletObject = Create("Wallet");
        // The object stays inactive until the starting value and the link to the money are set, so
        // that activation finds both in place.
        walletObject.SetActive(false);
        money = &walletObject.AddComponent<Tamber::Currency::Currency>();
        money->startValue = 50;
        walletObject.AddComponent<Tamber::Currency::CurrencyManager>().money = money;
        walletObject.SetActive(true);

        auto& capStageObject = Create("StageSelectCap");
        // This stage is never activated here; it only serves as a different current stage, to give
        // the cells another key.
        capStageObject.SetActive(false);
        capStage = &capStageObject.AddComponent<Fireworks::StageSelectCap>();
    }

    ItemUIView& Cell(int index) { return *manager->GetView(index); }
    bool Shown(const Engine::Ref<Engine::GameObject>& badge) const { return badge->ActiveSelf(); }
    ::testing::AssertionResult TapCell(int index) { return TestSupport::TapButton(*scene, *Cell(index).buttonBuy); }

    Tamber::Currency::Currency* money = nullptr;
    Fireworks::StageSelectCap* capStage = nullptr;
};

TEST_F(ItemUIViewTest, EachLockHasItsOwnLook) {
    struct Case {
        EnTypeLock lock;
        const Engine::Sprite* background;
        bool adBadge, moneyBadge, button;
    };
    std::vector<Fireworks::ItemData> list{Item("Cap", EnTypeLock::FREE), Item("Cap", EnTypeLock::AD),
                                          Item("Cap", EnTypeLock::CURRENCY, 30), Item("Cap", EnTypeLock{7})};
    // Each item gets its own real index, since items with the same one would share a single unlock
    // key.
    for (int i = 0; i < 4; ++i) list[static_cast<std::size_t>(i)].RealIndex = {0, i};
    Build(list);
    // The rows match the cells by position. The last item has the lock value 7, which matches none
    // of the three named locks used here, and is expected to look and behave as FREE.
    const Case cases[] = {{EnTypeLock::FREE, &freeSprite, false, false, false},
                          {EnTypeLock::AD, &adSprite, true, false, true},
                          {EnTypeLock::CURRENCY, &moneySprite, false, true, true},
                          {EnTypeLock::FREE, &freeSprite, false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        ItemUIView& cell = Cell(i);
        EXPECT_EQ(cell.currentLock, c.lock);
        EXPECT_EQ(cell.background->sprite, c.background);
        EXPECT_EQ(Shown(cell.priceAdBackground), c.adBadge);
        EXPECT_EQ(Shown(cell.priceMoneyBackground), c.moneyBadge);
        EXPECT_EQ(cell.buttonBuy->Enabled(), c.button);
    }
    EXPECT_EQ(Cell(2).moneyView->text, "30");
}

TEST_F(ItemUIViewTest, TappingAnAdCellUnlocksItSilentlyAndForGoodWithinItsStage) {
    std::vector<Fireworks::ItemData> list{Item("Cap", EnTypeLock::AD), Item("Cap", EnTypeLock::AD)};
    list[0].RealIndex = {1, 0};
    list[1].RealIndex = {1, 1};
    Build(list);

    EXPECT_TRUE(TapCell(0));
    EXPECT_EQ(Cell(0).currentLock, EnTypeLock::FREE);
    EXPECT_FALSE(Cell(0).buttonBuy->Enabled());
    // The real index {1, 0} under the stage StageSelectTube gives this key.
    EXPECT_TRUE(SaveManager::GetKey("StageSelectTube.1.0", false));
    EXPECT_EQ(Cell(1).currentLock, EnTypeLock::AD) << "its neighbour has its own key";
    EXPECT_EQ(Plays("Purchase"), 0);

    Build(list);
    EXPECT_EQ(Cell(0).currentLock, EnTypeLock::FREE) << "a rebuilt strip remembers";
    EXPECT_EQ(Cell(1).currentLock, EnTypeLock::AD);

    // The stage must change before the rebuild, because the new cells take their stage name while
    // they are built. The real indices stay the same, so only the stage part of the key differs.
    stages->currentStage = capStage;
    Build(list);
    EXPECT_EQ(Cell(0).currentLock, EnTypeLock::AD) << "another stage, another key";
}

TEST_F(ItemUIViewTest, AMoneyCellIsBoughtOnlyWhenTheWalletCoversItsPrice) {
    struct Case {
        int price;
        bool bought;
        int moneyAfter;
    };
    // With 50 in the wallet, a price of 30 leaves 20. A price of 0 still counts as a purchase and
    // leaves 50, and a price of 80 is refused with the balance untouched.
    for (const Case& c : {Case{30, true, 20}, Case{0, true, 50}, Case{80, false, 50}}) {
        SCOPED_TRACE(c.price);
        money->SetCurrentValue(50);
        // The previous pass may have bought the cell. The key has to go before Build, or the new
        // cell would start out unlocked.
        SaveManager::DeleteKey("StageSelectTube.0.0");
        std::vector<Fireworks::ItemData> list{Item("Cap", EnTypeLock::CURRENCY, c.price)};
        Build(list);
        // Purchase sounds of earlier passes would otherwise be counted again.
        log.Clear();

        // The tap itself succeeds even at a price of 80: the button stays usable, and the refusal
        // comes from the purchase.
        EXPECT_TRUE(TapCell(0));
        EXPECT_EQ(Cell(0).currentLock, c.bought ? EnTypeLock::FREE : EnTypeLock::CURRENCY);
        EXPECT_EQ(SaveManager::GetKey("StageSelectTube.0.0", false), c.bought);
        EXPECT_EQ(Plays("Purchase"), c.bought ? 1 : 0);
        EXPECT_EQ(money->CurrentValue(), c.moneyAfter);
        EXPECT_EQ(Shown(Cell(0).priceMoneyBackground), !c.bought);
    }
}

TEST_F(ItemUIViewTest, AnUnlockRequestDuringADragOfTheCellIsIgnored) {
    std::vector<Fireworks::ItemData> list{Item("Cap", EnTypeLock::AD)};
    Build(list);
    PointerDriver pointer(*scene);
    pointer.Down(CellPoint(0)).MoveTo(CellPoint(0) + glm::vec2(60, 0), 2);
    // Called directly, since the pointer is busy holding the drag and cannot press the button.
    Cell(0).ButtonBuy();
    EXPECT_EQ(Cell(0).currentLock, EnTypeLock::AD);
    pointer.Up();
    // The same call works after the release, so the refused request has left nothing behind that
    // blocks the cell.
    Cell(0).ButtonBuy();
    EXPECT_EQ(Cell(0).currentLock, EnTypeLock::FREE) << "the drag is over";
}

}  // namespace
}  // namespace PickingTests
