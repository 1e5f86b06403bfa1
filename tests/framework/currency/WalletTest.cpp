/*
 * Runs a money and a crystal balance through loading, takes, gains and flights, and checks both
 * the numbers and the order in which sounds, events and saves happen. The bench's journal is the
 * shared record: Build assembles the pieces, steps one frame and empties it, so a test sees only
 * what its own calls caused. Taking the journal also clears it, which is why each comparison
 * covers just the lines since the previous one. Tests about loading itself prepare the store first
 * or assemble the wallet without Build.
 */
#include <algorithm>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/framework/currency/Wallet.h"
#include "tests/framework/currency/WalletBench.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace CurrencyTests;
using Tamber::Currency::CurrencyManager;

// A UI canvas and the journalled wallet pieces; money starts at 50 and crystal at 5.
class WalletTest : public TestSupport::SceneFixture {
protected:
    // Canvas() runs before the members below exist; it may, because it touches only the scene,
    // which belongs to the base class.
    WalletTest() : bench(*scene, &Canvas()) {}
    // The scene goes first, in the destructor body, because members are destroyed only after it
    // and the scene still points to the bench's store. After a test has already reset the scene
    // this does nothing.
    ~WalletTest() override { scene.reset(); }

    // The wallet as the scene loads it; money credits through an animation when asked.
    void Build(bool _animatedMoney) {
        // Made before the currency, which takes the pointer; null means gains are credited without
        // a flight.
        animation = _animatedMoney ? &bench.NewAnimation() : nullptr;
        money = &bench.NewCurrency("Money", 50, animation);
        crystal = &bench.NewCurrency("Crystal", 5);
        wallet = &NewWallet(*scene, money, crystal);
        // Recording starts after the wallet has loaded the balances, so the OnInit of this loading
        // is not journalled.
        bench.Record(*money, "money");
        bench.Record(*crystal, "crystal");
        StepFrames(1);  // the audio manager's start writes its switches
        bench.Take();
    }
    // Reads the store, not the live balance; the two differ while a gain is flying. -1 stands for
    // an absent key.
    int Stored(const char* _key) { return bench.store.GetInt(_key, -1); }

    Engine::Transform& Canvas() {
        auto& object = scene->CreateObject<Engine::RectTransform>("Canvas");
        object.AddComponent<Engine::Canvas>();
        return object.GetTransform();
    }

    WalletBench bench;
    // Filled by Build and pointing into the scene's objects, so none of these may be used after
    // scene.reset().
    CurrencyAnimation* animation = nullptr;
    Currency* money = nullptr;
    Currency* crystal = nullptr;
    CurrencyManager* wallet = nullptr;
};

TEST_F(WalletTest, LoadsBothBalancesAtCreationWithoutChangingOrWriting) {
    // Must precede Build, since the balances are read while the wallet becomes active.
    bench.store.SetInt("Crystal", 7);
    bench.Take();
    Build(false);
    // Added after loading, so it fails the test if the later Take raises OnInit again.
    money->OnInit.Add([](int) { ADD_FAILURE() << "OnInit is raised only at loading"; });
    EXPECT_EQ(money->SaveKey(), "Money");
    EXPECT_EQ(crystal->SaveKey(), "Crystal");
    EXPECT_EQ(money->Value(), 50) << "a first start shows startValue";
    EXPECT_EQ(crystal->CurrentValue(), 7) << "a stored balance wins over startValue";
    EXPECT_EQ(CurrencyManager::Money(), money);
    EXPECT_EQ(CurrencyManager::Crystal(), crystal);
    EXPECT_FALSE(bench.store.HasKey("Money")) << "loading writes nothing";

    // Taking 0 succeeds and leaves 50, yet it counts as a change and therefore saves.
    ASSERT_TRUE(money->Take(0));
    EXPECT_EQ(Stored("Money"), 50) << "the first change writes the key";
}

// Build would hide what is tested here: it records after loading and then empties the journal.
TEST_F(WalletTest, LoadingRaisesOnlyOnInitAndNoSound) {
    money = &bench.NewCurrency("Money", 50);
    crystal = &bench.NewCurrency("Crystal", 5);
    bench.Record(*money, "money");
    bench.Record(*crystal, "crystal");
    NewWallet(*scene, money, crystal);
    EXPECT_EQ(bench.Take(), (Journal{"money OnInit 50", "crystal OnInit 5"}));
}

