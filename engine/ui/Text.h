#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// Where a text block sits in its rectangle.
enum class EnTextAnchor {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// One laid-out line: a byte range of the string and where its baseline starts.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
    glm::vec2 origin{0.0f};  // start of the baseline, local units relative to the pivot
};

// A label. Measured from the font's metrics on the CPU (see Font), in canvas
// units. Lines break at "\n"; with wrap they also break at spaces (or inside a
// word longer than the rectangle) to fit the rectangle's width. Text that does
// not fit vertically overflows.
class Text : public Graphic {
public:
    Text();

    std::string text;
    float fontSize = 36.0f;
    EnFontStyle fontStyle = EnFontStyle::NORMAL;
    // UPPER_LEFT by default.
    EnTextAnchor alignment = EnTextAnchor::UPPER_LEFT;
    // False by default: only "\n" breaks lines.
    bool wrap = false;
    // Multiplies the font's line height; 1 by default.
    float lineSpacing = 1.0f;

    // The lines as laid out in the current rectangle; recomputed when anything they depend on changed.
    const std::vector<TextLine>& Lines() const;
    // Width of the widest line without wrapping.
    float PreferredWidth() const;
    // Height of the lines laid out at the current width (wrapping applies); 0 for an empty string.
    float PreferredHeight() const;
    float LineHeight() const;
    const Font& GetFont() const { return Font::Get(fontStyle); }

private:
    struct LayoutKey {
        std::string text;
        float fontSize = 0.0f;
        EnFontStyle fontStyle = EnFontStyle::NORMAL;
        EnTextAnchor alignment = EnTextAnchor::UPPER_LEFT;
        bool wrap = false;
        float lineSpacing = 0.0f;
        Engine::Rect area;
        unsigned fontGeneration = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    Engine::Rect Area() const;
    void Layout(const Engine::Rect& area) const;

    mutable LayoutKey laidOut;
    mutable bool hasLayout = false;
    mutable std::vector<TextLine> lines;
};

}  // namespace Engine
