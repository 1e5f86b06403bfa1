/*
 * Checks that component lookup by type finds the right objects on a game object and down its
 * subtree, and that a transform is recognised as a rectangle only when it is one. The empty
 * component classes exist just to give lookup a base, a subclass and two unrelated final types.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

namespace {

class Base : public Engine::Component {};
class Derived : public Base {};
class Sealed final : public Engine::Component {};
class OtherSealed final : public Engine::Component {};

using ComponentLookupTest = TestSupport::SceneFixture;

// Final types are matched by their exact type, others by a cast: both must
// answer what a dynamic_cast would, on the object and through its subtree.
TEST_F(ComponentLookupTest, FindsByTypeWhetherTheTypeIsFinalOrNot) {
    auto& parent = Create("parent");
    auto& child = Create("child", &parent.GetTransform());
    Derived& derived = parent.AddComponent<Derived>();
    Sealed& sealed = parent.AddComponent<Sealed>();
    Sealed& childSealed = child.AddComponent<Sealed>();

    EXPECT_EQ(parent.GetComponent<Base>(), &derived) << "a base type finds its subclass";
    EXPECT_EQ(parent.GetComponent<Sealed>(), &sealed);
    // The object holds a different final type, so an exact match must not confuse the two.
    EXPECT_EQ(parent.GetComponent<OtherSealed>(), nullptr);
    EXPECT_EQ(child.GetComponent<Base>(), nullptr);
    // The object itself comes first, then its children.
    EXPECT_EQ(parent.GetComponentsInChildren<Sealed>(), (std::vector<Sealed*>{&sealed, &childSealed}));
    EXPECT_TRUE(parent.GetComponentsInChildren<OtherSealed>().empty());
    const Engine::GameObject& constParent = parent;
    EXPECT_EQ(constParent.GetComponent<const Sealed>(), &sealed);
}

TEST_F(ComponentLookupTest, RectTransformOfAnswersOnlyForRectangles) {
    auto& plain = Create("plain");
    auto& ui = scene->CreateObject<Engine::RectTransform>("ui", &plain.GetTransform());
    // The cast is valid because CreateObject was told to build the object with a RectTransform as
    // its transform.
    auto* rect = static_cast<Engine::RectTransform*>(&ui.GetTransform());
    const Engine::Transform* constRect = rect;

    EXPECT_EQ(Engine::RectTransform::Of(&ui.GetTransform()), rect);
    EXPECT_EQ(Engine::RectTransform::Of(constRect), rect);
    EXPECT_EQ(Engine::RectTransform::Of(&plain.GetTransform()), nullptr);
    // The cast gives the null pointer a type; the answer for it is null.
    EXPECT_EQ(Engine::RectTransform::Of(static_cast<Engine::Transform*>(nullptr)), nullptr);
}

}  // namespace
