// The townsfolk's orders in the game: the board's asks in the catalogue's
// names, a launch that fills one paying its bonus with the reward and a new
// order taking its place, and the board and the balance across a restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/ui/Text.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/BookOfDiscoveries.h"
#include "game/data/FillingString.h"
#include "game/data/FireworkOrder.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/OrderBoard.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StageLaunch.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using Fireworks::FireworkOrder;
using Fireworks::OrderBoard;
using Tamber::Save::SaveManager;

// Never met: no firework has that many fillings.
const FireworkOrder kUnmet{Fireworks::SaveData::kMaxFillings, -1, -1, -1, -1, 999};

// Tests write a board as text under the keys Order0 to Order2 and read it back from those same
// keys, while Board() reaches the live component. The first test and the shelf test store their
// board and then call Restart() so the new scene loads it. The launch test stores its board
// mid-scene with no restart, so it relies on the launch being judged by the stored orders.
class OrdersTest : public TestSupport::GameSceneFixture {
protected:
    OrdersTest() : GameSceneFixture(true) {}

    int Money() const { return Tamber::Currency::CurrencyManager::Money()->CurrentValue(); }
    // Looks the board up under the Canvas on each call, so after a Restart() a caller gets the
    // board of the scene that is now running.
    OrderBoard& Board() {
        auto* board = scene->Find("Canvas")->GetComponentInChildren<OrderBoard>(true);
        EXPECT_NE(board, nullptr);
        return *board;
    }
    // What the book pays the record's launch for its new combinations, on top of any order.
    int Discoveries(const Fireworks::SaveData& record) {
        // Callers ask for this before the launch, while the record's combinations still count as
        // new to the book.
        auto* book = scene->Find("Canvas")->GetComponentInChildren<Fireworks::BookOfDiscoveries>(true);
        EXPECT_NE(book, nullptr);
        return book ? Fireworks::BookOfDiscoveries::BonusFor(book->NewIn(record).size()) : 0;
    }
    static std::vector<std::string> StoredBoard() {
        std::vector<std::string> texts;
        // A missing key reads as an empty string, so the result has kOrders entries whatever is
        // stored and tests can index it directly.
        for (int i = 0; i < OrderBoard::kOrders; ++i)
            texts.push_back(SaveManager::GetKey("Order" + std::to_string(i), std::string()));
        return texts;
    }
    // Writes one key per order given and leaves any later key as it was, so callers pass a full
    // board of three.
    static void StoreBoard(const std::vector<FireworkOrder>& orders) {
        for (std::size_t i = 0; i < orders.size(); ++i)
            SaveManager::SetKey("Order" + std::to_string(i), orders[i].Write());
    }
    // Orders hold positions in the catalogue's lists rather than keys, so looking them up by key
    // keeps the tests right when a list is reordered. A key that is not found fails the test and
    // gives -1, the same number an order uses for a trait it does not ask.
    static int Index(const std::vector<Fireworks::ItemData>& list, const std::string& key) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].model.Key() == key) return static_cast<int>(i);
        ADD_FAILURE() << "no " << key;
        return -1;
    }

    // The scripted player crafts a firework up to the launch button.
    Fireworks::SaveData CraftToLaunch() {
        App::AutoPlayer player(31);
        // At most 60 * 120 = 7200 frames, so a player that gets stuck ends in a failed check
        // naming its last action instead of a hang. The player acts before each tick, and that
        // tick then carries the action out.
        for (int frame = 0; frame < 60 * 120 && FrontScreen() != "LaunchScreen"; ++frame) {
            player.BeforeTick(*scene);
            scene->Tick(kFrame);
        }
        EXPECT_EQ(FrontScreen(), "LaunchScreen") << player.LastAction();
        Wait();
        auto* stage = scene->FindFirstObjectOfType<Fireworks::StageLaunch>();
        // An empty record stands for a missing stage or firework; the launch test stops on its
        // empty fillings before it indexes them.
        if (!stage || !stage->Firework()) return {};
        return *stage->Firework();
    }
    // Launches, and leaves the finish screen by the menu once the coins have landed.
    void LaunchAndLeave() {
        Tap("ButtonLaunch");
        // Gives the launch up to 60 * 40 = 2400 frames and stops on the finish screen, so a test
        // can read the reward and bonus lines there before it calls Leave().
        for (int frame = 0; frame < 60 * 40 && FrontScreen() != "FinishLaunchScreen"; ++frame) scene->Tick(kFrame);
        ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
        Wait();
    }
    void Leave() {
        Tap("ButtonMenu");
        // The balance is compared after this, so the payment and the change of screen need the
        // time to finish.
        StepSeconds(4.5f);
        EXPECT_EQ(FrontScreen(), "StartScreen");
    }
};

