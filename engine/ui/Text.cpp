/*
 * Splits a label's string into lines and gives each a baseline position, from font metrics alone.
 * Lines is the entry point: it compares the current settings with those of the last layout and
 * calls Layout only when they differ. Layout hands each newline-separated paragraph to Breaker,
 * which appends byte ranges to the shared line list, and then places those lines by the alignment.
 * The cache is mutable so const queries can refresh it, which means a reference returned by Lines
 * sees its contents replaced at the next layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Dark grey reads on the game's light panels.
constexpr glm::vec4 kDefaultTextColor{0.196f, 0.196f, 0.196f, 1.0f};

// Holds references and a view into the caller's string, so it must not outlive the layout call
// that builds it. The ranges it emits index the whole string, not the paragraph.
struct Breaker {
    const Font& font;
    std::string_view text;
    float size;
    float maxWidth;  // <= 0: no wrapping
    std::vector<TextLine>& out;

    float Width(std::size_t begin, std::size_t end) const {
        return font.MeasureWidth(text.substr(begin, end - begin), size);
    }
    void Emit(std::size_t begin, std::size_t end) { out.push_back(TextLine{begin, end, Width(begin, end), {}}); }

    // Greedy wrapping: characters are added until a visible one would pass maxWidth, then the line
    // ends at the last space run or, lacking one, right before that character. With characters 10
    // wide and a maxWidth of 45, "ab  cd" reaches 50 at c, so bytes 0 to 2 are emitted and the
    // next line starts at byte 4.
    void Paragraph(std::size_t begin, std::size_t end) {
        if (maxWidth <= 0.0f) {
            Emit(begin, end);
            return;
        }
        std::size_t lineStart = begin;
        std::size_t breakAt = std::string_view::npos;  // end of the line if it breaks at the last space run
        std::size_t resumeAt = begin;                  // start of the next line after that break
        bool afterSpace = false;
        float width = 0.0f;
        char32_t previous = 0;
        for (std::size_t pos = begin; pos < end;) {
            std::size_t next = pos;
            const char32_t cp = Font::DecodeUtf8(text, next);
            float advance = font.Advance(cp, size) + (previous ? font.Kerning(previous, cp, size) : 0.0f);
            if (cp == U' ') {
                // Only the first space of a run sets the line's end, while resumeAt moves past
                // each one, so the run belongs to neither line. Spaces at the very start of a line
                // give no break, which would leave that line empty.
                if (!afterSpace && pos > lineStart) breakAt = pos;
                resumeAt = next;
                afterSpace = true;
            } else {
                // Spaces hang past the edge; only a visible character breaks the line.
                if (width + advance > maxWidth && pos > lineStart) {
                    if (breakAt != std::string_view::npos) {
                        Emit(lineStart, breakAt);
                        lineStart = resumeAt;
                    } else {
                        Emit(lineStart, pos);
                        lineStart = pos;
                    }
                    breakAt = std::string_view::npos;
                    // After a break at a space, the part of the word already scanned moves to the
                    // new line and must be measured again there.
                    width = Width(lineStart, pos);
                    advance = font.Advance(cp, size);
                    // Kerning applies only if the previous character landed on the same line.
                    if (pos > lineStart) advance += font.Kerning(previous, cp, size);
                }
                afterSpace = false;
            }
            width += advance;
            previous = cp;
            pos = next;
        }
        // Also runs for an empty paragraph, so a blank line still takes up height.
        Emit(lineStart, end);
    }
};

}  // namespace

Text::Text() : Graphic(kDefaultTextColor) {}

Rect Text::Area() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->Rect() : Engine::Rect{};
}

float Text::LineHeight() const { return GetFont().LineHeight(fontSize) * lineSpacing; }

const std::vector<TextLine>& Text::Lines() const {
    const Engine::Rect area = Area();
    // The values must follow the member order of LayoutKey. Anything new that affects layout has
    // to join the key, or stale lines would be returned.
    LayoutKey key{text, fontSize, fontStyle, alignment, wrap, lineSpacing, area, Font::Generation()};
    if (!hasLayout || !(key == laidOut)) {
        Layout(area);
        laidOut = std::move(key);
        hasLayout = true;
    }
    return lines;
}

void Text::Layout(const Engine::Rect& area) const {
    lines.clear();
    if (text.empty()) return;
    const Font& font = GetFont();
    // Without a rectangle there is no width to wrap to.
    const bool wraps = wrap && GetRectTransform();
    // Breaker reads zero as no wrapping, so a collapsed rectangle gets a tiny width and breaks
    // after each character instead.
    Breaker breaker{font, text, fontSize, wraps ? std::max(area.width, 1e-3f) : 0.0f, lines};
    std::size_t start = 0;
    for (;;) {
        const std::size_t newline = text.find('\n', start);
        breaker.Paragraph(start, newline == std::string::npos ? text.size() : newline);
        if (newline == std::string::npos) break;
        start = newline + 1;
    }

    const float lineHeight = LineHeight();
    const float block = lineHeight * static_cast<float>(lines.size());
    // Relies on EnTextAnchor listing its rows top to bottom, three columns each: LOWER_CENTER is
    // 7, giving column 1 and row 2.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top = area.YMax();
    // y grows upwards. For a height of 100 and a block of 40 the top is at 70, leaving 30 above
    // and 30 below.
    if (row == 1) top = area.y + (area.height + block) * 0.5f;
    if (row == 2) top = area.y + block;
    float baseline = top - font.Ascent(fontSize);
    for (TextLine& line : lines) {
        float x = area.x;
        if (column == 1) x = area.x + (area.width - line.width) * 0.5f;
        if (column == 2) x = area.XMax() - line.width;
        line.origin = {x, baseline};
        baseline -= lineHeight;
    }
}

// Measures the paragraphs itself because Lines may already be wrapped to the current width.
// Nothing is cached, so each call measures the whole string.
float Text::PreferredWidth() const {
    const Font& font = GetFont();
    float widest = 0.0f;
    std::size_t start = 0;
    const std::string_view all(text);
    for (;;) {
        const std::size_t newline = all.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? all.size() : newline;
        widest = std::max(widest, font.MeasureWidth(all.substr(start, end - start), fontSize));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return widest;
}

float Text::PreferredHeight() const { return LineHeight() * static_cast<float>(Lines().size()); }

}  // namespace Engine
