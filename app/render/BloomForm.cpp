/*
 * Decides whether sparks get a glow and how much of the screen it can touch. BloomFor turns the
 * quality setting into a form; GlowReach projects a world box, grows it by that form's blur and
 * clips it to the view.
 */
#include "app/render/BloomForm.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "app/render/RenderScale.h"

namespace App {

BloomForm BloomFor(Engine::EnGraphicsQuality quality, float renderScale) {
    constexpr BloomForm full{.divisor = 4, .levels = BloomForm::LEVELS};
    constexpr BloomForm light{};
    switch (quality) {
        case Engine::EnGraphicsQuality::LOW:
            return light;
        case Engine::EnGraphicsQuality::HIGH:
            return full;
        case Engine::EnGraphicsQuality::AUTO:
            break;
    }
    // The small margin absorbs float rounding in a scale that sits at the lowest step.
    return renderScale <= RenderScale::LOW + 1e-4f ? light : full;
}

}  // namespace App

namespace App {

PixelRect GlowReach(const BloomForm& form, const Engine::Bounds& sparks, const glm::mat4& viewProjection, int width,
                    int height) {
    const PixelRect whole{0, 0, width, height};
    if (!form.On() || sparks.empty || width <= 0 || height <= 0) return {};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? sparks.max.x : sparks.min.x, (i & 2) ? sparks.max.y : sparks.min.y,
                               (i & 4) ? sparks.max.z : sparks.min.z);
        const glm::vec4 clip = viewProjection * glm::vec4(corner, 1.0f);
        // Dividing by a w near zero or below would fling or mirror the corner, and lo and hi would
        // no longer bound the box.
        if (clip.w <= 1e-4f) return whole;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // A bright texel of the glow's target reaches, through the bilinear lookups of its coarsest
    // level, two of that level's texels away, plus the half-texel nudge and the texel it lands in.
    const float reach = static_cast<float>(form.divisor) * (2.0f * std::exp2(static_cast<float>(form.levels)) +
                                                             std::exp2(static_cast<float>(form.levels - 1)) + 2.0f);
    // With divisor 4 and 3 levels, reach is 4 * (16 + 4 + 2) = 88 pixels: in a view 800 wide, ndc
    // x from 0 to 0.5 covers 400 to 600 and grows to 312 to 688.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float x0 = std::max(std::floor((lo.x * 0.5f + 0.5f) * w - reach), 0.0f);
    const float y0 = std::max(std::floor((lo.y * 0.5f + 0.5f) * h - reach), 0.0f);
    const float x1 = std::min(std::ceil((hi.x * 0.5f + 0.5f) * w + reach), w);
    const float y1 = std::min(std::ceil((hi.y * 0.5f + 0.5f) * h + reach), h);
    // Each edge is clamped on one side only, so a box off the view leaves them equal or crossed.
    if (x1 <= x0 || y1 <= y0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

}  // namespace App
