/*
 * Checks the camera's projection against positions and pixels worked out by hand, and how a scene
 * picks its main and inset cameras. Tests pose a camera, write its lens fields directly, then
 * compare matrices, screen points and rays with points built from the transform's own axes. The
 * expected pixels depend on the screen size held by the scene's platform, so a test that needs
 * another size sets it before projecting. Several tests change fields between calls and expect the
 * next answer to follow the new values.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Rect.h"
#include "engine/platform/Platform.h"
#include "tests/engine/camera/CameraTestSupport.h"
#include "tests/support/SceneFixture.h"

namespace {

using CameraTesting::Near;
using Engine::Camera;

class CameraTest : public TestSupport::SceneFixture {
protected:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    // GoogleTest builds a new fixture for each test, so a size changed inside one test is set back
    // before the next.
    CameraTest() { scene->GetPlatform().SetScreenSize(kWidth, kHeight); }

    // The pose is set before the component is added, so the camera already stands in place when
    // its first hooks run. Angles are in degrees.
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler, const char* name = "Camera") {
        auto& go = Create(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles(euler);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, RayThroughScreenCentreRunsAlongForwardFromTheNearPlane) {
    // Turns about one, two and three axes, so a wrong rotation order or sign can't pass by
    // symmetry.
    const glm::vec3 eulers[] = {{0, 0, 0}, {0, 90, 0}, {30, 200, 0}, {-45, 10, 20}, {80, 300, 170}};
    for (const auto& euler : eulers) {
        Camera& camera = MakeCamera({1, 2, -3}, euler);
        camera.nearClipPlane = 0.5f;
        const Engine::Transform& t = camera.GetTransform();
        const Engine::Ray ray = camera.ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f});
        EXPECT_TRUE(Near(ray.direction, t.Forward())) << euler.x << "," << euler.y << "," << euler.z;
        // Rays start on the near plane, not at the eye: here half a unit ahead of the camera's
        // position.
        EXPECT_TRUE(Near(ray.origin, t.Position() + t.Forward() * 0.5f));
    }

    // Under a rotated, scaled parent: the world pose counts, the scale does not.
    auto& parent = Create("Rig").GetTransform();
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(3.0f));
    Camera& child = MakeCamera({0, 0, 0}, {0, 0, 0}, "Child");
    // The child must take on the parent's turn instead of keeping its old world pose; otherwise
    // its forward would stay +Z and not become +X.
    child.GetTransform().SetParent(&parent, false);
    const Engine::Ray ray = child.ScreenPointToRay({kWidth / 2.0f, kHeight / 2.0f});
    EXPECT_TRUE(Near(ray.direction, {1, 0, 0}));
    // The camera sits at the world origin, so the length of the ray's origin is the near distance
    // itself. A parent scale leaking in would make it three times as long.
    EXPECT_NEAR(glm::length(ray.origin), child.nearClipPlane, 1e-5f);
}

// Points placed by the camera's own axes must land where a vertical field of
// view in degrees, the screen's aspect and x-right/y-up pixels put them.
TEST_F(CameraTest, ScreenPositionsFollowFieldOfViewAspectAndAxes) {
    Camera& camera = MakeCamera({1, 2, 3}, {20, 40, 0});
    camera.fieldOfView = 50.0f;
    const Engine::Transform& t = camera.GetTransform();
    // Half of the 50 degree field: at depth d the view reaches d * tanHalf up, and that times the
    // aspect sideways.
    const float tanHalf = std::tan(glm::radians(25.0f));
    const float aspect = static_cast<float>(kWidth) / kHeight;

    struct Case {
        float right, up, depth;  // right and up as shares of the half-extent at that depth
        glm::vec2 pixels;
    };
    // For {0.5, -0.5, 8}, x is 540 + 0.5 * 540 = 810 and y is 960 - 0.5 * 960 = 480. The last case
    // lands at 540 + 2 * 540 = 1620, beyond the right edge, so results must not be clamped to the
    // screen.
    const Case cases[] = {
        {0, 0, 5, {540, 960}}, {1, 0, 5, {1080, 960}},       {0, 1, 5, {540, 1920}},
        {-1, -1, 10, {0, 0}},  {0.5f, -0.5f, 8, {810, 480}}, {2, 0, 4, {1620, 960}},
    };
    for (const auto& c : cases) {
        const glm::vec3 world = t.Position() + t.Forward() * c.depth +
                                t.Right() * (c.right * tanHalf * aspect * c.depth) +
                                t.Up() * (c.up * tanHalf * c.depth);
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, c.pixels.x, 0.05f) << c.right << "," << c.up;
        EXPECT_NEAR(screen.y, c.pixels.y, 0.05f) << c.right << "," << c.up;
        // The z of a screen point is the distance along forward in world units, not a normalized
        // depth.
        EXPECT_NEAR(screen.z, c.depth, 1e-4f);
    }
    // A point behind the camera still gets pixels, so the negative z is what tells it from a
    // visible one.
    EXPECT_LT(camera.WorldToScreenPoint(t.Position() - t.Forward() * 2.0f).z, 0.0f);
}

TEST_F(CameraTest, MatricesFollowOpenGLConventions) {
    Camera& camera = MakeCamera({4, -1, 2}, {10, 250, 30});
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200.0f;
    const Engine::Transform& t = camera.GetTransform();
    const glm::mat4 view = camera.ViewMatrix();

    // GL eye space: looking down -Z, Right() is +X, Up() is +Y.
    EXPECT_TRUE(Near(glm::vec3(view * glm::vec4(t.Position(), 1)), {0, 0, 0}));
    // With w at 0 the translation drops out and only the direction is tested. Forward is +Z for an
    // unrotated transform, so the view matrix has to flip that axis.
    EXPECT_TRUE(Near(glm::vec3(view * glm::vec4(t.Forward(), 0)), {0, 0, -1}));
    EXPECT_TRUE(Near(glm::vec3(view * glm::vec4(t.Right(), 0)), {1, 0, 0}));
    EXPECT_TRUE(Near(glm::vec3(view * glm::vec4(t.Up(), 0)), {0, 1, 0}));

    // Depth runs -1 at the near plane to +1 at the far plane.
    auto ndcDepth = [&](float distance) {
        const glm::vec4 clip = camera.ViewProjectionMatrix() * glm::vec4(t.Position() + t.Forward() * distance, 1);
        // A w of zero or less would make the division below meaningless or flip its sign.
        EXPECT_GT(clip.w, 0.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcDepth(200.0f), 1.0f, 1e-4f);
}

TEST_F(CameraTest, WorldToScreenAndScreenPointToRayRoundTrip) {
    // 720 x 1280 has the same 9:16 shape as the fixture's screen, so only the pixel scale differs.
    scene->GetPlatform().SetScreenSize(720, 1280);
    Camera& camera = MakeCamera({0.5f, 3, -6}, {25, 15, 5});
    camera.fieldOfView = 40.0f;
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, 2.5f, 1}, {-2, 0.5f, 4}, {0.5f, 3, 30}, {6, -1, 2}};
    for (const auto& world : points) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // Stops the test here, since no ray from the near plane forwards could reach a point
        // behind the camera.
        ASSERT_GT(screen.z, 0.0f);
        // The screen point carries its depth in z, which is what makes the way back unique.
        EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world, 1e-3f));

        // Dropping z leaves only the pixel, so the ray must pass through the point at some unknown
        // distance.
        const Engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const glm::vec3 toPoint = world - ray.origin;
        // With a unit direction the dot product is the distance to the spot on the ray nearest the
        // point. GetPoint there gives the point back only if the ray really runs through it.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_TRUE(Near(ray.GetPoint(along), world, 1e-3f)) << world.x << "," << world.y << "," << world.z;
    }
}

TEST_F(CameraTest, NonsenseLensStillProjectsFiniteValues) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // A zero field has a tangent of 0 to divide by, and a far plane behind the near one spans no
    // depth. The camera has to work with usable values instead of these.
    camera.fieldOfView = 0.0f;
    camera.nearClipPlane = 0.0f;
    camera.farClipPlane = -5.0f;
    const glm::mat4 vp = camera.ViewProjectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(vp[c][r]));
    const Engine::Ray ray = camera.ScreenPointToRay({10, 10});
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.z));
    EXPECT_TRUE(std::isfinite(camera.WorldToScreenPoint({0, 0, 5}).x));
}

TEST_F(CameraTest, MainPrefersTheFlaggedLiveCameraThenTheFirstLiveOne) {
    EXPECT_EQ(Camera::Main(*scene), nullptr);
    Camera& first = MakeCamera({}, {}, "First");
    Camera& flagged = MakeCamera({}, {}, "Flagged");
    // With no flag set, the camera created first wins.
    EXPECT_EQ(Camera::Main(*scene), &first);
    flagged.isMain = true;
    EXPECT_EQ(Camera::Main(*scene), &flagged);
    // The flag alone isn't enough: a disabled component or an inactive object takes a camera out
    // of the choice, and the next live one steps in.
    flagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(*scene), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(*scene), nullptr);
}

// An inset draws into part of the screen: its lens takes that rectangle's
// shape, and screen points map into it, both ways.
TEST_F(CameraTest, AViewportPutsTheLensAndTheScreenPointsInItsRectangle) {
    Camera& camera = MakeCamera({1, 2, 3}, {10, 30, 0});
    camera.fieldOfView = 50.0f;
    camera.viewport = {0.5f, 0.6f, 0.4f, 0.15f};  // 432 x 288 pixels from (540, 1152)
    const Engine::Rect pixels = camera.PixelRect();
    EXPECT_NEAR(pixels.x, 540.0f, 1e-3f);
    EXPECT_NEAR(pixels.y, 1152.0f, 1e-3f);
    EXPECT_NEAR(pixels.width, 432.0f, 1e-3f);
    EXPECT_NEAR(pixels.height, 288.0f, 1e-3f);
    // 432 / 288 = 1.5, the shape of the inset and not of the screen.
    EXPECT_NEAR(camera.Aspect(), 1.5f, 1e-5f);
    EXPECT_TRUE(camera.IsInset());

    const Engine::Transform& t = camera.GetTransform();
    const float tanHalf = std::tan(glm::radians(25.0f));
    struct Case {
        float right, up;  // shares of the half-extent at depth 6
        glm::vec2 pixels;
    };
    // The centre is (540 + 216, 1152 + 144) = (756, 1296). For {0.5, -0.5} half of each half-size
    // is added or taken away: 756 + 108 = 864 and 1296 - 72 = 1224.
    const Case cases[] = {{0, 0, {756, 1296}}, {1, 1, {972, 1440}}, {-1, -1, {540, 1152}}, {0.5f, -0.5f, {864, 1224}}};
    for (const auto& c : cases) {
        const glm::vec3 world = t.Position() + t.Forward() * 6.0f + t.Right() * (c.right * tanHalf * 1.5f * 6.0f) +
                                t.Up() * (c.up * tanHalf * 6.0f);
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, c.pixels.x, 0.05f) << c.right << "," << c.up;
        EXPECT_NEAR(screen.y, c.pixels.y, 0.05f) << c.right << "," << c.up;
        EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), world, 1e-3f));
        const Engine::Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        EXPECT_TRUE(Near(ray.GetPoint(glm::dot(world - ray.origin, ray.direction)), world, 1e-3f));
    }

    // Cut to the screen; nonsense edges fall back to the screen's; a full one is no inset.
    camera.viewport = {0.75f, -0.5f, 0.5f, 1.0f};
    // In x the rectangle starts at 810 and its 540 pixels are cut to the 270 left before the edge.
    // In y it runs from -960 to 960, and the part below 0 is cut.
    EXPECT_EQ(camera.PixelRect(), (Engine::Rect{810, 0, 270, 960}));
    camera.viewport = {std::nanf(""), 0.0f, 1.0f, 1.0f};
    // The NaN left edge becomes the screen's own, which leaves the whole screen.
    EXPECT_FALSE(camera.IsInset());
    camera.viewport = {0.3f, 0.3f, 0.0f, 0.2f};
    EXPECT_EQ(camera.PixelRect().width, 0.0f);
    // A zero width would give an aspect of 0, so the lens takes the screen's 1080 / 1920 instead.
    EXPECT_NEAR(camera.Aspect(), static_cast<float>(kWidth) / kHeight, 1e-5f) << "an empty one keeps a usable lens";
    EXPECT_TRUE(std::isfinite(camera.ScreenPointToRay({10, 10}).direction.x));
}

TEST_F(CameraTest, InsetsAreTheLiveCamerasBesideTheMainOneThatCoverPartOfTheScreen) {
    Camera& main = MakeCamera({}, {}, "Main");
    main.isMain = true;
    Camera& whole = MakeCamera({}, {}, "Whole");
    Camera& corner = MakeCamera({}, {}, "Corner");
    corner.viewport = {0.0f, 0.0f, 0.25f, 0.25f};
    Camera& off = MakeCamera({}, {}, "Off");
    off.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    off.SetEnabled(false);
    // "Whole" is live and not the main camera, yet left out because it covers the full screen;
    // "Off" is left out while disabled.
    EXPECT_EQ(Camera::Insets(*scene), std::vector<Camera*>{&corner});
    off.SetEnabled(true);
    EXPECT_EQ(Camera::Insets(*scene), (std::vector<Camera*>{&corner, &off}));
    (void)whole;

    // Bit n of the mask stands for layer n, so layers 0 and 5 are seen. -1 and 32 have no bit in a
    // 32-bit mask and must answer false; shifting by them would be undefined.
    corner.cullingMask = (1u << 0) | (1u << 5);
    for (const auto& [layer, seen] :
         std::vector<std::pair<int, bool>>{{0, true}, {5, true}, {4, false}, {31, false}, {-1, false}, {32, false}})
        EXPECT_EQ(corner.SeesLayer(layer), seen) << layer;
}

// One screen size and fit, with the pixel a point at the authored half-width must reach.
struct FramingCase {
    int width, height;
    // Matters on screens wider than the reference: 0 keeps the vertical field, 1 keeps the
    // authored width, and 0.5 takes the geometric mean of the two.
    float widerFit;
    float edgeX;  // where a point at the edge of the authored width lands, in pixels
};

TEST_F(CameraTest, AReferenceAspectKeepsTheAuthoredWidthOnTallerScreensAndMovesInOnWiderOnes) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 55.0f;
    constexpr float kReference = 1080.0f / 1920.0f;
    const float halfWidth = std::tan(glm::radians(55.0f) * 0.5f) * kReference;  // at depth 1
    const float wideHalf = std::tan(glm::radians(55.0f) * 0.5f) * 16.0f / 9.0f;
    // On 1920 x 1080 the authored width is 0.5625 / 1.7778 = 0.3164 of the full one. Fit 0 puts
    // the edge at 960 + 960 * 0.3164 = 1263.75, fit 1 at 1920, and fit 0.5 at 960 + 960 * 0.5625 =
    // 1500, as the square root of 0.3164 is 0.5625.
    const FramingCase cases[] = {
        {1080, 1920, 0.5f, 1080.0f},  // the authored shape
        {1080, 2400, 0.5f, 1080.0f},  // a tall phone: the width stays in view, edge to edge
        {1440, 1920, 0.5f,
         720.0f + 720.0f * halfWidth / (std::tan(glm::radians(55.0f) * 0.5f) * 0.75f * std::sqrt(kReference / 0.75f))},
        {1920, 1080, 0.0f, 960.0f + 960.0f * halfWidth / wideHalf},  // vertical field kept
        {1920, 1080, 1.0f, 1920.0f},                                 // authored width kept
        {1920, 1080, 0.5f, 960.0f + 960.0f * halfWidth / (wideHalf * std::sqrt(kReference * 9.0f / 16.0f))},
    };
    for (const FramingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " fit " << c.widerFit);
        scene->GetPlatform().SetScreenSize(c.width, c.height);
        // Set again on every pass, because the end of the loop body switches it off.
        camera.referenceAspect = kReference;
        camera.widerFit = c.widerFit;
        EXPECT_NEAR(camera.WorldToScreenPoint({halfWidth, 0, 1}).x, c.edgeX, 0.5f);
        // Off, the field stays vertical whatever the screen.
        camera.referenceAspect = 0.0f;
        EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), 55.0f);
    }
}

}  // namespace
