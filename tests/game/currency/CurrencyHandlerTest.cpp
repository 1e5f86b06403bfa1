/*
 * Tests the header's money counter against a real wallet and UIManager. Balance changes start a
 * one-second count in the label, a failed Take shakes the icon and flashes the label, and each
 * view's money state fades the whole element in or out. Build wires wallet, element and counter
 * and then starts the scene, so a test has to set view states and window times before calling it.
 * Time moves only through the step helpers, which lets tests look at values in the middle of a
 * tween.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/currency/CurrencyHandler.h"
#include "tests/framework/currency/WalletBench.h"
#include "tests/framework/ui/UIManagerFixture.h"
#include "tests/framework/currency/Wallet.h"

namespace {

using namespace UIManagerTests;
using CurrencyTests::Currency;
using CurrencyTests::CurrencyAnimation;
using CurrencyTests::WalletBench;
using Fireworks::CurrencyHandler;

// The UI fixture with a header: a money element (without a fade group of its
// own) holding the icon and the counter label, the counter on an object of
// its own, and a wallet whose money starts at 50.
class CurrencyHandlerTest : public UIManagerFixture {
protected:
    // Differs from red and from white, so a flash shows and so does a label left on a default
    // colour. The redness measure below divides by its green of 0.8.
    static constexpr glm::vec4 kOwnColor{0.2f, 0.8f, 0.4f, 1.0f};

    CurrencyHandlerTest() : bench(*scene, Root()) {}
    // The scene is destroyed here while bench and the other members still exist. Left to the base
    // class, it would go after them, and objects in the scene could outlive what bench holds for
    // them.
    ~CurrencyHandlerTest() override { scene.reset(); }

    // The wallet and the counter as the scene loads them; money credits
    // through an animation when asked. Ends after the first frame's transitions.
    void Build(bool _animated) {
        // Without an animation, credits reach the balance directly.
        CurrencyAnimation* animation = _animated ? &bench.NewAnimation() : nullptr;
        money = &bench.NewCurrency("Money", 50, animation);
        CurrencyTests::NewWallet(*scene, money, nullptr);

        element = &scene->CreateObject<Engine::RectTransform>("MoneyBackground", Root());
        element->AddComponent<Engine::Image>();
        icon = &scene->CreateObject<Engine::RectTransform>("MoneyIcon", &element->GetTransform()).GetTransform();
        // A tilted rest pose tells a shake that returns to its start from one that resets the icon
        // to zero rotation.
        icon->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
        label = &scene->CreateObject<Engine::RectTransform>("MoneyLabel", &element->GetTransform())
                     .AddComponent<Engine::Text>();
        label->SetColor(kOwnColor);

        auto& object = Create("Header");
        // Inactive until all references are set, so the counter does not start up with null
        // fields.
        object.SetActive(false);
        counter = &object.AddComponent<CurrencyHandler>();
        counter->defaultAnimation = fader;
        counter->backgroundMoney = element;
        counter->moneyIcon = icon;
        counter->money = label;
        object.SetActive(true);
        Begin();
    }
    bool ElementShown() const { return Shown(*element); }
    // Needs both the inactive object and alpha 0, so an element halfway through a fade does not
    // count as hidden.
    bool ElementHidden() const { return !element->ActiveSelf() && Alpha(*element) == 0.0f; }

    WalletBench bench;
    Currency* money = nullptr;
    Engine::GameObject* element = nullptr;
    Engine::Transform* icon = nullptr;
    Engine::Text* label = nullptr;
    CurrencyHandler* counter = nullptr;
};

TEST_F(CurrencyHandlerTest, ShowsTheBalanceAtStartAndCountsToEachNewOneInOneSecond) {
    Build(false);
    EXPECT_EQ(label->text, "50");
    money->AddWithoutAnimation(100);
    EXPECT_EQ(label->text, "50") << "the count starts in the next frame";
    StepSeconds(0.5f, kStep);
    // An even count from 50 to 150 would be at about 100 after half a second, so a higher value
    // shows the ease.
    EXPECT_GT(counter->tempMoney, 100) << "the default ease runs fast first";
    EXPECT_LT(counter->tempMoney, 150);
    EXPECT_EQ(label->text, std::to_string(counter->tempMoney));
    StepSeconds(0.4f, kStep);
    EXPECT_LT(counter->tempMoney, 150);
    // 0.5, 0.4 and 0.15 seconds add up to 1.05, just past the one-second count and its late first
    // frame.
    StepSeconds(0.15f, kStep);
    EXPECT_EQ(counter->tempMoney, 150);
    EXPECT_EQ(label->text, "150");

    money->Take(120);
    StepSeconds(1.1f, kStep);
    EXPECT_EQ(label->text, "30") << "it counts down as well";
}

TEST_F(CurrencyHandlerTest, ASecondGainLandingDuringTheCountContinuesFromTheShownValue) {
    Build(true);
    std::vector<int> shown;
    std::vector<int> shownAtCredit;
    // Notes what the label had reached at the moment each credit landed, before a new count could
    // take a step.
    money->OnChanging.Add([&](int) { shownAtCredit.push_back(counter->tempMoney); });
    money->Add(100);
    StepSeconds(0.3f, kStep);
    money->Add(200);
    for (int frame = 0; frame < 60; ++frame) {
        StepFrames(1, kStep);
        shown.push_back(counter->tempMoney);
    }
    // Both credits must have landed, as the next checks read the second entry.
    ASSERT_EQ(shownAtCredit.size(), 2u);
    EXPECT_GT(shownAtCredit[1], 50) << "the first count was under way";
    EXPECT_LT(shownAtCredit[1], 150) << "and was not completed by the second credit";
    // A drop would mean that the new count restarted from 50 or 150, or that the old one was still
    // writing. The end value is 50 + 100 + 200 = 350.
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i], shown[i - 1]) << "never back to an older value, at frame " << i;
    EXPECT_EQ(shown.back(), 350);
    EXPECT_EQ(label->text, "350");
}

TEST_F(CurrencyHandlerTest, NotEnoughShakesTheIconAndFlashesTheLabelWhileTheCountGoesOn) {
    Build(false);
    const glm::quat rest = icon->LocalRotation();
    money->AddWithoutAnimation(100);
    StepFrames(2, kStep);
    const int before = counter->tempMoney;
    // The balance is 150, so the call fails and leaves it alone, and the running count can still
    // reach 150.
    EXPECT_FALSE(money->Take(1000));
    const double failedAt = scene->GetTime().unscaledTime;

    // Six flashes in 0.6 seconds take 0.1 seconds each, so this step gives about twenty samples
    // per flash. The loop's limit adds one step for the late start of the tweens and half a step
    // against rounding.
    constexpr float kFine = 0.005f;
    bool shook = false;
    std::vector<float> redness;  // how far the label has gone from its own colour towards red, 0 to 1
    // The tweens take their first step in the next frame.
    while (scene->GetTime().unscaledTime < failedAt + 0.6 + 1.5 * kFine) {
        StepFrames(1, kFine);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation. A dot product below 0.999 means a turn of more than about 5 degrees.
        shook = shook || std::abs(glm::dot(icon->LocalRotation(), rest)) < 0.999f;
        // Green falls as the label turns red: at 0.8 this gives 0, at 0.2 it gives 0.75.
        redness.push_back((kOwnColor.g - label->Color().g) / kOwnColor.g);
    }
    EXPECT_TRUE(shook);
    // Counts local peaks. The strict test on the left and the loose one on the right count a flat
    // top once, and 0.05 keeps out tiny wobbles.
    int flashes = 0;
    for (std::size_t i = 1; i + 1 < redness.size(); ++i)
        if (redness[i] > redness[i - 1] && redness[i] >= redness[i + 1] && redness[i] > 0.05f) ++flashes;
    EXPECT_EQ(flashes, 3) << "six flashes: three times to red and back";
    EXPECT_NEAR(redness.front(), 0.0f, 0.1f) << "fading flashes start at full strength";
    EXPECT_GT(*std::max_element(redness.begin(), redness.end()), 0.8f);

    EXPECT_EQ(label->Color(), kOwnColor) << "an even count ends on the label's own colour";
    EXPECT_NEAR(std::abs(glm::dot(icon->LocalRotation(), rest)), 1.0f, 1e-5f);
    EXPECT_GT(counter->tempMoney, before) << "the count went on";
    StepSeconds(1.0f, kStep);
    EXPECT_EQ(label->text, "150");
}

TEST_F(CurrencyHandlerTest, ANewShortfallCompletesTheLastReactionFirst) {
    Build(false);
    const glm::quat rest = icon->LocalRotation();
    money->Take(1000);
    StepSeconds(0.15f, kStep);
    // Makes sure the reaction is under way; otherwise the restored colour below would prove
    // nothing.
    ASSERT_NE(label->Color(), kOwnColor);
    money->Take(1000);
    // No frame passes after the second Take, so the old reaction has to be completed inside that
    // call. A flash started from a tinted colour would end on that tint.
    EXPECT_EQ(label->Color(), kOwnColor) << "completed, so the next flash starts from the own colour";
    EXPECT_NEAR(std::abs(glm::dot(icon->LocalRotation(), rest)), 1.0f, 1e-5f);
    StepSeconds(0.7f, kStep);
    EXPECT_EQ(label->Color(), kOwnColor);
    EXPECT_NEAR(std::abs(glm::dot(icon->LocalRotation(), rest)), 1.0f, 1e-5f);
}

TEST_F(CurrencyHandlerTest, TheMoneyElementFollowsEachViewsState) {
    plainScreen->moneyElement.SetShow(EnTypeShow::HIDE);
    blueScreen->moneyElement.SetShow(EnTypeShow::HIDE);
    windowA->moneyElement.SetShow(EnTypeShow::CUSTOM);
    Build(false);
    EXPECT_TRUE(ElementShown()) << "the main screen shows it, as it stands";
    // One change of view, with the visibility expected once it has settled. The steps build on
    // each other, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shown;
    };
    const Step steps[] = {
        {"a HIDE screen", [this] { UIManager::ShowScreen(plainScreen); }, false},
        {"a CUSTOM window over it", [this] { UIManager::ShowWindow(windowA); }, true},
        {"back to the HIDE screen", [] { UIManager::HideWindow(); }, false},
        {"another HIDE screen", [this] { UIManager::ShowScreen(blueScreen); }, false},
        {"a SHOW screen", [this] { UIManager::ShowScreen(redScreen); }, true},
        {"another SHOW screen", [this] { UIManager::ShowScreen(mainScreen); }, true},
    };
    // Starts as true because the main screen shows the element. It holds the state before each
    // step, so a step that changes nothing can be told from one that fades.
    bool shown = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        if (step.shown == shown) {
            // Read before any frame runs: a fade restarted from the other end would show here, but
            // not after Settle.
            EXPECT_EQ(Alpha(*element), shown ? 1.0f : 0.0f) << "already there: left alone";
        }
        shown = step.shown;
        Settle();
        EXPECT_EQ(ElementShown(), step.shown);
        EXPECT_EQ(ElementHidden(), !step.shown);
    }
}

TEST_F(CurrencyHandlerTest, AnElementInMidFadeIsLeftAlone) {
    plainScreen->moneyElement.SetShow(EnTypeShow::HIDE);
    Build(false);
    UIManager::ShowScreen(plainScreen);
    StepFrames(2, kStep);
    // The next request has to arrive in the middle of the fade, so the test stops here if the fade
    // is already over or has not begun.
    ASSERT_GT(Alpha(*element), 0.0f);
    ASSERT_LT(Alpha(*element), 1.0f);
    // redScreen asks for the element, but the running fade-out wins, so the element stays hidden
    // on a screen that shows it.
    UIManager::ShowScreen(redScreen);
    Settle();
    EXPECT_TRUE(ElementHidden()) << "the fade-out ran to its end";
    // A different screen is needed, as showing redScreen again would raise no event.
    UIManager::ShowScreen(mainScreen);
    Settle();
    EXPECT_TRUE(ElementShown()) << "fully out, so the next SHOW fades it in";
}

TEST_F(CurrencyHandlerTest, TheElementFadesWithTheScreenTime) {
    plainScreen->moneyElement.SetShow(EnTypeShow::HIDE);
    windowA->moneyElement.SetShow(EnTypeShow::CUSTOM);
    // Slows the windows alone, so an element that used their time would still be fading after 0.3
    // seconds.
    manager->timeAnimationWindow = 1.0f;
    Build(false);
    UIManager::ShowScreen(plainScreen);
    Settle();
    UIManager::ShowWindow(windowA);
    StepSeconds(0.3f, kStep);
    EXPECT_TRUE(ElementShown());
    EXPECT_LT(Alpha(*windowA), 1.0f) << "the window itself is still fading in";
}

TEST_F(CurrencyHandlerTest, ADestroyedCounterNoLongerFollowsMoney) {
    Build(false);
    const std::size_t followers = money->OnChanging.Count();
    scene->Destroy(counter->GetGameObject());
    StepFrames(1, kStep);
    // Exactly one follower may go, so the wallet's and the bench's own listeners stay.
    EXPECT_EQ(money->OnChanging.Count(), followers - 1);
    EXPECT_EQ(money->OnNotEnough.Count(), 1u) << "only the wallet's sound is left";
    money->AddWithoutAnimation(10);
    money->Take(1000);
    StepSeconds(1.0f, kStep);
    // The label sits under the money element and survives the header object. It keeps 50 although
    // the balance is now 60, as nothing counts any more.
    EXPECT_EQ(label->text, "50");
}

}  // namespace
