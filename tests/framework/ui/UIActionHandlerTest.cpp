/*
 * Checks the life of a handler's subscriptions to the UI manager's two view-change events, and its
 * lookup of custom elements by name. A handler subscribes when it is added to an object and hears
 * of a view only when the next one is shown. The events are static members of UIManager, so they
 * work with no manager in the scene, and a handler has to unsubscribe on destruction without
 * bringing a manager into being. Follower records the calls it receives so that the tests can
 * compare them.
 */
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "framework/ui/UIActionHandler.h"
#include "tests/framework/ui/UIManagerFixture.h"
#include "tests/support/SceneFixture.h"

namespace {

using namespace UIManagerTests;
using Tamber::UI::UIActionHandler;
using CustomElement = UIManager::CustomElement;

// Keeps what it is told.
class Follower : public UIActionHandler {
public:
    std::vector<EnTypeShow> money;
    std::vector<std::size_t> customCounts;
    void ChangeViewMoney(const UIManager::ElementState& _state) override { money.push_back(_state.ShowType()); }
    void ChangeCustomElement(const std::vector<CustomElement>& _elements) override {
        customCounts.push_back(_elements.size());
    }
};

class UIActionHandlerWithManager : public UIManagerFixture {};

TEST_F(UIActionHandlerWithManager, SubscribesAtCreationAndLearnsTheStateAtTheNextChange) {
    Begin();
    auto& follower = Create("Follower").AddComponent<Follower>();
    EXPECT_TRUE(follower.money.empty()) << "the view already in front is not reported";
    plainScreen->moneyElement.SetShow(EnTypeShow::HIDE);
    // Two elements, so the one report expected below carries a count of 2.
    plainScreen->customElements = {{"a", {}}, {"b", {}}};
    UIManager::ShowScreen(plainScreen);
    EXPECT_EQ(follower.money, (std::vector<EnTypeShow>{EnTypeShow::HIDE}));
    EXPECT_EQ(follower.customCounts, (std::vector<std::size_t>{2}));
}

TEST_F(UIActionHandlerWithManager, UnsubscribesWhenDestroyedWhileTheManagerExists) {
    Begin();
    // Counted relative to what Begin() leaves subscribed, whereas the custom elements event is
    // expected to have the follower as its sole subscriber.
    const std::size_t before = UIManager::OnChangeViewMoney.Count();
    auto& follower = Create("Follower").AddComponent<Follower>();
    EXPECT_EQ(UIManager::OnChangeViewMoney.Count(), before + 1);
    EXPECT_EQ(UIManager::OnChangeViewCustomElements.Count(), 1u);
    scene->Destroy(follower.GetGameObject());
    StepFrames(1, kStep);
    EXPECT_EQ(UIManager::OnChangeViewMoney.Count(), before);
    EXPECT_EQ(UIManager::OnChangeViewCustomElements.Count(), 0u);
}

TEST_F(UIActionHandlerWithManager, DestroyedAfterTheManagerItCreatesNothing) {
    Begin();
    Engine::GameObject& holder = Create("Follower");
    holder.AddComponent<Follower>();
    scene->Destroy(*canvasObject);
    StepFrames(1, kStep);
    ASSERT_FALSE(UIManager::HasInstance());
    EXPECT_TRUE(UIManager::OnChangeViewMoney.Empty()) << "cleared with the manager";
    // Taken once the canvas is gone, so that removing the holder must lower it by exactly one; a
    // manager created during the handler's teardown would keep the count level.
    const std::size_t objects = scene->ObjectCount();
    scene->Destroy(holder);
    StepFrames(1, kStep);
    EXPECT_EQ(scene->ObjectCount(), objects - 1);
    EXPECT_FALSE(UIManager::HasInstance());
}

class UIActionHandlerAlone : public TestSupport::SceneFixture {
protected:
    // Static events outlive the scene, and no manager exists here to clear them. Without this, a
    // subscription left by a failing test would reach the tests that run after it in the same
    // process.
    ~UIActionHandlerAlone() override {
        UIManager::OnChangeViewMoney.Clear();
        UIManager::OnChangeViewCustomElements.Clear();
    }
};

TEST_F(UIActionHandlerAlone, WithoutAManagerItsSubscriptionsEndWithItAndNothingIsCreated) {
    auto& follower = Create("Follower").AddComponent<Follower>();
    EXPECT_EQ(UIManager::OnChangeViewMoney.Count(), 1u);
    scene->Destroy(follower.GetGameObject());
    StepFrames(1);
    EXPECT_EQ(scene->ObjectCount(), 0u) << "no UI manager was found or made";
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_EQ(UIManager::OnChangeViewMoney.Count(), 0u) << "the subscriptions end with their owner";
    UIManager::OnChangeViewMoney.Invoke(UIManager::ElementState());  // and they call nothing now
    UIManager::OnChangeViewCustomElements.Invoke({});
}

TEST(UIActionHandlerLookup, GetElementByNameFindsTheFirstExactMatch) {
    // The two "crystal" entries differ in show type and position. Comparing addresses below shows
    // that the first one wins and that the result points into the caller's vector, so it is valid
    // only as long as that vector is.
    const std::vector<CustomElement> list{
        {"crystal", UIManager::ElementState().SetShow(EnTypeShow::HIDE)},
        {"Energy", {}},
        {"crystal", UIManager::ElementState().SetShow(EnTypeShow::CUSTOM)},
    };
    const CustomElement* found = UIActionHandler::GetElementByName(list, "crystal");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &list[0]);
    EXPECT_EQ(UIActionHandler::GetElementByName(list, "Energy"), &list[1]);
    EXPECT_EQ(UIActionHandler::GetElementByName(list, "energy"), nullptr) << "case-sensitive";
    EXPECT_EQ(UIActionHandler::GetElementByName(list, "crystal "), nullptr);
    EXPECT_EQ(UIActionHandler::GetElementByName({}, "crystal"), nullptr);
}

}  // namespace
