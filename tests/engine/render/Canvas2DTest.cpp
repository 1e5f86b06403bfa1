/*
 * Draws shapes, gradients and text onto small canvases and reads single pixels back to check
 * coverage, colour and alpha; the last test covers the texture that receives such pixels.
 * Coordinates run upwards from the bottom left, and pixel (x, y) covers x to x + 1, so its centre
 * sits at x + 0.5. The expected values follow from the distance between that centre and the
 * shape's edge. A canvas keeps what was drawn on it, so tests that reuse one call Clear between
 * shapes.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

::testing::AssertionResult Near(const glm::vec4& actual, const glm::vec4& expected, float tolerance = 2.5f / 255.0f) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ") is not ("
                   << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

TEST(Canvas2D, CircleIsSolidInsideClearOutsideAndSoftOnItsEdge) {
    Engine::Canvas2D canvas(40, 40);
    // The samples are chosen by the distance of their centres from (20, 20). Pixel (20, 28) is 8.5
    // away and full, (20, 31) is 11.5 away and empty, and (27, 27) is 10.6 away, just past the
    // radius of 10. Pixel (27, 26), at 9.9, straddles the edge and must be partly covered.
    canvas.FillCircle({20, 20}, 10, kRed);
    EXPECT_TRUE(Near(canvas.PixelAt(20, 20), kRed));
    EXPECT_TRUE(Near(canvas.PixelAt(20, 28), kRed));
    EXPECT_EQ(canvas.PixelAt(20, 31).a, 0.0f);
    EXPECT_EQ(canvas.PixelAt(27, 27).a, 0.0f);  // the bounding box's corner
    // Pixel 29 spans 29..30: its centre lies half a pixel inside the edge at 30.
    const float rim = canvas.PixelAt(20 + 9, 20).a;
    EXPECT_GT(rim, 0.8f);
    EXPECT_LT(canvas.PixelAt(20, 30).a, 0.6f);
    // Edge pixels keep the full colour: only their alpha is partial.
    const glm::vec4 edge = canvas.PixelAt(27, 26);
    EXPECT_GT(edge.a, 0.0f);
    EXPECT_LT(edge.a, 1.0f);
    // Alpha is replaced by 1 so that only the colour is compared; a colour already multiplied by
    // its coverage would come out darker and fail.
    EXPECT_TRUE(Near(glm::vec4(glm::vec3(edge), 1.0f), kRed));
}

TEST(Canvas2D, StrokesLeaveTheInsideEmpty) {
    Engine::Canvas2D canvas(60, 60);
    // A width of 4 centred on radius 20 covers distances 18 to 22. Pixel (30, 50) has its centre
    // 20.5 away, inside that band, while (30, 56) is 26.5 away.
    canvas.StrokeCircle({30, 30}, 20, 4, kBlue);
    EXPECT_EQ(canvas.PixelAt(30, 30).a, 0.0f);
    EXPECT_TRUE(Near(canvas.PixelAt(30, 50), kBlue));
    EXPECT_EQ(canvas.PixelAt(30, 56).a, 0.0f);

    // Both outline samples of the rectangle below also lie in the blue ring's band, 19.5 and 20.0
    // from its centre, so without this call they would start out blue.
    canvas.Clear();
    canvas.StrokeRoundedRect({10, 10, 40, 30}, 6, 2, kRed);
    EXPECT_EQ(canvas.PixelAt(30, 25).a, 0.0f);
    EXPECT_TRUE(Near(canvas.PixelAt(30, 10), kRed));
    EXPECT_TRUE(Near(canvas.PixelAt(49, 25), kRed));
}

TEST(Canvas2D, RoundedRectCutsItsCorners) {
    Engine::Canvas2D canvas(50, 50);
    // The rectangle is given as x, y, width and height, so it spans 5 to 45 and 5 to 35. The
    // corner arc at the bottom left is centred on (15, 15); the centre of pixel (5, 5) is 13.4
    // from it, beyond the radius of 10.
    canvas.FillRoundedRect({5, 5, 40, 30}, 10, kRed);
    EXPECT_EQ(canvas.PixelAt(5, 5).a, 0.0f);
    EXPECT_EQ(canvas.PixelAt(44, 34).a, 0.0f);
    EXPECT_TRUE(Near(canvas.PixelAt(25, 5), kRed));  // middle of the bottom edge
    EXPECT_TRUE(Near(canvas.PixelAt(5, 20), kRed));  // middle of the left edge
    EXPECT_EQ(canvas.PixelAt(25, 35).a, 0.0f);       // just above the top
    // A radius larger than the shape becomes a pill, not a mess.
    canvas.Clear();
    // Half the height, 10, is the largest radius that fits. The end arc is then centred on (10,
    // 10), which leaves pixel (0, 0) outside at a distance of 13.4 and keeps pixel (10, 10)
    // filled.
    canvas.FillRoundedRect({0, 0, 50, 20}, 100, kBlue);
    EXPECT_TRUE(Near(canvas.PixelAt(25, 10), kBlue));
    EXPECT_TRUE(Near(canvas.PixelAt(10, 10), kBlue));
    EXPECT_EQ(canvas.PixelAt(0, 0).a, 0.0f);
}

TEST(Canvas2D, PolygonUsesTheEvenOddRule) {
    Engine::Canvas2D canvas(40, 40);
    // The slanted side is the line x + y = 40. The centre of pixel (5, 5) sums to 11 and lies
    // inside, that of (30, 30) sums to 61 and lies outside, and that of (19, 20) sums to exactly
    // 40.
    const glm::vec2 triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    canvas.FillPolygon(triangle, kRed);
    EXPECT_TRUE(Near(canvas.PixelAt(5, 5), kRed));
    EXPECT_EQ(canvas.PixelAt(30, 30).a, 0.0f);
    // The diagonal cuts pixel (19, 20) through its centre's neighbourhood: half covered.
    EXPECT_NEAR(canvas.PixelAt(19, 20).a, 0.5f, 0.2f);

    // A pentagram drawn in one stroke: its inner pentagon is crossed twice, so it stays empty.
    canvas.Clear();
    glm::vec2 star[5];
    for (int i = 0; i < 5; ++i) {
        // Starts at 90 degrees, so the first point is the top one at (20, 38), and steps by 144
        // degrees, two fifths of a turn. Skipping every other corner is what makes the outline
        // cross itself.
        const float angle = 1.5707963f + static_cast<float>(i) * 2.0f * 2.0f * 3.14159265f / 5.0f;
        star[i] = glm::vec2(20, 20) + 18.0f * glm::vec2(std::cos(angle), std::sin(angle));
    }
    canvas.FillPolygon(star, kBlue);
    EXPECT_EQ(canvas.PixelAt(20, 20).a, 0.0f);
    // The pixel's centre is 3.5 below the tip, where the point reaches about 1.1 to either side of
    // x = 20.
    EXPECT_TRUE(Near(canvas.PixelAt(20, 34), kBlue));  // in the top point
}

TEST(Canvas2D, LinesHaveRoundEndsAndTheirWidth) {
    Engine::Canvas2D canvas(40, 20);
    // Width 6 reaches 3 to each side of y = 10. The centre of pixel (20, 12) is 2.5 from the line
    // and that of (20, 14) is 4.5. Past the end, (8, 10) is 1.6 from the end point and (7, 13) is
    // 4.3.
    canvas.DrawLine({10, 10}, {30, 10}, 6, kRed);
    EXPECT_TRUE(Near(canvas.PixelAt(20, 12), kRed));
    EXPECT_EQ(canvas.PixelAt(20, 14).a, 0.0f);
    EXPECT_TRUE(Near(canvas.PixelAt(8, 10), kRed));  // inside the round cap
    EXPECT_EQ(canvas.PixelAt(7, 13).a, 0.0f);        // the cap's corner is cut
}

TEST(Canvas2D, GradientsRunBetweenTheirStops) {
    Engine::Canvas2D canvas(101, 10);
    // The stops sit on the centres of pixels 0 and 100, so those two show the pure end colours and
    // pixel 50 falls at (50.5 - 0.5) / 100 = 0.5.
    canvas.FillRect({0, 0, 101, 10}, Engine::Paint::Linear({0.5f, 0}, {100.5f, 0}, kRed, kBlue));
    EXPECT_TRUE(Near(canvas.PixelAt(0, 5), kRed));
    EXPECT_TRUE(Near(canvas.PixelAt(100, 5), kBlue));
    EXPECT_TRUE(Near(canvas.PixelAt(50, 5), {0.5f, 0, 0.5f, 1}));

    Engine::Canvas2D round(41, 41);
    // The centre is that of pixel (20, 20). Pixel (30, 20) is 10 of 20 units away, halfway from
    // white to black.
    round.FillCircle({20.5f, 20.5f}, 20, Engine::Paint::Radial({20.5f, 20.5f}, 20, {1, 1, 1, 1}, {0, 0, 0, 1}));
    EXPECT_TRUE(Near(round.PixelAt(20, 20), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(round.PixelAt(30, 20), {0.5f, 0.5f, 0.5f, 1}));

    // Fading to transparent keeps the colour instead of passing through black.
    const Engine::Paint fade = Engine::Paint::Linear({0, 0}, {10, 0}, {1, 1, 0, 1}, {0, 0, 0, 0});
    // The transparent stop is black, so mixing the channels separately would give (0.5, 0.5, 0,
    // 0.5). Weighting the colour by alpha leaves the yellow at full strength.
    const glm::vec4 middle = fade.At({5, 0});
    EXPECT_TRUE(Near(middle, {1, 1, 0, 0.5f}));
}

TEST(Canvas2D, BlendingIsSourceOverWithStraightAlpha) {
    Engine::Canvas2D canvas(4, 4, kBlue);
    // Half of the red plus half of the blue beneath gives (0.5, 0, 0.5), and alpha is 0.5 + 1 *
    // 0.5 = 1.
    canvas.FillRect({0, 0, 4, 4}, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_TRUE(Near(canvas.PixelAt(1, 1), {0.5f, 0, 0.5f, 1}));

    // Over nothing the colour stays as it is, so texture filtering shows no dark fringe.
    Engine::Canvas2D empty(4, 4);
    empty.FillRect({0, 0, 4, 4}, glm::vec4(1, 0.5f, 0, 0.25f));
    EXPECT_TRUE(Near(empty.PixelAt(2, 2), {1, 0.5f, 0, 0.25f}));
    // Reading outside the canvas is allowed and gives transparent black.
    EXPECT_EQ(empty.PixelAt(-1, 0), glm::vec4(0.0f));
}

TEST(Canvas2D, TextLandsOnItsBaselineAndSpansItsMeasuredWidth) {
    const Engine::Font& font = Engine::Font::Get();
    // The measurements below rest on the real font's glyphs, so a machine without its file skips
    // the test instead of failing it.
    if (font.IsEstimate()) GTEST_SKIP() << "the font file " << font.Path() << " is missing (fonts-dejavu-core)";
    Engine::Canvas2D canvas(200, 60);
    const float size = 40.0f;
    canvas.DrawText("HH", {10, 20}, size, kRed);
    // The limits start reversed, so the first inked pixel sets all four, and right stays at -1 if
    // nothing was drawn. Only pixels above half alpha count, which keeps faint edge pixels from
    // widening the box.
    int left = 200, right = -1, bottom = 60, top = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (canvas.PixelAt(x, y).a > 0.5f) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    ASSERT_GE(right, 0) << "no ink";
    EXPECT_EQ(bottom, 20);  // capitals sit on the baseline
    // Capitals are expected to be 0.73 of the size tall, here 29.2, so 28 to 31 rows pass.
    EXPECT_NEAR(static_cast<float>(top - bottom + 1), 0.73f * size, 2.0f);
    const float width = font.MeasureWidth("HH", size);
    EXPECT_GT(static_cast<float>(right - left + 1), width * 0.8f);
    EXPECT_LT(static_cast<float>(right), 10.0f + width);

    // Centred text sits in the middle of its box.
    Engine::Canvas2D box(200, 100);
    box.DrawTextCentered("HI", {0, 0, 200, 100}, 30, kBlue);
    int inkLeft = 200, inkRight = -1, inkBottom = 100, inkTop = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (box.PixelAt(x, y).a > 0.5f) {
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                inkBottom = std::min(inkBottom, y), inkTop = std::max(inkTop, y);
            }
    // The last inked pixel ends one unit past its index, hence the + 1: ink in columns 90 to 109
    // spans 90 to 110 and is centred on 100.
    EXPECT_NEAR((inkLeft + inkRight + 1) * 0.5f, 100.0f, 3.0f);
    EXPECT_NEAR((inkBottom + inkTop + 1) * 0.5f, 50.0f, 2.0f);
}

TEST(Canvas2D, TextureGetsThePixelsBottomRowFirst) {
    Engine::Canvas2D canvas(3, 2);
    canvas.FillRect({0, 0, 3, 1}, kRed);
    const Engine::Texture texture = canvas.ToTexture("strip");
    ASSERT_TRUE(texture.HasPixels());
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_EQ(texture.Pixels()[0], 255);        // the bottom row comes first
    // A row is 3 pixels of 4 bytes, so byte 12 starts the second row and byte 15 is the alpha of
    // its first pixel.
    EXPECT_EQ(texture.Pixels()[3 * 4 + 3], 0);  // the top row is empty
    EXPECT_EQ(texture.Name(), "strip");

    Engine::Texture target("target", 1, 1);
    const auto version = target.Version();
    // The copy resizes the 1 by 1 target and must change its version, by which a holder of the
    // texture can tell that the pixels are new.
    canvas.CopyTo(target);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_NE(target.Version(), version);
}

TEST(Texture, RejectsPixelsThatDoNotMatchTheSize) {
    Engine::Texture texture("t", 2, 2);
    EXPECT_FALSE(texture.HasPixels());
    const auto version = texture.Version();
    // Four pixels of 4 bytes need 16 bytes, so 15 are refused.
    EXPECT_FALSE(texture.SetPixels(2, 2, std::vector<std::uint8_t>(15)));
    // Zero width needs zero bytes, which the empty buffer matches; the size itself has to be
    // refused.
    EXPECT_FALSE(texture.SetPixels(0, 4, {}));
    // Refused calls leave the version alone, so they do not look like a change.
    EXPECT_EQ(texture.Version(), version);
    EXPECT_TRUE(texture.SetPixels(1, 2, std::vector<std::uint8_t>(8, 7)));
    EXPECT_EQ(texture.Width(), 1);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_NE(texture.Version(), version);
    EXPECT_FALSE(Engine::Texture::FromPixels("bad", 4, 4, {}).HasPixels());
    const Engine::Texture copy = texture;
    EXPECT_NE(copy.Id(), texture.Id());
    EXPECT_EQ(copy.Pixels(), texture.Pixels());
}

}  // namespace