TEST_F(OrdersTest, TheBoardAsksInTheCataloguesNamesAndSurvivesARestart) {
    const Fireworks::ItemsDataBase& catalogue = Fireworks::ItemsDataBase::Instance();
    // Each order sets just the traits it asks and leaves the others at their defaults, which the
    // expected phrases below pass over in silence.
    FireworkOrder heart;
    heart.form = Index(catalogue.fillExplosionForm, "Cup/Form/Heart");
    heart.colour = Index(catalogue.fillExplosionColor, "Cup/Color/Red");
    heart.trail = Index(catalogue.fillTrailColor, "Cup/Trail/Gold");
    heart.bonus = 150;
    FireworkOrder willow;
    willow.minFillings = 3;
    willow.form = Index(catalogue.fillExplosionForm, "Cup/Form/Willow");
    willow.bonus = 150;
    FireworkOrder blue;
    blue.colour = Index(catalogue.fillExplosionColor, "Cup/Color/Blue");
    blue.number = Index(catalogue.fillExplosionNumber, "Cup/Number/5");
    blue.trail = Index(catalogue.fillTrailColor, "Cup/Trail/Ember");
    blue.bonus = 150;
    StoreBoard({heart, willow, blue});
    Restart();
    Wait();

    Tap("ButtonOrders");
    Wait();
    ASSERT_TRUE(scene->Find("OrdersWindow"));
    // The three asks cover different wordings: a colour in front of a form, a least number of
    // fillings with one form among them, and a colour and number with no form, where the noun
    // falls back to "firework". Ember also needs "an" where gold takes "a".
    const std::vector<std::string> wanted = {"A red heart with a gold trail", "Three fillings, one of them a willow",
                                             "A blue firework of 5 bursts with an ember trail"};
    for (int i = 0; i < OrderBoard::kOrders; ++i) {
        SCOPED_TRACE(i);
        Engine::Transform* row =
            scene->Find("OrdersWindow")->GetTransform().Find("Panel")->Find("Order" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Find("Ask")->GetGameObject().GetComponent<Engine::Text>()->text,
                  wanted[static_cast<std::size_t>(i)]);
        EXPECT_EQ(row->Find("Bonus")->Find("Text")->GetGameObject().GetComponent<Engine::Text>()->text, "+150");
    }

    // A board that was never stored (or is damaged) is made whole and stored at once, the same after a restart.
    SaveManager::SetKey("Order1", std::string("O1|garbage"));
    // One slot is unreadable and one is gone, while Order0 stays valid and must come through
    // untouched.
    SaveManager::DeleteKey("Order2");
    Restart();
    const std::vector<FireworkOrder> mended = Board().Orders();
    ASSERT_EQ(mended.size(), 3u);
    EXPECT_EQ(mended[0], heart);
    // Which order fills a mended slot is not fixed, so the check is that the stored text parses,
    // not that it equals a given order.
    EXPECT_TRUE(FireworkOrder::Read(StoredBoard()[1]).has_value());
    EXPECT_TRUE(FireworkOrder::Read(StoredBoard()[2]).has_value());
    // Nothing is written between the two restarts, so equal boards show that the mended orders
    // were loaded from the store and not made up a second time.
    Restart();
    EXPECT_EQ(Board().Orders(), mended);
}

// Met or not, judged through the real launch; the first filling's form (or colour) is what a met order asks.
class OrdersLaunchTest : public OrdersTest, public testing::WithParamInterface<bool> {};

