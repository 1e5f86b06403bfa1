/*
 * Reads TrueType files through stb_truetype and answers questions about metrics, glyph bitmaps and
 * UTF-8 text. Get fills one of two process-wide slots on a style's first use; Configure empties
 * both, so the next Get reads the new paths. A font whose file fails to load keeps a null `impl`,
 * and the metric methods then fall back on fixed proportions. Metrics are kept in font units and
 * scaled on each call, so one loaded font serves different sizes.
 */
#include "engine/render/Font.h"

#include <algorithm>

#include <array>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"

#include "engine/core/ForeignCodeBegin.h"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include "engine/core/ForeignCodeEnd.h"

namespace Engine {

namespace {

// The estimate used when no font file can be read: roughly a sans-serif's proportions.
constexpr float kEstimateAdvance = 0.55f;
constexpr float kEstimateAscent = 0.8f;
constexpr float kEstimateDescent = -0.2f;

// A static inside a function is built on the first call, so it is ready even if another file's
// static initialiser asks for a font.
Font::Settings& SettingsStore() {
    static Font::Settings settings;
    return settings;
}

std::array<std::unique_ptr<Font>, 2>& Loaded() {
    static std::array<std::unique_ptr<Font>, 2> fonts;
    return fonts;
}

unsigned& GenerationCounter() {
    static unsigned generation = 0;
    return generation;
}

}  // namespace

// `info` points into the owning Font's `data`, so those bytes must stay unchanged while this
// exists.
struct Font::Impl {
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // the scale for an em of 1 is 1 / unitsPerEm
    int ascent = 0, descent = 0, lineGap = 0;
    // Mutable because const queries fill the caches as they meet new code points. No size is part
    // of the key, since the values are unscaled.
    mutable std::unordered_map<char32_t, int> advances;  // in font units
    mutable std::unordered_map<char32_t, int> glyphs;
};

void Font::Configure(Settings settings) {
    SettingsStore() = std::move(settings);
    for (auto& font : Loaded()) font.reset();
    ++GenerationCounter();
}

unsigned Font::Generation() { return GenerationCounter(); }

const Font::Settings& Font::CurrentSettings() { return SettingsStore(); }

const Font& Font::Get(EnFontStyle style) {
    const std::size_t index = style == EnFontStyle::BOLD ? 1 : 0;
    auto& slot = Loaded()[index];
    if (!slot) {
        const Settings& settings = SettingsStore();
        // The constructor is private, which rules out make_unique. A failed load fills the slot
        // too, so the file is not tried again until Configure.
        slot.reset(new Font(index == 1 ? settings.boldPath : settings.regularPath));
    }
    return *slot;
}

Font::Font(std::string fontPath) : path(std::move(fontPath)) {
    std::ifstream file(path, std::ios::binary);
    if (file) data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    auto loaded = std::make_unique<Impl>();
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&loaded->info, data.data(), offset)) {
        Log::Debug("Font: cannot read '" + path + "'; text is measured with a fixed-advance estimate");
        data.clear();
        return;
    }
    // The scale for an em of 1 is inverted: 1/2048 gives 2048 units, and an advance of 1024 units
    // at size 16 is then 1024 / 2048 * 16 = 8.
    loaded->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&loaded->info, 1.0f);
    stbtt_GetFontVMetrics(&loaded->info, &loaded->ascent, &loaded->descent, &loaded->lineGap);
    // Set last, so a non-null `impl` means the font loaded in full.
    impl = std::move(loaded);
}

Font::~Font() = default;

float Font::Ascent(float size) const {
    return impl ? static_cast<float>(impl->ascent) / impl->unitsPerEm * size : kEstimateAscent * size;
}

float Font::Descent(float size) const {
    return impl ? static_cast<float>(impl->descent) / impl->unitsPerEm * size : kEstimateDescent * size;
}

float Font::LineHeight(float size) const {
    if (!impl) return (kEstimateAscent - kEstimateDescent) * size;
    // Descent is negative below the baseline, so subtracting it adds its depth.
    return static_cast<float>(impl->ascent - impl->descent + impl->lineGap) / impl->unitsPerEm * size;
}

float Font::Advance(char32_t codepoint, float size) const {
    if (!impl) return kEstimateAdvance * size;
    auto found = impl->advances.find(codepoint);
    if (found == impl->advances.end()) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&impl->info, static_cast<int>(codepoint), &advance, &bearing);
        found = impl->advances.emplace(codepoint, advance).first;
    }
    return static_cast<float>(found->second) / impl->unitsPerEm * size;
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    // Without a kern or GPOS table there is nothing to look up, so the glyph searches are skipped.
    if (!impl || (!impl->info.kern && !impl->info.gpos)) return 0.0f;
    auto glyph = [&](char32_t cp) {
        auto found = impl->glyphs.find(cp);
        if (found == impl->glyphs.end())
            found = impl->glyphs.emplace(cp, stbtt_FindGlyphIndex(&impl->info, static_cast<int>(cp))).first;
        return found->second;
    };
    const int units = stbtt_GetGlyphKernAdvance(&impl->info, glyph(left), glyph(right));
    return static_cast<float>(units) / impl->unitsPerEm * size;
}

float Font::CapHeight(float size) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Measures the top of 'H'; without that glyph box, 0.7 of the ascent stands in, which for the
    // estimate is 0.8 * 0.7 = 0.56 of the size.
    if (!impl || !stbtt_GetCodepointBox(&impl->info, 'H', &x0, &y0, &x1, &y1)) return Ascent(size) * 0.7f;
    return static_cast<float>(y1) / impl->unitsPerEm * size;
}

Font::GlyphBitmap Font::Rasterize(char32_t codepoint, float size, float subpixelShift) const {
    GlyphBitmap glyph;
    if (!impl || size <= 0.0f) return glyph;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl->info, size);
    const int cp = static_cast<int>(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&impl->info, cp, scale, scale, subpixelShift, 0.0f, &x0, &y0, &x1, &y1);
    glyph.left = x0;
    glyph.top = y0;
    glyph.width = std::max(0, x1 - x0);
    glyph.height = std::max(0, y1 - y0);
    // Blanks such as a space stop here with no coverage; their width comes from Advance.
    if (glyph.width == 0 || glyph.height == 0) return glyph;
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height), 0);
    // The stride equals the width, so rows are packed with no gaps, as DrawText's indexing
    // expects. Scale and shift must match those of the box call above, or the glyph would not fit
    // its bitmap.
    stbtt_MakeCodepointBitmapSubpixel(&impl->info, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale,
                                      scale, subpixelShift, 0.0f, cp);
    return glyph;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float width = 0.0f;
    char32_t previous = 0;
    // No step in the loop header: DecodeUtf8 moves pos on by at least one byte. Kerning and
    // advances add up as in DrawText, so centred text matches its measured width.
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (previous) width += Kerning(previous, cp, size);
        width += Advance(cp, size);
        previous = cp;
    }
    return width;
}

// The caller must make sure pos is below text.size(), as the first byte is read unchecked.
char32_t Font::DecodeUtf8(std::string_view text, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so it is read next as a lead: E2 41 gives U+FFFD and
        // then 'A'.
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return kReplacement;
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (byte(pos++) & 0x3Fu);
    }
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects values written with more bytes than they need (C0 80 decodes to 0, below 0x80),
    // surrogates, and values past the Unicode range.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace Engine
