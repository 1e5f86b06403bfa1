/*
 * Casts rays at box, sphere and plane colliders and compares the hits with answers worked out by
 * hand. A table runs single colliders through hits, misses and edge cases; the other tests cover a
 * skewed box, the choice of the nearest collider, switching off, destruction and rays made by a
 * camera. Place and Box build objects in the scene held by SceneFixture, and Cast and HitBy query
 * that same scene, so a test that swaps the scene has to build its objects afterwards.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/epsilon.hpp>

#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Platform.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::PlaneCollider;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::SphereCollider;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares component by component, so each axis may be off by just under eps on its own. A NaN
// component fails, since no comparison with NaN holds. The failure text carries both vectors
// because EXPECT_TRUE alone would only print false.
testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

class PhysicsTest : public TestSupport::SceneFixture {
protected:
    // Angles are in degrees: the cases use 90 for a quarter turn. The returned object belongs to
    // the current scene, so the reference must not be used once that scene is replaced.
    Engine::GameObject& Place(const glm::vec3& position, const glm::vec3& euler = {0, 0, 0},
                              const glm::vec3& scale = {1, 1, 1}) {
        auto& go = Create();
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        go.GetTransform().SetLocalScale(scale);
        return go;
    }
    BoxCollider& Box(const glm::vec3& position) { return Place(position).AddComponent<BoxCollider>(); }

    bool Cast(const Ray& ray, RaycastHit& hit, float maxDistance = kInf) {
        return Engine::Physics::Raycast(*scene, ray, hit, maxDistance);
    }
    Collider* HitBy(const Ray& ray) {
        RaycastHit hit;
        return Cast(ray, hit) ? hit.collider : nullptr;
    }
};

enum class Shape { Box, Sphere, Plane };

// One row of the table. The defaults describe a miss, so a row that expects one names little more
// than the shape, the placement and the ray. Designated initialisers must follow the order of
// declaration, so moving a field here can break rows that set it.
struct ShapeCase {
    std::string name;
    Shape shape;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 center{0.0f};  // box and sphere
    // Only the magnitude counts: size -2 at z = 5 puts the near face at 5 - 1 = 4, the same as
    // size 2.
    glm::vec3 size{1.0f};    // box
    // A ray 0.3 off the axis meets radius 0.5 at sqrt(0.25 - 0.09) = 0.4 before the centre, so a
    // sphere at z = 5 is hit at 4.6 with normal (0.3, 0, -0.4) / 0.5 = (0.6, 0, -0.8).
    float radius = 0.5f;     // sphere
    Ray ray;
    // The limit is inclusive: a face at 4.5 is hit with a limit of 4.5 and missed with 4.4.
    float maxDistance = kInf;
    bool hits = false;
    float distance = 0.0f;
    // Points against the ray: a plane met from below reports its normal flipped to (0, -1, 0).
    glm::vec3 normal{0.0f};
};

// One collider per case, alone in a fresh scene; a hit must agree on distance,
// point and normal, and name the collider.
TEST_F(PhysicsTest, RaysAgainstEachShape) {
    // Sine and cosine of 45 degrees, about 0.7071, which makes {s, 0, s} a unit vector. The
    // diagonal ray starts at z = -2.5 and needs 2.5 / s, about 3.536, to reach the side face at x
    // = 2.5, arriving at z = 0.
    const float s = std::sqrt(0.5f);
    // The quarter-turned boxes are 3 long on world z, so around z = 10 they span 8.5 to 11.5: a
    // crossing ray at 11.2 hits and one at 11.6 passes. The box turned by 45 degrees has its
    // corner at 10 - s and its faces recede one for one, so at x = 0.2 the ray travels 10 - 0.7071
    // + 0.2 = 9.4929. Shapes without extent, a box with a zero scale axis or a sphere of zero
    // radius, count as misses.
    const ShapeCase cases[] = {
        {.name = "box straight on",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 4.5f,
         .normal = {0, 0, -1}},
        {.name = "box passed beside", .shape = Shape::Box, .position = {0, 0, 5}, .ray = {{0.6f, 0, 0}, {0, 0, 1}}},
        {.name = "box behind the origin", .shape = Shape::Box, .position = {0, 0, 5}, .ray = {{0, 0, 0}, {0, 0, -1}}},
        {.name = "box from its inside misses",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .ray = {{0, 0, 5}, {0, 0, 1}}},
        {.name = "box from its surface inwards",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .ray = {{0, 0, 4.5f}, {0, 0, 1}},
         .hits = true,
         .distance = 0.0f,
         .normal = {0, 0, -1}},
        {.name = "box side face, diagonal ray",
         .shape = Shape::Box,
         .position = {3, 0, 0},
         .ray = {{0, 0, -2.5f}, {s, 0, s}},
         .hits = true,
         .distance = 2.5f / s,
         .normal = {-1, 0, 0}},
        {.name = "box centre and size are local",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .center = {0, 0, 1},
         .size = {2, 2, 2},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 5.0f,
         .normal = {0, 0, -1}},
        {.name = "box negative size counts as size",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .size = {-2, -2, -2},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 4.0f,
         .normal = {0, 0, -1}},
        // Turned a quarter about Y, the local x (scaled 3) runs along world z.
        {.name = "rotated scaled box, along its long axis",
         .shape = Shape::Box,
         .position = {0, 0, 10},
         .euler = {0, 90, 0},
         .scale = {3, 1, 1},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 8.5f,
         .normal = {0, 0, -1}},
        {.name = "rotated scaled box, across it",
         .shape = Shape::Box,
         .position = {0, 0, 10},
         .euler = {0, 90, 0},
         .scale = {3, 1, 1},
         .ray = {{-10, 0, 10}, {1, 0, 0}},
         .hits = true,
         .distance = 9.5f,
         .normal = {-1, 0, 0}},
        {.name = "rotated scaled box, beside its short side",
         .shape = Shape::Box,
         .position = {0, 0, 10},
         .euler = {0, 90, 0},
         .scale = {3, 1, 1},
         .ray = {{-10, 0, 11.2f}, {1, 0, 0}},
         .hits = true,
         .distance = 9.5f,
         .normal = {-1, 0, 0}},
        {.name = "rotated scaled box, past its long end",
         .shape = Shape::Box,
         .position = {0, 0, 10},
         .euler = {0, 90, 0},
         .scale = {3, 1, 1},
         .ray = {{-10, 0, 11.6f}, {1, 0, 0}}},
        // Turned an eighth, a corner points at the origin; just right of it lies the local +x face.
        {.name = "box turned 45 degrees",
         .shape = Shape::Box,
         .position = {0, 0, 10},
         .euler = {0, 45, 0},
         .ray = {{0.2f, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 10.0f - s + 0.2f,
         .normal = {s, 0, -s}},
        {.name = "box beyond the distance limit",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .maxDistance = 4.4f},
        {.name = "box exactly at the distance limit",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .maxDistance = 4.5f,
         .hits = true,
         .distance = 4.5f,
         .normal = {0, 0, -1}},
        {.name = "box flattened by zero scale",
         .shape = Shape::Box,
         .position = {0, 0, 5},
         .scale = {1, 0, 1},
         .ray = {{0, 0, 0}, {0, 0, 1}}},

        {.name = "sphere straight on",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 4.5f,
         .normal = {0, 0, -1}},
        {.name = "sphere off centre",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .ray = {{0.3f, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 4.6f,
         .normal = {0.6f, 0, -0.8f}},
        {.name = "sphere passed beside",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .ray = {{0.51f, 0, 0}, {0, 0, 1}}},
        {.name = "sphere behind the origin",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .ray = {{0, 0, 0}, {0, 0, -1}}},
        {.name = "sphere from its inside misses",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .ray = {{0, 0, 5.2f}, {0, 0, 1}}},
        {.name = "sphere local centre",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .center = {0, 0, 2},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 6.5f,
         .normal = {0, 0, -1}},
        // Radius 0.5 grows by the largest scale axis (3) to 1.5 in every direction.
        {.name = "sphere scaled by its largest axis",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .scale = {1, 3, 1},
         .ray = {{1, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 5.0f - std::sqrt(1.25f),
         .normal = glm::vec3(1, 0, -std::sqrt(1.25f)) / 1.5f},
        {.name = "sphere of zero radius",
         .shape = Shape::Sphere,
         .position = {0, 0, 5},
         .radius = 0.0f,
         .ray = {{0, 0, 0}, {0, 0, 1}}},

        {.name = "plane from above",
         .shape = Shape::Plane,
         .position = {0, -1, 0},
         .ray = {{0, 0, 0}, {0, -1, 0}},
         .hits = true,
         .distance = 1.0f,
         .normal = {0, 1, 0}},
        {.name = "plane from below faces the ray",
         .shape = Shape::Plane,
         .position = {0, -1, 0},
         .ray = {{0, -3, 0}, {0, 1, 0}},
         .hits = true,
         .distance = 2.0f,
         .normal = {0, -1, 0}},
        {.name = "plane slanting ray",
         .shape = Shape::Plane,
         .position = {0, -1, 0},
         .ray = {{0, 0, 0}, {s, -s, 0}},
         .hits = true,
         .distance = 1.0f / s,
         .normal = {0, 1, 0}},
        {.name = "plane heading away", .shape = Shape::Plane, .position = {0, -1, 0}, .ray = {{0, 0, 0}, {0, 1, 0}}},
        {.name = "plane parallel ray", .shape = Shape::Plane, .position = {0, -1, 0}, .ray = {{0, 0, 0}, {1, 0, 0}}},
        // A quarter turn about X points Up() along +z; scale does not move the plane.
        {.name = "plane turned into a wall",
         .shape = Shape::Plane,
         .position = {0, 0, 5},
         .euler = {90, 0, 0},
         .scale = {4, 4, 4},
         .ray = {{0, 0, 0}, {0, 0, 1}},
         .hits = true,
         .distance = 5.0f,
         .normal = {0, 0, -1}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old scene goes away with its collider; otherwise the shape of an earlier row could
        // be hit instead of this one.
        scene = std::make_unique<Engine::Scene>(kSeed);
        auto& go = Place(c.position, c.euler, c.scale);
        Collider* collider = nullptr;
        switch (c.shape) {
            case Shape::Box: {
                auto& box = go.AddComponent<BoxCollider>();
                box.center = c.center;
                box.size = c.size;
                collider = &box;
                break;
            }
            case Shape::Sphere: {
                auto& sphere = go.AddComponent<SphereCollider>();
                sphere.center = c.center;
                sphere.radius = c.radius;
                collider = &sphere;
                break;
            }
            case Shape::Plane:
                collider = &go.AddComponent<PlaneCollider>();
                break;
        }
        RaycastHit hit;
        ASSERT_EQ(Cast(c.ray, hit, c.maxDistance), c.hits);
        if (!c.hits) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.collider, collider);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The expected point comes from the expected distance, not the reported one, so a wrong
        // point cannot hide behind a matching wrong distance.
        EXPECT_TRUE(Near(hit.point, c.ray.GetPoint(c.distance)));
        EXPECT_TRUE(Near(hit.normal, c.normal));
    }
}

// A turned box under a parent stretched along x is skewed: its faces lean, and
// their normals are not the turned local axes stretched.
TEST_F(PhysicsTest, BoxUnderAStretchedParentKeepsItsFacesNormal) {
    auto& parent = Place({0, 0, 0}, {0, 0, 0}, {2, 1, 1});
    auto& box = Place({0, 0, 10}, {0, 45, 0}).AddComponent<BoxCollider>();
    // With false the box keeps its local position and rotation and takes on the parent's stretch,
    // which is what skews it.
    box.GetTransform().SetParent(&parent.GetTransform(), false);

    RaycastHit hit;
    ASSERT_TRUE(Cast({{0.2f, 0, 0}, {0, 0, 1}}, hit));
    // World x = 0.2 is 0.1 in the parent's space, where the box's corner lies at 10 - sqrt(0.5)
    // and the face recedes one for one, hence 10 + 0.1 - 0.7071 = 9.3929.
    EXPECT_NEAR(hit.distance, 10.1f - std::sqrt(0.5f), 1e-4f);
    // A normal goes through the inverse transpose: (1, 0, -1) divided by the scale (2, 1, 1) gives
    // (0.5, 0, -1), which normalises to (1, 0, -2) / sqrt(5). Multiplying by the scale would give
    // the direction (2, 0, -1) instead.
    EXPECT_TRUE(Near(hit.normal, glm::vec3(1, 0, -2) / std::sqrt(5.0f)));
}

// The nearest collider is added between two farther ones, so taking the first or the last hit
// found would fail.
TEST_F(PhysicsTest, ReportsTheNearestOfSeveralWhateverTheirOrder) {
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    Box({0, 0, -3});  // behind the origin: never the nearest
    auto& far = Box({0, 0, 20});
    auto& nearest = Place({0, 0, 4}).AddComponent<SphereCollider>();
    auto& middle = Box({0, 0, 9});
    Place({0, -50, 0}).AddComponent<PlaneCollider>();  // under the ray, which runs parallel to it

    RaycastHit hit;
    ASSERT_TRUE(Cast(ray, hit));
    EXPECT_EQ(hit.collider, &nearest);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

    // A disabled component and an inactive object are two separate ways out of the cast; after
    // each, the next collider along the ray must show up.
    nearest.SetEnabled(false);
    EXPECT_EQ(HitBy(ray), &middle);
    middle.GetGameObject().SetActive(false);
    EXPECT_EQ(HitBy(ray), &far);
    // The limit cuts off the rest, and a miss leaves no stale hit behind.
    EXPECT_FALSE(Cast(ray, hit, 10.0f));
    // hit still held the sphere from the first cast, and the remaining box begins at 19.5, past
    // the limit of 10.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, OnlyActiveAndEnabledCollidersAreHit) {
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto& parent = Create("Parent");
    auto& box = Box({0, 0, 5});
    box.GetTransform().SetParent(&parent.GetTransform());
    ASSERT_EQ(HitBy(ray), &box);

    box.SetEnabled(false);
    EXPECT_EQ(HitBy(ray), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(HitBy(ray), &box);

    box.GetGameObject().SetActive(false);
    EXPECT_EQ(HitBy(ray), nullptr);
    box.GetGameObject().SetActive(true);
    // The box's own object stays active here; an inactive parent is enough to silence it.
    parent.SetActive(false);
    EXPECT_EQ(HitBy(ray), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(HitBy(ray), &box);

    // Switched off on an inactive object, it stays off when the object wakes.
    box.GetGameObject().SetActive(false);
    box.SetEnabled(false);
    box.GetGameObject().SetActive(true);
    EXPECT_EQ(HitBy(ray), nullptr);
    // The collider has to be gone from the live list, not just passed over by the cast.
    EXPECT_TRUE(Engine::Physics::LiveColliders(*scene).empty());
}

TEST_F(PhysicsTest, DestroyedCollidersAreHitUntilTheEndOfTheirFrame) {
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    auto& behind = Box({0, 0, 10});
    auto& component = Box({0, 0, 5});
    auto& object = Box({0, 0, 7});

    // Destroy only marks the component; it can still be hit until StepFrames completes the frame.
    scene->Destroy(component);
    EXPECT_EQ(HitBy(ray), &component);
    StepFrames(1);
    EXPECT_EQ(HitBy(ray), &object);

    scene->Destroy(object.GetGameObject());
    EXPECT_EQ(HitBy(ray), &object);
    StepFrames(1);
    EXPECT_EQ(HitBy(ray), &behind);
    EXPECT_EQ(Engine::Physics::LiveColliders(*scene).size(), 1u);
}

TEST_F(PhysicsTest, RayThroughTheScreenCentreHitsTheBoxTheCameraFaces) {
    scene->GetPlatform().SetScreenSize(1080, 1920);
    auto& cameraObject = Place({2, 3, -4}, {20, 35, 0});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    const Engine::Transform& view = cameraObject.GetTransform();
    // Placed 8 units along the view direction, so the centre ray passes through the box's centre
    // however the box is turned.
    auto& box = Place(view.Position() + view.Forward() * 8.0f, {10, 60, 5}).AddComponent<BoxCollider>();
    Box(view.Position() - view.Forward() * 8.0f);  // behind the camera

    RaycastHit hit;
    ASSERT_TRUE(Cast(camera.ScreenPointToRay({540, 960}), hit));
    EXPECT_EQ(hit.collider, &box);
    // The near plane is where the ray starts, and the box's surface lies short of its centre.
    EXPECT_GT(hit.distance, 8.0f - camera.nearClipPlane - 0.9f);
    // The surface of a unit box is 0.5 from its centre at the middle of a face and about 0.866 at
    // a corner; the margins 0.5 and 0.9 enclose that range.
    EXPECT_LT(hit.distance, 8.0f - camera.nearClipPlane - 0.5f + 1e-4f);
    EXPECT_LT(glm::dot(hit.normal, view.Forward()), 0.0f);
    // A corner of the screen looks well past a unit box eight units away.
    EXPECT_EQ(HitBy(camera.ScreenPointToRay({0, 0})), nullptr);
}

}  // namespace
