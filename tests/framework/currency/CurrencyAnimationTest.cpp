/*
 * Checks when a currency gain raises its spawn event, pays its credit and lands its icons, and
 * what becomes of the credit when the gain is interrupted. Play notes the game time and starts the
 * animation; the event handlers and the credit callback then append the seconds since that moment
 * to spawns, arrivals and credits. Tests step the scene and compare those lists with the planned
 * times. Flying icons are counted as children of the animation's transform.
 */
#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/framework/currency/WalletBench.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace CurrencyTests;

// An animation with the default settings on a canvas, timed in game seconds
// since Play, stepped finely so that frame edges blur the times by little.
class CurrencyAnimationTest : public TestSupport::SceneFixture {
protected:
    static constexpr float kDt = 0.01f;
    // Tweens and routines begin in the frame after the one that made them.
    static constexpr double kSlack = 2.0 * kDt + 1e-4;

    // The members are initialised in the order they are declared, so bench has to stay above
    // animation, which refers to an object that bench makes.
    CurrencyAnimationTest() : bench(*scene, &Canvas()), animation(bench.NewAnimation()) {
        animation.OnSpawnViewCurrency.Add([this] { spawns.push_back(Now()); });
        animation.OnFinishFlyViewCurrency.Add([this] { arrivals.push_back(Now()); });
    }
    // Destroys the scene before the members go, so a handler or credit called during the teardown
    // still finds the lists it writes to.
    ~CurrencyAnimationTest() override { scene.reset(); }

    Engine::Transform& Canvas() {
        auto& object = scene->CreateObject<Engine::RectTransform>("Canvas");
        object.AddComponent<Engine::Canvas>();
        return object.GetTransform();
    }
    void Play(Engine::Ref<Engine::Transform> _start = {}) {
        // Noted before the call, because the spawn event, and sometimes the credit, comes from
        // inside animation.Play and already reads the time.
        playedAt = scene->GetTime().time;
        animation.Play([this] { credits.push_back(Now()); }, std::move(_start));
    }
    double Now() const { return scene->GetTime().time - playedAt; }
    void Step(float _seconds) { StepSeconds(_seconds, kDt); }
    std::size_t Icons() const { return animation.GetTransform().ChildCount(); }
    static glm::vec3 PositionOf(const Engine::GameObject* _object) { return _object->GetTransform().Position(); }

    WalletBench bench;
    CurrencyAnimation& animation;
    double playedAt = 0.0;
    std::vector<double> spawns, credits, arrivals;
};

TEST_F(CurrencyAnimationTest, WithTheDefaultsTheCreditComesAtOneSecondWhileIconsStillFly) {
    Play();
    EXPECT_EQ(spawns, std::vector<double>{0.0}) << "raised once, as the gain starts";
    EXPECT_EQ(Icons(), 1u) << "the first icon sets off at once";
    Step(0.05f);
    EXPECT_EQ(Icons(), 1u);
    // This reaches 0.75 s. Icons set off at 0.0, 0.1 and so on up to 0.7, which makes eight.
    Step(0.7f);
    EXPECT_EQ(Icons(), 8u) << "one icon every 0.1 s, none arrived before 0.8 s";
    EXPECT_TRUE(arrivals.empty());
    Step(0.25f + kDt);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NEAR(credits[0], 1.0, kSlack);
    EXPECT_GT(Icons(), 0u);
    Step(1.5f);

    EXPECT_EQ(credits.size(), 1u);
    EXPECT_EQ(spawns.size(), 1u);
    ASSERT_EQ(arrivals.size(), 10u);
    EXPECT_GE(arrivals.front(), 0.8 - 1e-4);
    // The tenth icon sets off at 0.9 s, so this bound leaves it 1.2 s to pop out and fly.
    EXPECT_LE(arrivals.back(), 2.1 + kSlack);
    EXPECT_LT(credits[0], arrivals.back()) << "the counter starts before the last icons land";
    EXPECT_EQ(Icons(), 0u) << "every icon is gone after its arrival";
}

