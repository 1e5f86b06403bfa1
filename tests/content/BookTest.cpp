// The book of discoveries in the game: a launch, first or from the shelf,
// notes the combinations it shows for the first time and pays for each once,
// stored with the launch; the book's window counts them per form and shows
// a picture of each found burst, in the burst's own colours.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/BookPages.h"
#include "content/ContentAssets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/BookOfDiscoveries.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/FinishLaunchScreen.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using Entry = Fireworks::DiscoveryBook::Entry;
using Fireworks::SaveData;
using Fireworks::StageStorageScreen;
using Tamber::Save::SaveManager;

class BookTest : public TestSupport::GameSceneFixture {
protected:
    BookTest() : GameSceneFixture(true) {}

    int Money() const { return Tamber::Currency::CurrencyManager::Money()->CurrentValue(); }
    Fireworks::BookOfDiscoveries& Book() const {
        return *scene->Find("Canvas")->GetComponentInChildren<Fireworks::BookOfDiscoveries>(true);
    }
    Fireworks::FinishLaunchScreen& Finish() const {
        return *scene->FindFirstObjectOfType<Fireworks::FinishLaunchScreen>();
    }
    // The finish screen's discovery line, "" while it is hidden.
    std::string DiscoveryLine() const {
        Engine::GameObject* line = scene->Find("Discovery");
        return line && line->ActiveInHierarchy() ? line->GetComponent<Engine::Text>()->text : "";
    }

    // A Crimson tube whose one filling chose these, through its last step and launched.
    void CraftAndLaunch(int form, int colour, int trail) {
        TestSupport::FinishCraftingOnCrimson(*scene, *stages, {form, colour, trail});
        Wait();
        FlyToFinish();
    }
    void FlyToFinish() {
        ASSERT_EQ(FrontScreen(), "LaunchScreen");
        Tap("ButtonLaunch");
        StepSeconds(15.0f);
        ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    }
    void LeaveByMenu() {
        Tap("ButtonMenu");
        StepSeconds(4.5f);
        EXPECT_EQ(FrontScreen(), "StartScreen");
    }
    void RelaunchShelf(int place) {
        Tap("ButtonStorage");
        Wait();
        Engine::GameObject& shelf =
            scene->FindFirstObjectOfType<Fireworks::StageStorageScreen>()->storagePlaces[static_cast<std::size_t>(place)].shelfView->GetGameObject();
        ASSERT_TRUE(TestSupport::TapButton(*scene, *shelf.GetComponent<Engine::Button>()));
        StepSeconds(0.5f);
        TapShown("ButtonLaunch");
        Wait();
        FlyToFinish();
    }
};

TEST_F(BookTest, AFirstLaunchPaysForItsNewCombinationOnceWithItsRewardAndTheBookOutlivesARestart) {
    Wait();
    const int before = Money();
    CraftAndLaunch(2, 1, 3);
    EXPECT_EQ(DiscoveryLine(), "New discovery! +25");
    const int orderBonus = Finish().orderBonus;
    LeaveByMenu();
    EXPECT_EQ(Money(), before + 100 + orderBonus + 25);

    // Paid and stored together: after a restart both are there, and the combination is no longer new.
    Restart();
    EXPECT_EQ(Money(), before + 100 + orderBonus + 25);
    EXPECT_TRUE(Book().Book().Has({2, 1, 3}));
    EXPECT_EQ(Book().Book().Size(), 1);
    Wait();
    const int again = Money();
    CraftAndLaunch(2, 1, 3);
    EXPECT_EQ(DiscoveryLine(), "") << "the same combination is no discovery the second time";
    const int secondOrder = Finish().orderBonus;
    LeaveByMenu();
    EXPECT_EQ(Money(), again + 100 + secondOrder);
}

TEST_F(BookTest, AShelfRelaunchDiscoversTooAndTwoFillingsOfOneCombinationCountOnce) {
    SaveData({1, 0}, {"EF4|EN0|EC2|TC1", "EF4|EN2|EC2|TC1", "EF5|EN0|EC2|TC1"}, {0, 0})
        .Save(StageStorageScreen::SaveKey(0));
    Restart();
    Wait();
    const int before = Money();
    RelaunchShelf(0);
    EXPECT_EQ(DiscoveryLine(), "2 new discoveries! +50");
    const int orderBonus = Finish().orderBonus;
    LeaveByMenu();
    EXPECT_EQ(Money(), before + orderBonus + 50) << "a relaunch earns no reward, only what it discovers";

    Restart();
    EXPECT_EQ(Money(), before + orderBonus + 50);
    EXPECT_TRUE(Book().Book().Has({4, 2, 1}));
    EXPECT_TRUE(Book().Book().Has({5, 2, 1}));
    Wait();
    const int again = Money();
    RelaunchShelf(0);
    EXPECT_EQ(DiscoveryLine(), "");
    const int secondOrder = Finish().orderBonus;
    LeaveByMenu();
    EXPECT_EQ(Money(), again + secondOrder);
}

