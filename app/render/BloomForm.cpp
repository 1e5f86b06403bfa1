#include "app/render/BloomForm.h"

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
    return renderScale <= RenderScale::LOW + 1e-4f ? light : full;
}

}  // namespace App
