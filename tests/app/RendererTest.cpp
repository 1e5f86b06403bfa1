#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/TextureCache.h"
#include "content/GameScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/fx/Light.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/GlTestSupport.h"

namespace {

using AppTests::Frame;

Engine::Rect RectOf(Engine::Scene& scene, const char* name) {
    const Engine::GameObject* object = scene.Find(name);
    if (!object) ADD_FAILURE() << "the scene has no " << name;
    const auto* graphic = object ? object->GetComponent<Engine::Graphic>() : nullptr;
    return graphic ? graphic->WorldRect() : Engine::Rect{};
}

// The middle of a rectangle, where a rounded shape surely covers it.
Engine::Rect Inner(const Engine::Rect& r) {
    return {r.x + r.width * 0.2f, r.y + r.height * 0.2f, r.width * 0.6f, r.height * 0.6f};
}

void ShowMeshes(Engine::Scene& scene, bool shown) {
    for (auto* renderer : scene.FindObjectsOfType<Engine::MeshRenderer>()) renderer->SetEnabled(shown);
}

class StartScreenFrame : public AppTests::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        Fireworks::Content::BuildGameScene(scene);
        // The first second: the menu fades in and the layout settles.
        for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60.0f);
        Draw(scene);
        full = Draw(scene);
    }
    Engine::Scene scene;
    Frame full;
};

TEST_F(StartScreenFrame, MenuIsDrawnInTheTitleAndEachButton) {
    // Find sees only active objects: keep hold of what gets hidden.
    Engine::GameObject* menu = scene.Find("Canvas");
    ASSERT_NE(menu, nullptr);
    menu->SetActive(false);
    const Frame bare = Draw(scene);
    menu->SetActive(true);
    for (const char* name : {"Title", "ButtonStart", "ButtonStorage", "ButtonSettings"}) {
        const Engine::Rect rect = RectOf(scene, name);
        ASSERT_GT(rect.width, 10.0f) << name;
        EXPECT_GT(full.ShareDifferent(bare, Inner(rect)), 0.9) << name << " is not drawn";
    }
    // The title's letters are there too, not just its panel.
    scene.Find("TitleText")->SetActive(false);
    const Frame untitled = Draw(scene);
    EXPECT_GT(full.ShareDifferent(untitled, RectOf(scene, "Title"), 30), 0.05);
    EXPECT_GT(GetRenderer().Stats().uiBatches, 0);
    // Each labelled button on the menu costs a sprite batch and a text batch.
    EXPECT_LE(GetRenderer().Stats().uiBatches, 15) << "UI quads are not being batched";
}

TEST_F(StartScreenFrame, SceneIsDrawnOverTheSkyAndTheSkyOverTheClearColour) {
    const auto* camera = Engine::Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    const glm::vec3 table = scene.Find("Table")->GetTransform().Position();
    const glm::vec3 onScreen = camera->WorldToScreenPoint(table);
    const Engine::Rect around{onScreen.x - 20, onScreen.y - 10, 40, 20};
    const Engine::Rect whole{0, 0, static_cast<float>(full.width), static_cast<float>(full.height)};
    EXPECT_GT(GetRenderer().Stats().meshesDrawn, 10);

    ShowMeshes(scene, false);
    scene.Find("Canvas")->SetActive(false);
    const Frame sky = Draw(scene);
    EXPECT_GT(full.ShareDifferent(sky, around), 0.9) << "the table is not drawn";

    const glm::vec4 c = camera->backgroundColor;
    const glm::ivec4 clear(static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
                           static_cast<int>(c.b * 255.0f + 0.5f), 255);
    EXPECT_LT(sky.ShareNear(clear, whole), 0.01) << "the sky is not drawn";
    // A sky that fades from the horizon upwards: the top of the view is darker than the bottom.
    const glm::ivec4 top = sky.At(sky.width / 2, sky.height - 2), bottom = sky.At(sky.width / 2, 1);
    EXPECT_LT(top.r + top.g + top.b, bottom.r + bottom.g + bottom.b);

    scene.Service<Engine::RenderSettings>().drawSky = false;
    EXPECT_GT(Draw(scene).ShareNear(clear, whole), 0.99);
}