// The share of the picture's bright pixels that are more red than blue.
float Redness(const Engine::Sprite& picture) {
    const Engine::Texture& atlas = *picture.GetTexture();
    const Engine::Rect r = picture.PixelRect();
    int red = 0, bright = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
            const std::uint8_t* p = &atlas.Pixels()[static_cast<std::size_t>((y * atlas.Width() + x) * 4)];
            if (std::max(p[0], p[2]) < 128) continue;
            ++bright;
            red += p[0] > p[2] ? 1 : 0;
        }
    EXPECT_GT(bright, 20) << "the picture shows its stars";
    return bright ? static_cast<float>(red) / static_cast<float>(bright) : 0.5f;
}

TEST_F(BookTest, TheBookCountsEachFormAndShowsEachFoundBurstInItsOwnColours) {
    // Peony-like form 2 found red with a red trail and blue with a blue trail; form 5 once.
    SaveManager::SetKey("Book", std::string("B1;2,0,3;2,6,5;5,0,0"));
    Restart();
    Wait();
    Tap("ButtonBook");
    Wait();
    Engine::GameObject* window = scene->Find("BookWindow");
    ASSERT_TRUE(window && window->ActiveInHierarchy());
    auto& pages = *window->GetComponent<Fireworks::Content::BookPages>();
    auto text = [&](const std::string& box) {
        return window->GetTransform()
            .Find("Panel")
            ->Find(box)
            ->Find("Text")
            ->GetGameObject()
            .GetComponent<Engine::Text>()
            ->text;
    };
    auto pictures = [&] {
        std::vector<int> shown;
        for (std::size_t i = 0; i < pages.cells.size(); ++i)
            if (pages.cells[i]->sprite != pages.emptyCell) shown.push_back(static_cast<int>(i));
        return shown;
    };
    const auto& forms = Fireworks::ItemsDataBase::Instance().fillExplosionForm;
    EXPECT_EQ(pages.Pages(), static_cast<int>(forms.size()));
    EXPECT_EQ(text("Total"), "3 discoveries in the book");
    EXPECT_EQ(text("Count"), "0 of 70 found");
    EXPECT_TRUE(pictures().empty());
    EXPECT_EQ(pages.Painted(), 0) << "nothing is painted for a page without finds";

    TapShown("ButtonPrevious");
    EXPECT_EQ(pages.Page(), pages.Pages() - 1) << "the pages go round";
    TapShown("ButtonNext");
    TapShown("ButtonNext");
    TapShown("ButtonNext");
    ASSERT_EQ(pages.Page(), 2);
    const std::string& key = forms[2].model.Key();
    EXPECT_EQ(text("Form"), key.substr(key.rfind('/') + 1));
    EXPECT_EQ(text("Count"), "2 of 70 found");
    // Across by burst colour, down by trail: red on red trail, blue on blue trail.
    ASSERT_EQ(pictures(), (std::vector<int>{3 * 10 + 0, 5 * 10 + 6}));
    EXPECT_GT(Redness(*pages.cells[30]->sprite), 0.8f);
    EXPECT_LT(Redness(*pages.cells[56]->sprite), 0.2f);
    EXPECT_EQ(pages.Painted(), 2);

    // Painted once: closing, opening and turning back to the page paints nothing again.
    TapShown("ButtonClose");
    Wait();
    Tap("ButtonBook");
    Wait();
    EXPECT_EQ(pages.Page(), 2);
    for (int i = 0; i < 3; ++i) TapShown("ButtonNext");
    EXPECT_EQ(text("Count"), "1 of 70 found");
    EXPECT_EQ(pictures(), (std::vector<int>{0}));
    for (int i = 0; i < 3; ++i) TapShown("ButtonPrevious");
    EXPECT_EQ(pictures().size(), 2u);
    EXPECT_EQ(pages.Painted(), 3);
}

}  // namespace
