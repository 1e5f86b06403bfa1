/*
 * Checks how text is measured, broken into lines and anchored in its rectangle, and how the font
 * decodes UTF-8 and falls back when it cannot be read. Each parameterised test makes one label,
 * changes its string, size, wrap flag or rectangle, and reads the measurements again. The
 * expectations compare measurements with one another instead of fixed pixel values, so they hold
 * with either font. The font settings are static and outlive a test, so a test that changes them
 * has to put the defaults back.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Engine::EnTextAnchor;
using Engine::Font;
using Engine::Text;

// Runs each test with the real font and with a font path that cannot be read (the estimate).
class TextTest : public UiTests::UiFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The paths must be set before any label is measured. With the parameter true nothing is
        // configured and the default font stays in use.
        if (!GetParam()) Font::Configure({.regularPath = "/nonexistent/font.ttf", .boldPath = "/nonexistent/bold.ttf"});
    }
    // An empty configuration brings the default paths back, so the unreadable ones do not leak
    // into the next test.
    void TearDown() override { Font::Configure({}); }

    Text& Label(const std::string& s, float width, bool wrap = false) {
        auto& rect = Box("label", {0, 0, width, 400});
        auto& text = rect.GetGameObject().AddComponent<Text>();
        text.text = s;
        text.wrap = wrap;
        return text;
    }
    // A line holds offsets into the text with the end excluded, so begin 6 and end 9 give three
    // bytes. A missing line makes at() throw instead of reading past the list.
    std::string LineText(const Text& t, std::size_t i) {
        const auto& line = t.Lines().at(i);
        return t.text.substr(line.begin, line.end - line.begin);
    }
};

TEST_P(TextTest, MeasurementGrowsWithTheStringTheSizeAndTheLines) {
    Text& text = Label("", 1000);
    EXPECT_EQ(text.PreferredWidth(), 0.0f);
    EXPECT_EQ(text.PreferredHeight(), 0.0f);
    float previous = 0.0f;
    for (const char* s : {"W", "Wo", "Wor", "Word"}) {
        text.text = s;
        EXPECT_GT(text.PreferredWidth(), previous) << s;
        previous = text.PreferredWidth();
    }
    const float at36 = text.PreferredWidth();
    text.fontSize = 72.0f;
    // The tolerance is relative to the width, because rounding error grows with the measured
    // value.
    EXPECT_NEAR(text.PreferredWidth(), 2 * at36, 1e-3f * at36);
    const float oneLine = text.PreferredHeight();
    EXPECT_GT(oneLine, 0.0f);
    text.text = "Word\nWord\nWord";
    EXPECT_NEAR(text.PreferredHeight(), 3 * oneLine, 1e-3f);
    EXPECT_NEAR(text.PreferredWidth(), 2 * at36, 1e-3f * at36) << "the widest line, not the sum";
    EXPECT_EQ(Font::Get().IsEstimate(), !GetParam());
}

TEST_P(TextTest, WrapBreaksAtSpacesToFitTheWidth) {
    const std::string words = "light the fuse and stand back";
    Text& text = Label(words, 10000, true);
    const float full = text.PreferredWidth();
    ASSERT_EQ(text.Lines().size(), 1u);

    auto& rect = static_cast<Engine::RectTransform&>(text.GetTransform());
    // Two lines of at most 0.45 of the full width cover at most 0.9 of it, and the one space
    // dropped between them does not fill the gap, so at least three lines are needed.
    rect.SetSizeDelta({full * 0.45f, 400});
    const auto& lines = text.Lines();
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].width, full * 0.45f + 1e-3f) << LineText(text, i);
        const std::string line = LineText(text, i);
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Putting back one space per break restores the string only if each break used up exactly
        // one space.
        joined += (i ? " " : "") + line;
    }
    EXPECT_EQ(joined, words) << "breaks fall between words and lose nothing";
    EXPECT_NEAR(text.PreferredHeight(), text.LineHeight() * static_cast<float>(lines.size()), 1e-3f);
    EXPECT_NEAR(text.PreferredWidth(), full, 1e-3f) << "the preferred width ignores wrapping";

    text.wrap = false;
    EXPECT_EQ(text.Lines().size(), 1u);
}

TEST_P(TextTest, AWordWiderThanTheRectangleBreaksInside) {
    Text& text = Label("Supercalifragilistic", 10000, true);
    const float full = text.PreferredWidth();
    static_cast<Engine::RectTransform&>(text.GetTransform()).SetSizeDelta({full / 3, 400});
    ASSERT_GE(text.Lines().size(), 3u);
    std::string joined;
    for (std::size_t i = 0; i < text.Lines().size(); ++i) {
        EXPECT_LE(text.Lines()[i].width, full / 3 + 1e-3f);
        // No separator goes in here: a break inside a word drops no character.
        joined += LineText(text, i);
    }
    EXPECT_EQ(joined, text.text);
}

TEST_P(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    Text& text = Label("Boom\nBoom", 600);
    const Engine::Rect area = static_cast<Engine::RectTransform&>(text.GetTransform()).Rect();
    const float block = 2 * text.LineHeight();
    const float ascent = text.GetFont().Ascent(text.fontSize);
    struct Case {
        EnTextAnchor anchor;
        float column;    // where along the width the line sits: 0 left, 0.5 centre, 1 right
        float blockTop;  // top of the two-line block
    };
    // Y grows upwards. In the middle case the space left over is split evenly: with a height of
    // 400 and a block of 100 the top lies at y + 250, leaving 150 above and 150 below.
    const Case cases[] = {
        {EnTextAnchor::UPPER_LEFT, 0.0f, area.YMax()},
        {EnTextAnchor::MIDDLE_CENTER, 0.5f, area.y + (area.height + block) / 2},
        {EnTextAnchor::LOWER_RIGHT, 1.0f, area.y + block},
        {EnTextAnchor::UPPER_RIGHT, 1.0f, area.YMax()},
        {EnTextAnchor::LOWER_LEFT, 0.0f, area.y + block},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text.alignment = c.anchor;
        const auto& lines = text.Lines();
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& line : lines)
            EXPECT_NEAR(line.origin.x + line.width * c.column, area.x + area.width * c.column, 1e-3f);
        // The origin lies on the baseline, one ascent below the top of its line.
        EXPECT_NEAR(lines[0].origin.y, c.blockTop - ascent, 1e-3f);
        EXPECT_NEAR(lines[0].origin.y - lines[1].origin.y, text.LineHeight(), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "DejaVu" : "Estimate"; });

TEST(FontTest, AnUnreadableFontLogsOnceAndFallsBackToTheEstimate) {
    Engine::ScopedLogCapture log;
    Font::Configure({.regularPath = "/nonexistent/font.ttf"});
    const Font& font = Font::Get();
    EXPECT_TRUE(font.IsEstimate());
    EXPECT_GT(font.MeasureWidth("abc", 20), font.MeasureWidth("ab", 20));
    // A second request must not try the file again, or the log would hold two lines.
    Font::Get();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    Font::Configure({});
}

TEST(FontTest, Utf8DecodesAndReplacesMalformedBytes) {
    // The last two bytes are malformed: 0xFF cannot begin a sequence, and 0xC3 announces a second
    // byte that the string no longer has. Each becomes one U+FFFD.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\x86\xFF\xC3";
    std::vector<char32_t> decoded;
    // DecodeUtf8 moves pos forward itself, so the loop has no increment and ends only if malformed
    // bytes advance it too.
    for (std::size_t pos = 0; pos < text.size();) decoded.push_back(Font::DecodeUtf8(text, pos));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F386', 0xFFFD, 0xFFFD}));
}

}  // namespace