// The same launch runs twice, once with a matching order in the middle slot and once with three
// that cannot be met, so differences in pay and board come from the order alone.
TEST_P(OrdersLaunchTest, AFilledOrderPaysItsBonusWithTheRewardAndGivesWayToANewOne) {
    const bool met = GetParam();
    // Crafting comes before the board is written, because the order to be met is derived from the
    // finished firework.
    const Fireworks::SaveData crafted = CraftToLaunch();
    ASSERT_FALSE(crafted.fillings.empty());
    const Fireworks::FillingString::Indices first = Fireworks::FillingString::Read(crafted.fillings[0]);
    FireworkOrder asked;
    // The indices follow the filling's text, form first and colour third: "EF2|EN0|EC3|TC0" gives
    // first[0] = 2 and first[2] = 3. A form below zero means the filling has none, and then the
    // colour is asked instead.
    asked.form = first[0];
    if (asked.form < 0) asked.colour = first[2];
    ASSERT_GT(asked.Traits(), 0) << "the scripted firework has a form or a colour";
    asked.bonus = 77;
    // The matching order sits between two unmet ones, so a replacement in the wrong slot would
    // show up in the comparisons of slots 0 and 2.
    const std::vector<FireworkOrder> board = {kUnmet, met ? asked : kUnmet, kUnmet};
    StoreBoard(board);
    const std::vector<std::string> storedBefore = StoredBoard();
    const int moneyBefore = Money();
    const int discovered = Discoveries(crafted);

    LaunchAndLeave();
    Engine::GameObject* line = scene->Find("OrderBonus");
    EXPECT_EQ(line != nullptr, met) << "the finish screen shows the bonus only for a filled order";
    if (line) {
        EXPECT_EQ(line->GetComponent<Engine::Text>()->text, "Order filled! +77");
    }
    // The reward line stays at 100 in both cases, as the bonus has its own line and is not folded
    // into this one.
    EXPECT_EQ(scene->Find("RewardText")->GetComponentInChildren<Engine::Text>()->text, "100") << "the reward itself";
    Leave();

    // With no new combinations a met order brings 100 + 77 = 177 and an unmet one 100; discoveries
    // are added to either.
    const int paid = 100 + (met ? 77 : 0) + discovered;
    EXPECT_EQ(Money(), moneyBefore + paid);
    std::vector<std::string> storedAfter = StoredBoard();
    EXPECT_EQ(storedAfter[0], storedBefore[0]);
    EXPECT_EQ(storedAfter[2], storedBefore[2]);
    if (met) {
        EXPECT_NE(storedAfter[1], storedBefore[1]) << "a new order takes the filled one's place";
        EXPECT_TRUE(FireworkOrder::Read(storedAfter[1]).has_value());
    } else {
        EXPECT_EQ(storedAfter[1], storedBefore[1]);
    }
    // The launch is counted once whether or not it filled an order.
    EXPECT_EQ(SaveManager::GetKey("OrderLaunches", 0), 1);

    // The coins and the new board were stored with the launch.
    Restart();
    EXPECT_EQ(Money(), moneyBefore + paid);
    EXPECT_EQ(StoredBoard(), storedAfter);
    EXPECT_EQ(Board().Launches(), 1);
}

INSTANTIATE_TEST_SUITE_P(MetOrNot, OrdersLaunchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Met" : "NotMet"; });

}  // namespace

namespace {

// A relaunch from the shelf earns no reward, but is judged on the board like a first launch.
TEST_F(OrdersTest, AShelfRelaunchThatFillsAnOrderPaysItsBonusAlone) {
    // The colour index in this text is 3, which is the one trait the order below asks for.
    const Fireworks::SaveData shelved({0, 1}, {"EF2|EN0|EC3|TC0"}, {0, 0});
    // Shelf and board are both stored before Restart(), so the new scene starts with them in
    // place.
    shelved.Save(Fireworks::StageStorageScreen::SaveKey(0));
    FireworkOrder asked;
    asked.colour = 3;
    asked.bonus = 60;
    StoreBoard({kUnmet, kUnmet, asked});
    Restart();
    Wait();
    const int moneyBefore = Money();
    const int discovered = Discoveries(shelved);
    Tap("ButtonStorage");
    Wait();
    auto* storage = scene->FindFirstObjectOfType<Fireworks::StageStorageScreen>();
    // Place 0 on the screen is the one saved under SaveKey(0) above.
    Engine::GameObject& shelf = storage->storagePlaces[0].shelfView->GetGameObject();
    ASSERT_TRUE(TestSupport::TapButton(*scene, *shelf.GetComponent<Engine::Button>()));
    StepSeconds(0.5f);
    // The launch screen has a ButtonLaunch too, which LaunchAndLeave() taps by name, so this one
    // is searched for among the shelf's own children.
    for (auto* button : shelf.GetComponentsInChildren<Engine::Button>(true))
        if (button->GetGameObject().Name() == "ButtonLaunch") {
            ASSERT_TRUE(TestSupport::TapButton(*scene, *button));
        }
    Wait();
    LaunchAndLeave();
    ASSERT_NE(scene->Find("OrderBonus"), nullptr);
    EXPECT_EQ(scene->Find("OrderBonus")->GetComponent<Engine::Text>()->text, "Order filled! +60");
    Leave();
    // No 100 here: a relaunch with nothing new to the book adds exactly the 60 of the order.
    EXPECT_EQ(Money(), moneyBefore + 60 + discovered);
    Restart();
    EXPECT_EQ(Money(), moneyBefore + 60 + discovered);
    EXPECT_NE(StoredBoard()[2], asked.Write()) << "a new order took its place";
    EXPECT_FALSE(Fireworks::SaveData(Fireworks::StageStorageScreen::SaveKey(0)).IsEmpty()) << "still on its shelf";
}

}  // namespace