TEST_F(CurrencyAnimationTest, IconsPopOutAroundTheStartAndLandOnTheFinish) {
    const auto& finish = static_cast<const Engine::RectTransform&>(bench.finish->GetTransform());
    struct Case {
        const char* what;
        Engine::GameObject* given;
        Engine::GameObject* expected;
    };
    const Case cases[] = {{"a given start", bench.otherStart, bench.otherStart},
                          {"no start: the default one", nullptr, bench.defaultStart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrivals.clear();
        const glm::vec3 start = PositionOf(c.expected);
        Play(c.given ? &c.given->GetTransform() : nullptr);
        std::vector<Engine::Ref<Engine::GameObject>> seen;
        int landedHere = 0;
        // Runs at each arrival and looks for icons that are marked for destruction but not yet
        // gone, since their positions can still be read at that moment.
        const Engine::EventToken token = animation.OnFinishFlyViewCurrency.Add([&] {
            for (const auto& icon : seen)
                if (icon && icon->IsDestroying() && glm::distance(PositionOf(icon.Get()), finish.Position()) < 1e-3f)
                    ++landedHere;
        });
        // 300 frames of 0.01 s cover 3 s, past the last arrival at about 2.1 s. Scanning before
        // each step catches a new icon before its first movement.
        for (int frame = 0; frame < 300; ++frame) {
            for (std::size_t i = 0; i < Icons(); ++i) {
                Engine::GameObject& icon = animation.GetTransform().GetChild(i).GetGameObject();
                const auto& rect = static_cast<const Engine::RectTransform&>(icon.GetTransform());
                const float scale = rect.LocalScale().x;
                const bool isNew =
                    std::find(seen.begin(), seen.end(), Engine::Ref<Engine::GameObject>(icon)) == seen.end();
                // An icon seen for the first time must be unscaled and exactly on the start. It
                // must also share the finish's anchors.
                if (isNew) {
                    seen.emplace_back(icon);
                    EXPECT_EQ(scale, 0.0f);
                    EXPECT_LT(glm::distance(rect.Position(), start), 1e-3f);
                    EXPECT_EQ(rect.AnchorMin(), finish.AnchorMin());
                    EXPECT_EQ(rect.AnchorMax(), finish.AnchorMax());
                }
                // An icon below full scale is still popping out, so it must stay within the circle
                // around the start. Only x and y are compared.
                if (scale < 1.0f) {
                    EXPECT_LE(glm::distance(glm::vec2(rect.Position()), glm::vec2(start)),
                              animation.circleRadius + 1e-2f);
                }
            }
            StepFrames(1, kDt);
        }
        // The handler refers to variables of this pass of the loop, so it must go before they do.
        animation.OnFinishFlyViewCurrency.Remove(token);
        EXPECT_EQ(seen.size(), 10u);
        // Several icons may land in one frame, so each arrival counts all the destroyed ones so far.
        EXPECT_GE(landedHere, 10) << "each arrival first removes its icon, which lies on the finish";
        EXPECT_EQ(arrivals.size(), 10u);
    }
}

TEST_F(CurrencyAnimationTest, EachArrivalPulsesTheFinishIconBackToOne) {
    // A single icon gives a single arrival, so the largest scale belongs to one pulse and can be
    // timed from it.
    animation.countSpawnedIcons = 1;
    Engine::Transform& icon = bench.finishIcon->GetTransform();
    Play();
    float largest = 1.0f;
    double largestAt = 0.0;
    while (Now() < 2.0) {
        StepFrames(1, kDt);
        if (icon.LocalScale().x > largest) {
            largest = icon.LocalScale().x;
            largestAt = Now();
        }
    }
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_NEAR(largest, animation.finishScale, 1e-4f);
    EXPECT_NEAR(largestAt - arrivals[0], 0.05, kSlack);
    EXPECT_EQ(icon.LocalScale(), glm::vec3(1.0f));
}

TEST_F(CurrencyAnimationTest, WithoutIconsTheCreditComesAtOnce) {
    animation.countSpawnedIcons = 0;
    Play();
    EXPECT_EQ(spawns.size(), 1u);
    // No time has passed since Play, so the credit was paid inside the call itself.
    EXPECT_EQ(credits, std::vector<double>{0.0});
    Step(2.0f);
    EXPECT_EQ(Icons(), 0u);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(credits.size(), 1u);
}

TEST_F(CurrencyAnimationTest, GainsFlyingTogetherEachCreditOnce) {
    Play();
    Step(0.3f);
    // Calls the animation directly, because the fixture's Play would reset the time origin. The
    // second credit is then due at 0.3 + 1.0 = 1.3 s on the same clock.
    animation.Play([this] { credits.push_back(Now()); }, {});
    Step(3.0f);
    ASSERT_EQ(credits.size(), 2u);
    EXPECT_NEAR(credits[0], 1.0, kSlack);
    EXPECT_NEAR(credits[1], 1.3, kSlack);
    EXPECT_EQ(arrivals.size(), 20u);
    EXPECT_EQ(spawns.size(), 2u);
}

TEST_F(CurrencyAnimationTest, RunsInGameTime) {
    scene->SetTimeScale(0.5f);
    Play();
    // At half speed 1.5 s gives 0.75 s of game time, short of the credit at 1 s; the further 0.6 s
    // brings it to 1.05 s.
    StepSeconds(1.5f, kDt);
    EXPECT_TRUE(credits.empty()) << "0.75 s of game time";
    StepSeconds(0.6f, kDt);
    EXPECT_EQ(credits.size(), 1u);
}

// An interrupted gain must still pay, or the player loses the reward.
TEST_F(CurrencyAnimationTest, AnInactiveAnimationCreditsAtOnce) {
    animation.GetGameObject().SetActive(false);
    Play();
    EXPECT_EQ(credits, std::vector<double>{0.0});
    // Becoming active again must neither resume the gain nor pay it twice.
    animation.GetGameObject().SetActive(true);
    Step(2.5f);
    EXPECT_EQ(credits.size(), 1u);
}

TEST_F(CurrencyAnimationTest, DeactivationMidGainCreditsThenAndOnlyOnce) {
    Play();
    Step(0.4f);
    EXPECT_TRUE(credits.empty());
    // The credit is checked without a step in between, so it has to be paid inside SetActive.
    animation.GetGameObject().SetActive(false);
    ASSERT_EQ(credits.size(), 1u);
    EXPECT_NEAR(credits[0], 0.4, kSlack);
    animation.GetGameObject().SetActive(true);
    Step(2.5f);
    EXPECT_EQ(credits.size(), 1u);
}

TEST_F(CurrencyAnimationTest, ADestroyedAnimationCreditsNothing) {
    Play();
    Step(0.4f);
    // Unlike deactivation, destruction drops the pending credit. The steps run on to 2.4 s, well
    // past the 1 s when it was due.
    scene->Destroy(animation.GetGameObject());
    Step(2.0f);
    EXPECT_TRUE(credits.empty());
}

}  // namespace
