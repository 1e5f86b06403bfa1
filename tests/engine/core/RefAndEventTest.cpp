/*
 * Pins down what events and references do when things change under them. An Event runs the
 * subscribers it had when Invoke began, so adding or removing from within a callback only affects
 * calls that start later. A subscription may also have an owner, and then ends with it. A Ref to
 * an object or component turns empty once its target is destroyed, which happens at the end of a
 * frame, so tests that call Destroy step one before they check.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Event;
using Engine::EventToken;

TEST(Event, SubscribersAddedOrRemovedDuringInvokeFollowTheSnapshotRule) {
    Event<int> event;
    std::vector<std::string> calls;
    // Captured by reference because the first callback is added before this token exists.
    EventToken second = 0;
    EventToken third = 0;
    event.Add([&](int v) {
        calls.push_back("first" + std::to_string(v));
        event.Remove(second);  // removed during the call: still runs in it
        event.Add([&](int w) { calls.push_back("added" + std::to_string(w)); });  // waits for the next call
    });
    second = event.Add([&](int v) { calls.push_back("second" + std::to_string(v)); });
    third = event.Add([&](int v) { calls.push_back("third" + std::to_string(v)); });

    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second1", "third1"}));
    calls.clear();
    event.Remove(third);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first2", "added2"}));
}

TEST(Event, RemovingByTokenRemovesOnlyThatSubscriber) {
    Event<> event;
    int a = 0;
    auto tokenA = event.Add([&] { ++a; });
    auto tokenB = event.Add([&] { ++a; });
    EXPECT_NE(tokenA, tokenB);
    // A second removal of the same token and the token 0 must both do nothing. Both callbacks
    // raise the same counter, so a == 1 shows that just one of them is left.
    event.Remove(tokenA);
    event.Remove(tokenA);
    event.Remove(0);
    event.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, NestedInvokeSeesRemovalsOfTheOuterCall) {
    Event<int> event;
    std::vector<int> seen;
    EventToken victim = 0;
    event.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) {
            event.Remove(victim);
            event.Invoke(1);
        }
    });
    victim = event.Add([&](int depth) { seen.push_back(10 + depth); });
    event.Invoke(0);
    // The inner call starts after the removal, so it skips the victim; the outer one still runs it.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 10}));
}

class RefTest : public TestSupport::SceneFixture {};

TEST_F(RefTest, CopiesAndCastsAllReadEmptyAfterDestruction) {
    auto& go = Create("a");
    Engine::Ref<Engine::Transform> transform(go.GetTransform());
    Engine::Ref<Engine::Component> asComponent = transform;
    Engine::Ref<Engine::Transform> back = Engine::RefCast<Engine::Transform>(asComponent);
    EXPECT_EQ(back.Get(), &go.GetTransform());
    EXPECT_EQ(transform, back);
    scene->Destroy(go);
    StepFrames(1);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(asComponent);
    EXPECT_FALSE(back);
    EXPECT_EQ(transform, nullptr);
    Engine::Ref<Engine::Transform> copyOfDead = transform;
    EXPECT_FALSE(copyOfDead);
}

TEST_F(RefTest, RefOutlivingItsSceneReadsEmpty) {
    Engine::Ref<Engine::GameObject> ref(Create("a"));
    scene.reset();
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

class OwnedSubscription : public TestSupport::SceneFixture {};

TEST_F(OwnedSubscription, EndsWhenItsOwnerIsDestroyedAndIsDroppedFromTheList) {
    struct Listener : Engine::Component {
        int heard = 0;
    };
    Engine::Event<int> event;
    auto& listener = Create("Listener").AddComponent<Listener>();
    Engine::GameObject& holder = Create("Holder");
    int heardByObject = 0;
    // After the owner's destruction this reference would dangle, so the event must not call the
    // lambda again; the end of the owned subscription sees to that.
    event.Add(listener, [&listener](int v) { listener.heard += v; });  // captures the owner itself
    const auto token = event.Add(holder, [&](int v) { heardByObject += v; });
    int unowned = 0;
    event.Add([&](int v) { unowned += v; });

    event.Invoke(1);
    scene->Destroy(listener.GetGameObject());
    event.Invoke(2);  // destruction takes effect at the end of the frame
    EXPECT_EQ(event.Count(), 3u);
    StepFrames(1);
    EXPECT_EQ(event.Count(), 2u);
    event.Invoke(4);
    event.Remove(token);  // the token still ends an owned subscription sooner
    event.Invoke(8);

    // The holder's callback heard 1 + 2 + 4 and missed 8 because its token was removed first; the
    // unowned one heard all four calls, 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(heardByObject, 7);
    EXPECT_EQ(unowned, 15);
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
