#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class EnFontStyle { NORMAL, BOLD };

// Metrics of a TrueType font, read on the CPU so text lays out without a GPU.
// Fonts are loaded once per process per style, on first use. A font file that
// cannot be read gives a fixed-advance estimate instead (one log line says so),
// so text still measures and grows with its string.
// Sizes are the em size, in whatever units the caller lays out in.
class Font {
public:
    struct Settings {
        std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    };
    // Replaces the font files. Fonts loaded before are dropped, so hold no
    // reference across a call; Generation() counts the calls, for layout caches.
    static void Configure(Settings settings);
    static unsigned Generation();
    static const Settings& CurrentSettings();
    // The process-wide font of a style.
    static const Font& Get(EnFontStyle style = EnFontStyle::NORMAL);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // True when the file could not be read and metrics are the fixed estimate.
    bool IsEstimate() const { return !impl; }
    const std::string& Path() const { return path; }
    // The font file's bytes, for a renderer that rasterises glyphs; empty for the estimate.
    const std::vector<unsigned char>& Data() const { return data; }

    // Above the baseline (positive) and below it (negative).
    float Ascent(float size) const;
    float Descent(float size) const;
    // Baseline to baseline.
    float LineHeight(float size) const;
    float Advance(char32_t codepoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    // Width of a UTF-8 string on one line (line breaks are not interpreted).
    float MeasureWidth(std::string_view utf8, float size) const;
    // Height of a capital letter above the baseline.
    float CapHeight(float size) const;

    // One glyph's coverage, rows from its top down. `left` and `top` place the
    // bitmap's upper-left corner relative to the pen on the baseline (top is
    // negative above it, y growing down). Empty for blanks and for the estimate.
    struct GlyphBitmap {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<unsigned char> coverage;
    };
    // Rasterises at the em size, with the pen shifted right by a fraction of a pixel.
    GlyphBitmap Rasterize(char32_t codepoint, float size, float subpixelShift = 0.0f) const;

    // Reads one code point at pos and moves past it; malformed bytes read as U+FFFD.
    static char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

private:
    struct Impl;
    explicit Font(std::string fontPath);

    std::string path;
    std::vector<unsigned char> data;
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