TEST_F(WalletTest, TakesFollowTheirEventOrder) {
    Build(false);
    struct Case {
        int take;
        bool result;
        int balance;
        Journal journal;
    };
    // From a balance of 50: taking all of it is allowed, 51 is one too many, 0 announces and saves
    // without a sound, and a negative amount is refused silently.
    const Case cases[] = {
        {20, true, 30, {"Play SpentMoney", "money OnSpent", "money OnChanging 30", "save Money=30"}},
        {50, true, 0, {"Play SpentMoney", "money OnSpent", "money OnChanging 0", "save Money=0"}},
        {51, false, 50, {"Play NotEnoughMoney", "money OnNotEnough"}},
        {0, true, 50, {"money OnChanging 50", "save Money=50"}},
        {-5, false, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Take(" + std::to_string(c.take) + ")");
        // Each case starts from 50 again; otherwise the 30 left by the first would make Take(50)
        // fail. The journal is then emptied of whatever this reset wrote.
        money->SetCurrentValue(50);
        bench.Take();
        EXPECT_EQ(money->Take(c.take), c.result);
        EXPECT_EQ(money->Value(), c.balance);
        EXPECT_EQ(bench.Take(), c.journal);
    }
}

TEST_F(WalletTest, CheckOnlyReportsAndRaisesNotEnoughWhenAsked) {
    Build(false);
    struct Case {
        int value;
        bool callNotEnough;
        bool result;
        Journal journal;
    };
    // A value equal to the balance is enough, and the flag matters only when the check fails.
    const Case cases[] = {
        {30, true, true, {}},
        {50, true, true, {}},
        {51, false, false, {}},
        {51, true, false, {"Play NotEnoughMoney", "money OnNotEnough"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Check(" + std::to_string(c.value) + ", " + (c.callNotEnough ? "true" : "false") + ")");
        EXPECT_EQ(money->Check(c.value, c.callNotEnough), c.result);
        EXPECT_EQ(bench.Take(), c.journal);
        EXPECT_EQ(money->Value(), 50);
    }
}

TEST_F(WalletTest, AnAnimatedGainIsStoredAtOncePlaysSpawnOnceAddPerIconAndCreditsWhenItCallsBack) {
    Build(true);
    money->Add(100, &bench.otherStart->GetTransform());
    EXPECT_EQ(money->Value(), 50) << "nothing is credited before the animation calls back";
    EXPECT_EQ(money->StoredValue(), 150) << "but the store holds it already";
    StepSeconds(3.0f);

    const Journal all = bench.Take();
    Journal rest;
    // Add sounds fall between the other lines as icons land, so they are filtered out to compare
    // the remaining order exactly. The total is saved twice: at the deed and again at the credit.
    std::remove_copy(all.begin(), all.end(), std::back_inserter(rest), "Play AddMoney");
    EXPECT_EQ(rest, (Journal{"save Money=150", "Play SpawnMoney", "money OnAdding 100", "money OnChanging 150",
                             "save Money=150"}));
    EXPECT_EQ(all.size() - rest.size(), 10u) << "one add sound per icon";
    const auto credit = std::find(all.begin(), all.end(), "money OnAdding 100");
    // Makes sure two lines follow the credit before they are dereferenced.
    ASSERT_LE(credit + 3, all.end());
    EXPECT_EQ(*(credit + 1), "money OnChanging 150") << "no sound at the credit itself";
    EXPECT_EQ(*(credit + 2), "save Money=150");
    EXPECT_NE(credit + 3, all.end()) << "icons still arrive after the credit";
    EXPECT_EQ(money->Value(), 150);
}

// One way of gaining 100 without a flight. The text in what also becomes part of the test's name,
// so it must be unique and hold only letters, digits or underscores.
struct ImmediateGain {
    const char* what;
    bool animated;
    bool viaAdd;
    Journal journal;
};

// GoogleTest finds this by argument type and prints the case by name instead of as raw bytes.
void PrintTo(const ImmediateGain& _case, std::ostream* _out) { *_out << _case.what; }

class ImmediateGainTest : public WalletTest, public ::testing::WithParamInterface<ImmediateGain> {};

TEST_P(ImmediateGainTest, IsCreditedAtOnceAndFliesNothing) {
    const ImmediateGain& c = GetParam();
    Build(c.animated);
    if (c.viaAdd)
        money->Add(100);
    else
        money->AddWithoutAnimation(100);
    EXPECT_EQ(bench.Take(), c.journal);
    // Time for a flight to show itself: a late credit or sound would land in the journal.
    StepSeconds(2.5f);
    EXPECT_EQ(bench.Take(), Journal{});
}

// The last case differs in its sound: with an animation attached, the direct credit plays no add
// sound.
INSTANTIATE_TEST_SUITE_P(
    Gains, ImmediateGainTest,
    ::testing::Values(ImmediateGain{"AddWithoutAnAnimation",
                                    false,
                                    true,
                                    {"Play AddMoney", "money OnAdding 100", "money OnChanging 150", "save Money=150"}},
                      ImmediateGain{"AddWithoutAnimation",
                                    false,
                                    false,
                                    {"Play AddMoney", "money OnAdding 100", "money OnChanging 150", "save Money=150"}},
                      ImmediateGain{"AddWithoutAnimationBesideAnAnimation",
                                    true,
                                    false,
                                    {"money OnAdding 100", "money OnChanging 150", "save Money=150"}}),
    [](const ::testing::TestParamInfo<ImmediateGain>& _case) { return std::string(_case.param.what); });

TEST_F(WalletTest, NonPositiveGainsChangeNothingAndStartNoAnimation) {
    Build(true);
    for (int value : {0, -3}) {
        money->Add(value);
        money->AddWithoutAnimation(value);
    }
    StepSeconds(2.5f);
    EXPECT_EQ(bench.Take(), Journal{});
    EXPECT_EQ(animation->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(money->Value(), 50);
}

// With 50 live and 150 stored, 120 is refused and 50 accepted, leaving 0 live and 100 stored. The
// credit then lifts 0 to 100, and both agree again.
TEST_F(WalletTest, ATakeDuringAFlyingGainIsJudgedOnTheBalanceBeforeIt) {
    Build(true);
    money->Add(100);
    EXPECT_EQ(Stored("Money"), 150) << "stored with the deed, before it is credited";
    StepSeconds(0.5f);
    EXPECT_FALSE(money->Take(120));
    EXPECT_TRUE(money->Take(50));
    EXPECT_EQ(money->Value(), 0);
    EXPECT_EQ(Stored("Money"), 100) << "the take comes off what is stored, the gain still in it";
    StepSeconds(1.0f);
    EXPECT_EQ(money->Value(), 100) << "the gain adds to the balance of the moment of its credit";
    EXPECT_EQ(Stored("Money"), 100);
}

TEST_F(WalletTest, GainsStillFlyingWhenTheGameClosesAreKept) {
    Build(true);
    money->Add(100);
    StepSeconds(0.3f);
    money->Add(30);
    // The store belongs to the bench and outlives the scene, so it can still be read: 50 + 100 +
    // 30 = 180.
    scene.reset();  // a clean quit in mid-flight credits nothing, and needs not
    EXPECT_EQ(Stored("Money"), 180);
}

// The balance runs 5 - 2 = 3, then 9 is refused, then 3 + 4 = 7.
TEST_F(WalletTest, CrystalHasItsOwnSoundsAndKey) {
    Build(false);
    EXPECT_TRUE(crystal->Take(2));
    EXPECT_FALSE(crystal->Take(9));
    crystal->Add(4);
    EXPECT_EQ(bench.Take(), (Journal{"Play SpentCrystal", "crystal OnSpent", "crystal OnChanging 3", "save Crystal=3",
                                     "Play NotEnoughCrystal", "crystal OnNotEnough", "Play AddCrystal",
                                     "crystal OnAdding 4", "crystal OnChanging 7", "save Crystal=7"}));
    EXPECT_EQ(money->Value(), 50);
}

TEST_F(WalletTest, ALaterWalletDoesNotDoubleTheSounds) {
    Build(false);
    scene->Destroy(wallet->GetGameObject());
    StepFrames(1);
    // Both wallets get the same currencies, so a sound handler left on them by the first would
    // show up as a second Play line.
    NewWallet(*scene, money, crystal);
    bench.Take();
    money->Take(10);
    money->AddWithoutAnimation(10);
    EXPECT_EQ(std::count(bench.journal.begin(), bench.journal.end(), "Play SpentMoney"), 1);
    EXPECT_EQ(std::count(bench.journal.begin(), bench.journal.end(), "Play AddMoney"), 1);
}

// Only 5 of the 10 fit below INT_MAX, and OnAdding reports the 5 really added.
TEST_F(WalletTest, ABalanceAtTheTopStaysThereInsteadOfWrapping) {
    Build(false);
    money->SetCurrentValue(INT_MAX - 5);
    bench.Take();
    money->AddWithoutAnimation(10);
    EXPECT_EQ(money->Value(), INT_MAX);
    EXPECT_EQ(bench.Take(),
              (Journal{"Play AddMoney", "money OnAdding 5", "money OnChanging 2147483647", "save Money=2147483647"}));
}

// Build is not called, so no wallet was placed; asking for the currencies gives null, and a wallet
// object exists afterwards.
TEST_F(WalletTest, AnEmptySceneGetsAWalletWithoutCurrencies) {
    EXPECT_EQ(CurrencyManager::Money(), nullptr);
    EXPECT_EQ(CurrencyManager::Crystal(), nullptr);
    ASSERT_NE(scene->Find("(protectedSingleton) Tamber.Currency.CurrencyManager"), nullptr);
}

}  // namespace
