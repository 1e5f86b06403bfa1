/*
 * Builds small UI scenes and checks the triangles and batches that UiMeshBuilder makes of them.
 * The tests place images, boxes or text, call Build() to run one frame and mesh the scene, then
 * read Vertices() and Batches(). A batch is a run of vertices with one texture and one clip
 * rectangle, and a drawn quad takes six vertices. Positions are screen pixels with y growing
 * upwards, so vertex 0 of an upright quad is its lower left corner and vertex 2 the opposite one.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "app/render/GlyphAtlas.h"
#include "app/render/UiMeshBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// The default screen is 1080 x 1920 and canvas units are screen pixels.
class UiMeshBuilderTest : public UiTests::UiFixture {
protected:
    // The area is relative to the parent when one is given: "Inside" at 10, 10 in the viewport at
    // 100, 100 lands on 110, 110. The image comes back by reference so that a test can still
    // change it before Build().
    Engine::Image& ImageAt(const std::string& name, Engine::Rect area, const Engine::Sprite* sprite = nullptr,
                           Engine::Transform* parent = nullptr) {
        auto& image = *Panel(name, area, parent).GetGameObject().GetComponent<Engine::Image>();
        image.sprite = sprite;
        return image;
    }
    // Can be called again after a change, as each build replaces the earlier output: the mask test
    // finds one batch the second time, not three.
    void Build() {
        StepFrames(1);
        builder.Build(*scene);
    }
    // The bounds of the quads of one batch.
    Engine::Rect Extent(const App::UiBatch& batch) const {
        // Starts inside out, so the first vertex sets both corners; a batch with no vertices would
        // come out with a negative size.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (std::uint32_t i = batch.firstVertex; i < batch.firstVertex + batch.vertexCount; ++i) {
            lo = glm::min(lo, builder.Vertices()[i].position);
            hi = glm::max(hi, builder.Vertices()[i].position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // Icon and badge share the sheet while the stamp has a texture of its own, so a test picks its
    // sprites to join images or to force a new batch.
    Engine::Texture sheet{"sheet", 64, 64};
    Engine::Texture other{"other", 8, 8};
    Engine::Sprite icon{&sheet, {16, 32, 16, 16}};
    Engine::Sprite badge{&sheet, {0, 0, 16, 16}};
    Engine::Sprite stamp{&other, {0, 0, 8, 8}};
    App::GlyphAtlas atlas{256};
    // Made from the atlas, which must therefore stay declared above it: members are constructed in
    // the order they are declared.
    App::UiMeshBuilder builder{atlas};
};

TEST_F(UiMeshBuilderTest, ImagesSharingATextureJoinOneBatch) {
    // The last cell spans 950 to 990, so the row fits the 1080 pixel screen. Neighbours alternate
    // between two sprites: another rectangle of the same texture must not break the batch.
    for (int i = 0; i < 20; ++i) ImageAt("Cell", {static_cast<float>(i * 50), 0, 40, 40}, i % 2 ? &icon : &badge);
    Build();
    ASSERT_EQ(builder.Batches().size(), 1u);
    EXPECT_EQ(builder.Batches()[0].vertexCount, 20u * 6u);
    EXPECT_EQ(builder.Batches()[0].texture, &sheet);
}

TEST_F(UiMeshBuilderTest, BatchesBreakOnTextureAndKeepDrawOrder) {
    ImageAt("Back", {0, 0, 100, 100}, &icon);
    ImageAt("Flat", {0, 0, 50, 50});  // no sprite: the atlas's white block
    ImageAt("Front", {10, 10, 20, 20}, &stamp);
    ImageAt("Top", {20, 20, 20, 20}, &icon);
    Build();
    // Back and Top share a texture but cannot be joined: Top overlaps Flat and Front and must be
    // drawn after them, so the sheet comes up twice.
    ASSERT_EQ(builder.Batches().size(), 4u);
    EXPECT_EQ(builder.Batches()[0].texture, &sheet);
    EXPECT_EQ(builder.Batches()[1].texture, &atlas.GetTexture());
    EXPECT_EQ(builder.Batches()[2].texture, &other);
    EXPECT_EQ(builder.Batches()[3].texture, &sheet);
}

TEST_F(UiMeshBuilderTest, QuadsCarryTheSpriteRectangleAndPremultipliedColour) {
    Engine::Image& image = ImageAt("Icon", {100, 200, 300, 400}, &icon);
    image.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    image.GetGameObject().AddComponent<Engine::FadeGroup>().SetAlpha(0.5f);
    Build();
    ASSERT_EQ(builder.Vertices().size(), 6u);
    EXPECT_EQ(Extent(builder.Batches()[0]), (Engine::Rect{100, 200, 300, 400}));
    const App::UiVertex& v = builder.Vertices()[0];
    EXPECT_EQ(v.position, glm::vec2(100, 200));
    // The icon starts at 16, 32 in the 64 pixel sheet: 16 / 64 = 0.25 and 32 / 64 = 0.5. Its far
    // corner at 32, 48 gives vertex 2 its 0.5 and 0.75.
    EXPECT_EQ(v.uv, glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(builder.Vertices()[2].uv, glm::vec2(0.5f, 0.75f));
    // The fade brings alpha to 0.5 and the colour is multiplied by it: red 1.0 * 0.5 * 255 = 127.5
    // rounds to 128, green 0.5 * 0.5 * 255 = 63.75 to 64.
    EXPECT_EQ(v.color[0], 128);
    EXPECT_EQ(v.color[1], 64);
    EXPECT_EQ(v.color[2], 0);
    EXPECT_EQ(v.color[3], 128);
}

TEST_F(UiMeshBuilderTest, RotatedImagesTurnTheirCorners) {
    Engine::RectTransform& box = Panel("Spinner", {500, 500, 200, 100});
    box.SetPivot({0.5f, 0.5f});
    // With the pivot in the middle this is the box's centre, 500 + 200 / 2 and 500 + 100 / 2, so
    // the quarter turn keeps it in place and only swaps width and height.
    box.SetAnchoredPosition({600, 550});
    box.SetLocalEulerAngles({0, 0, 90});
    Build();
    ASSERT_EQ(builder.Batches().size(), 1u);
    const Engine::Rect extent = Extent(builder.Batches()[0]);
    EXPECT_NEAR(extent.width, 100.0f, 1e-3f);
    EXPECT_NEAR(extent.height, 200.0f, 1e-3f);
    EXPECT_NEAR(extent.Center().x, 600.0f, 1e-3f);
    EXPECT_NEAR(extent.Center().y, 550.0f, 1e-3f);
}

TEST_F(UiMeshBuilderTest, MasksClipTheirOwnAndTheirChildrensQuads) {
    Engine::RectTransform& viewport = Box("Viewport", {100, 100, 200, 200});
    viewport.GetGameObject().AddComponent<Engine::RectMask>();
    ImageAt("Inside", {10, 10, 50, 50}, &icon, &viewport);
    ImageAt("Outside", {400, 400, 50, 50}, &icon, &viewport);  // fully out of the mask: dropped
    ImageAt("Unmasked", {400, 400, 50, 50}, &icon);
    Build();
    // Inside and Unmasked share a texture, yet a change of clip also starts a new batch.
    ASSERT_EQ(builder.Batches().size(), 2u);
    ASSERT_TRUE(builder.Batches()[0].clip.has_value());
    EXPECT_EQ(*builder.Batches()[0].clip, (Engine::Rect{100, 100, 200, 200}));
    EXPECT_EQ(builder.Batches()[0].vertexCount, 6u);
    EXPECT_FALSE(builder.Batches()[1].clip.has_value());

    // A disabled mask clips nothing.
    viewport.GetGameObject().GetComponent<Engine::RectMask>()->SetEnabled(false);
    Build();
    ASSERT_EQ(builder.Batches().size(), 1u);
    // Three quads of six: Outside is back, and with no clip left all three join.
    EXPECT_EQ(builder.Batches()[0].vertexCount, 18u);
}

TEST_F(UiMeshBuilderTest, HiddenDisabledAndInvisibleGraphicsDrawNothing) {
    ImageAt("Off", {0, 0, 10, 10}).SetEnabled(false);
    ImageAt("Hidden", {0, 0, 10, 10}).GetGameObject().SetActive(false);
    ImageAt("Clear", {0, 0, 10, 10}).SetColor({1, 1, 1, 0});
    // A sprite without a texture is not the same as no sprite: it draws nothing, while a null
    // sprite gets the white block.
    Engine::Sprite empty(nullptr, {0, 0, 4, 4});
    ImageAt("Empty", {0, 0, 10, 10}, &empty);
    Build();
    EXPECT_TRUE(builder.Vertices().empty());
}

TEST_F(UiMeshBuilderTest, TextGlyphsSitOnTheLaidOutBaseline) {
    if (Engine::Font::Get(Engine::EnFontStyle::BOLD).IsEstimate()) GTEST_SKIP() << "DejaVu Sans Bold is missing";
    Engine::RectTransform& rect = Box("Label", {100, 100, 600, 200});
    auto& text = rect.GetGameObject().AddComponent<Engine::Text>();
    text.text = "H H";
    text.fontSize = 80;
    text.fontStyle = Engine::EnFontStyle::BOLD;
    text.alignment = Engine::EnTextAnchor::MIDDLE_LEFT;
    Build();
    ASSERT_EQ(builder.Batches().size(), 1u);
    EXPECT_EQ(builder.Batches()[0].texture, &atlas.GetTexture());
    ASSERT_EQ(builder.Vertices().size(), 12u) << "two glyphs with ink; the space has none";
    const Engine::TextLine& line = text.Lines().at(0);
    const glm::vec2 baseline = rect.LocalToScreen(line.origin);
    // The H's foot stands on the baseline (to the pixel it is snapped to).
    EXPECT_NEAR(builder.Vertices()[0].position.y, baseline.y, 1.0f);
    // 0.73 * 80 = 58.4 pixels from the foot of the H to its top.
    EXPECT_NEAR(builder.Vertices()[2].position.y - builder.Vertices()[0].position.y, 0.73f * 80.0f,
                3.0f);  // cap height of DejaVu Sans
    // The second H starts an H and a space further on.
    const float advance = text.GetFont().MeasureWidth("H ", 80);
    // Vertex 6 opens the second glyph's quad, since the space adds no vertices but still moves the
    // pen.
    EXPECT_NEAR(builder.Vertices()[6].position.x - builder.Vertices()[0].position.x, advance, 1.5f);
    // The atlas texture now holds the glyph's coverage.
    ASSERT_TRUE(atlas.GetTexture().HasPixels());
    const auto& px = atlas.GetTexture().Pixels();
    int inked = 0;
    // Index 3 and every fourth byte after it is a pixel's alpha; this counts the pixels that are
    // more than half covered.
    for (std::size_t i = 3; i < px.size(); i += 4) inked += px[i] > 128;
    EXPECT_GT(inked, 200);
}

}  // namespace