TEST_F(StartScreenFrame, ShadowModesDrawNoHardAndSoftShadows) {
    auto* light = Engine::Light::Main(scene);
    ASSERT_NE(light, nullptr);
    const Engine::Rect lower{0, 0, static_cast<float>(full.width), static_cast<float>(full.height) * 0.7f};
    scene.Find("Canvas")->SetActive(false);
    const Frame soft = Draw(scene);
    EXPECT_TRUE(GetRenderer().Stats().shadows);
    EXPECT_GT(GetRenderer().Stats().shadowCasters, 10);
    light->shadows = Engine::EnLightShadows::HARD;
    const Frame hard = Draw(scene);
    light->shadows = Engine::EnLightShadows::NONE;
    const Frame none = Draw(scene);
    EXPECT_FALSE(GetRenderer().Stats().shadows);
    EXPECT_GT(soft.ShareDifferent(none, lower, 6), 0.01) << "no shadow reaches the screen";
    EXPECT_GT(hard.ShareDifferent(soft, lower, 3), 0.0005) << "hard and soft shadows look the same";

    // Shadows only darken.
    int darker = 0, lighter = 0;
    for (int y = 0; y < static_cast<int>(lower.height); ++y)
        for (int x = 0; x < soft.width; ++x) {
            const glm::ivec4 s = soft.At(x, y), n = none.At(x, y);
            const int d = (s.r + s.g + s.b) - (n.r + n.g + n.b);
            darker += d < -9;
            lighter += d > 9;
        }
    EXPECT_GT(darker, 100);
    EXPECT_LT(lighter, darker / 50 + 5);
}

// A scene of one unlit quad-like box filling the view and one full-screen image.
class CacheTest : public AppTests::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        auto& cameraObject = scene.CreateObject("Camera");
        cameraObject.AddComponent<Engine::Camera>();
        scene.Service<Engine::RenderSettings>().drawSky = false;
        block.SetPositions(Engine::Mesh::Box({4, 4, 0.1f}).Positions());
        block.SetIndices(Engine::Mesh::Box({4, 4, 0.1f}).Indices());
        paint.unlit = true;
        paint.doubleSided = true;
        auto& go = scene.CreateObject("Block");
        go.GetTransform().SetPosition({0, 0, 3});
        auto& meshRenderer = go.AddComponent<Engine::MeshRenderer>();
        meshRenderer.mesh = &block;
        meshRenderer.SetSharedMaterial(&paint);
    }
    glm::ivec4 Centre(const Frame& f) const { return f.At(f.width / 2, f.height / 2); }

    Engine::Scene scene;
    Engine::Mesh block;
    Engine::Material paint{"Paint", {1, 0, 0, 1}};
};

TEST_F(CacheTest, ChangedMeshesAndTexturesAreUploadedAgain) {
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 0, 0, 255));

    // Moving the vertices away uncovers the background.
    std::vector<glm::vec3> moved = block.Positions();
    for (glm::vec3& p : moved) p.x += 10.0f;
    block.SetPositions(moved);
    const glm::vec4 bg = Engine::Camera::Main(scene)->backgroundColor;
    EXPECT_EQ(Centre(Draw(scene)).r, static_cast<int>(bg.r * 255.0f + 0.5f));
    for (glm::vec3& p : moved) p.x -= 10.0f;
    block.SetPositions(moved);

    // Textures multiply the colour.
    paint.color = {1, 1, 1, 1};
    std::vector<std::uint8_t> green{0, 255, 0, 255};
    Engine::Texture texture = Engine::Texture::FromPixels("swatch", 1, 1, green);
    paint.SetMainTexture(&texture);
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(0, 255, 0, 255));
    texture.SetPixels(1, 1, {0, 0, 255, 255});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(0, 0, 255, 255));
    // New content of another size gets storage of that size (same-size content is written in place).
    texture.SetPixels(2, 2, {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 0, 255, 255));
    // Another texture at the same address is another texture.
    texture = Engine::Texture::FromPixels("swatch", 1, 1, {255, 255, 0, 255});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 255, 0, 255));
}

