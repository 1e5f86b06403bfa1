/*
 * Checks the arithmetic and the tree handling of Transform against poses worked out by hand. The
 * pose tests set local values on a small tree and read world values back, or the reverse, and
 * compare with a tolerance because rotations leave rounding errors. Reparenting is tried both
 * ways, and the child list is checked for its order and for refusing a cycle.
 */
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "tests/support/SceneFixture.h"

namespace {

using Engine::Transform;

testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class TransformTest : public TestSupport::SceneFixture {};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto& parent = Create("p").GetTransform();
    auto& child = Create("c", &parent).GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    child.SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X, scaled by 2.
    EXPECT_TRUE(Near(child.Position(), {12, 0, 0}));
    // The world offset from the parent is (0, 5, 0). Turning about Y leaves it alone and the
    // parent's scale of 2 halves it, giving the local (0, 2.5, 0).
    child.SetPosition({10, 5, 0});
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 2.5f, 0}));
    EXPECT_TRUE(Near(child.InverseTransformPoint(child.Position()), {0, 0, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalPose) {
    auto& parent = Create("p").GetTransform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    auto& a = Create("a").GetTransform();
    a.SetLocalPosition({1, 2, 3});
    a.SetParent(&parent, true);
    EXPECT_TRUE(Near(a.Position(), {1, 2, 3}));
    EXPECT_TRUE(Near(a.EulerAngles(), {0, 0, 0}));

    auto& b = Create("b").GetTransform();
    b.SetLocalPosition({1, 0, 0});
    // With false the local (1, 0, 0) is kept; the parent turns it by 90 degrees about Z to (0, 1,
    // 0) and moves it by 5 along X, so the world position jumps to (5, 1, 0).
    b.SetParent(&parent, false);
    EXPECT_TRUE(Near(b.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(b.Position(), {5, 1, 0}));
}

TEST_F(TransformTest, ChildrenKeepOrderAndAreReachableByIndex) {
    auto& parent = Create("p").GetTransform();
    auto& a = Create("a", &parent).GetTransform();
    auto& b = Create("b", &parent).GetTransform();
    auto& c = Create("c", &parent).GetTransform();
    ASSERT_EQ(parent.ChildCount(), 3u);
    EXPECT_EQ(&parent.GetChild(1), &b);
    c.SetSiblingIndex(0);
    EXPECT_EQ(&parent.GetChild(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 1u);
    EXPECT_EQ(parent.Find("b"), &b);
    // A cycle would corrupt the tree; it is refused.
    parent.SetParent(&a);
    EXPECT_EQ(parent.Parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {0, 270, 0}, {89, 0, 0}, {10, 0, 90}};
    for (const auto& euler : cases) {
        const glm::quat q = Transform::FromEuler(euler);
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // Rotations are compared, not angles, as several angle triples can mean one rotation. A
        // quaternion and its negative are the same turn too, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << euler.x << "," << euler.y << "," << euler.z;
    }
    EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f));
    EXPECT_TRUE(Near(Transform::ToEuler(Transform::FromEuler({-90, 0, 0})), {270, 0, 0}, 1e-2f));
}

}  // namespace