TEST_F(CacheTest, MipLevelsGivenAheadOfTimeAreTheOnesSampled) {
    // Level 0 red, every smaller level green; uvs stretched so far that GL picks the smallest level.
    const auto level = [](int side, std::uint8_t r, std::uint8_t g) {
        Engine::MipLevel l{side, side, {}};
        for (int i = 0; i < side * side; ++i) l.rgba.insert(l.rgba.end(), {r, g, 0, 255});
        return l;
    };
    std::vector<Engine::MipLevel> chain;
    for (int side = 64; side >= 1; side /= 2) chain.push_back(side == 64 ? level(side, 255, 0) : level(side, 0, 255));
    Engine::Texture texture("levels", 64, 64);
    ASSERT_TRUE(texture.SetMipLevels(chain));
    paint.color = {1, 1, 1, 1};
    paint.SetMainTexture(&texture);
    std::vector<glm::vec2> uvs;
    for (const glm::vec3& p : block.Positions()) uvs.emplace_back(p.x * 50.0f, p.y * 50.0f);
    block.SetUvs(uvs);
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(0, 255, 0, 255));
    // A chain of level 0 alone still samples as complete, from that level.
    ASSERT_TRUE(texture.SetMipLevels({chain.front()}));
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 0, 0, 255));
}

// The GL holds what was drawn lately and, of what was not drawn yet, only what fits the budget held
// ahead; a picture let go comes back in the frame that draws it.
TEST_F(CacheTest, TexturesUploadedAheadStayWithinTheirBudgetAndOnesNotDrawnForAWhileAreLetGo) {
    App::TextureCache cache;
    const Engine::Texture small = Engine::Texture::FromPixels("small", 4, 4, std::vector<std::uint8_t>(64, 200));
    const Engine::Texture big = Engine::Texture::FromPixels("big", 8, 8, std::vector<std::uint8_t>(256, 100));
    const Engine::Texture* const wanted[] = {&big, &small};
    const App::TextureCache::Ahead ahead = cache.UploadAhead(wanted, 1u << 20, 64);
    EXPECT_EQ(ahead.uploaded, 1);
    EXPECT_EQ(ahead.waiting, 0) << "one over the budget held waits for its draw, not for a later frame";
    EXPECT_EQ(cache.Size(), 1u);

    EXPECT_NE(cache.Get(&big), cache.White());
    EXPECT_EQ(cache.FirstUploads(), 2u);
    int freed = 0;
    for (int frame = 0; frame < 20; ++frame) {
        cache.UploadAhead(wanted, 1u << 20, 64);
        freed += cache.EndFrame(5);
    }
    EXPECT_EQ(freed, 1) << "the drawn one went after 5 frames undrawn; the one held ahead stays while wanted";
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_EQ(cache.FirstUploads(), 2u) << "the one let go was not uploaded ahead again over the budget";
    EXPECT_NE(cache.Get(&big), cache.White());
    EXPECT_EQ(cache.FirstUploads(), 3u);
}

TEST_F(CacheTest, OpaqueSurfacesWearTexturesLikeDecals) {
    // Half clear, half opaque blue: the clear half shows the material's own colour.
    paint.color = {1, 1, 0.5f, 1};
    Engine::Texture decal = Engine::Texture::FromPixels("decal", 2, 1, {0, 0, 0, 0, 0, 0, 255, 255});
    paint.SetMainTexture(&decal);
    block.SetUvs(std::vector<glm::vec2>(block.VertexCount(), glm::vec2(0.25f, 0.5f)));
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 255, 128, 255));
    // The uv offset moves the lookup onto the blue half.
    paint.SetVector(Engine::Material::MAIN_TEX_ST, {1, 1, 0.5f, 0});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(0, 0, 128, 255));
}

TEST_F(CacheTest, TransparentSurfacesShowThroughWhereTheirTextureIsClear) {
    // The decal texture again, on glass: its clear half shows what is behind, not the material's colour.
    paint.color = {1, 1, 0.5f, 1};
    paint.transparent = true;
    Engine::Texture decal = Engine::Texture::FromPixels("decal", 2, 1, {0, 0, 0, 0, 0, 0, 255, 255});
    paint.SetMainTexture(&decal);
    block.SetUvs(std::vector<glm::vec2>(block.VertexCount(), glm::vec2(0.25f, 0.5f)));
    const glm::vec4 bg = Engine::Camera::Main(scene)->backgroundColor;
    const glm::ivec4 behind(glm::vec3(bg) * 255.0f + 0.5f, 255);
    const glm::ivec4 seen = Centre(Draw(scene));
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(seen[c], behind[c], 1) << "channel " << c;
    paint.SetVector(Engine::Material::MAIN_TEX_ST, {1, 1, 0.5f, 0});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(0, 0, 128, 255));
    // And opaque once more: the same lookups wear the texture like a decal.
    paint.transparent = false;
    paint.SetVector(Engine::Material::MAIN_TEX_ST, {1, 1, 0, 0});
    EXPECT_EQ(Centre(Draw(scene)), glm::ivec4(255, 255, 128, 255));
}

TEST_F(CacheTest, MasksClipImagesOnScreen) {
    auto& canvasObject = scene.CreateObject<Engine::RectTransform>("Canvas");
    canvasObject.AddComponent<Engine::Canvas>();
    auto& maskObject = scene.CreateObject<Engine::RectTransform>("Mask", &canvasObject.GetTransform());
    auto& mask = static_cast<Engine::RectTransform&>(maskObject.GetTransform());
    // The left half of the screen.
    mask.SetAnchors({0, 0}, {0.5f, 1});
    mask.SetSizeDelta({0, 0});
    maskObject.AddComponent<Engine::RectMask>();
    auto& imageObject = scene.CreateObject<Engine::RectTransform>("Image", &mask);
    auto& cover = static_cast<Engine::RectTransform&>(imageObject.GetTransform());
    cover.SetAnchors({0, 0}, {2, 1});
    cover.SetSizeDelta({0, 0});
    imageObject.AddComponent<Engine::Image>().SetColor({1, 1, 1, 1});
    const Frame frame = Draw(scene);
    const int y = frame.height / 2;
    EXPECT_EQ(frame.At(frame.width / 4, y), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(frame.At(frame.width * 3 / 4, y), glm::ivec4(255, 0, 0, 255));
}

// An inset camera draws its own layer into its viewport, over the main view,
// which leaves that layer out.
class InsetTest : public AppTests::GlTest {};

TEST_F(InsetTest, AnInsetDrawsItsLayerIntoItsViewportAndTheMainViewLeavesThatLayerOut) {
    Engine::Scene scene;
    scene.Service<Engine::RenderSettings>().drawSky = false;
    constexpr int kLayer = 3;
    auto& main = scene.CreateObject("Main").AddComponent<Engine::Camera>();
    main.isMain = true;
    main.backgroundColor = {0, 0, 0, 1};
    main.cullingMask = ~(1u << kLayer);
    auto& inset = scene.CreateObject("Inset").AddComponent<Engine::Camera>();
    inset.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    inset.backgroundColor = {0, 0, 0.5f, 1};
    inset.cullingMask = 1u << kLayer;
    // A ball of stars straight ahead of both cameras, on the inset's layer.
    auto& starsObject = scene.CreateObject("Stars");
    starsObject.GetTransform().SetPosition({0, 0, 10});
    auto& stars = starsObject.AddComponent<Engine::ParticleSystem>();
    stars.layer = kLayer;
    stars.maxParticles = 40;
    stars.bursts = {{0.0f, 40.0f}};
    stars.shape.type = Engine::EnParticleShape::SPHERE;
    stars.shape.radius = 1.0f;
    stars.startSpeed = 0.0f;
    stars.startLifetime = 100.0f;
    stars.startSize = 2.0f;
    Draw(scene);
    const Frame frame = Draw(scene);
    const App::RenderStats& stats = GetRenderer().Stats();
    EXPECT_EQ(stats.insets, 1);
    EXPECT_EQ(stats.insetParticles, 40);
    EXPECT_EQ(stats.particleSprites, 0) << "the main view draws none of them";

    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    const glm::ivec4 centre = frame.At(frame.width * 3 / 4, frame.height * 3 / 4);
    EXPECT_GT(centre.r + centre.g + centre.b, 600) << "the stars in the middle of the inset";
    EXPECT_EQ(frame.At(frame.width / 2 + 1, frame.height - 2), glm::ivec4(0, 0, 128, 255)) << "its own background";
    // Outside it, only the main view's clear colour, though the stars are in front of that camera too.
    EXPECT_EQ(frame.ShareNear({0, 0, 0, 255}, {0, 0, w, h * 0.5f - 1.0f}), 1.0);
    EXPECT_EQ(frame.ShareNear({0, 0, 0, 255}, {0, 0, w * 0.5f - 1.0f, h}), 1.0);
}

}  // namespace
