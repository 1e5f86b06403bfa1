/*
 * Filters the lit flashes by brightness, partly sorts pointers to them and builds lights from the
 * front of that list. The pointers refer into the caller's span, so no flash is copied while
 * sorting.
 */
#include "app/render/FlashLights.h"

#include <algorithm>

#include <glm/common.hpp>

namespace App {

namespace {

// Below this a flash adds less than a step of 8-bit colour to the brightest ground.
constexpr float kFaintest = 0.01f;

float Brightness(const Engine::BreakFlashes::Flash& flash) {
    return std::max({flash.colour.r, flash.colour.g, flash.colour.b}) * flash.intensity;
}

}  // namespace

std::vector<FlashLight> PickFlashLights(std::span<const Engine::BreakFlashes::Flash> lit, int max) {
    std::vector<const Engine::BreakFlashes::Flash*> bright;
    for (const Engine::BreakFlashes::Flash& flash : lit)
        if (Brightness(flash) >= kFaintest) bright.push_back(&flash);
    // A negative max becomes 0 before the cast, which would otherwise turn it into a huge count.
    const auto keep = std::min(bright.size(), static_cast<std::size_t>(std::max(max, 0)));
    std::partial_sort(bright.begin(), bright.begin() + static_cast<std::ptrdiff_t>(keep), bright.end(),
                      [](const auto* a, const auto* b) { return Brightness(*a) > Brightness(*b); });
    std::vector<FlashLight> lights;
    lights.reserve(keep);
    // A flash passes on its strongest channel alone, so negative channels are raised to 0 here
    // lest the light subtract colour.
    for (std::size_t i = 0; i < keep; ++i)
        lights.push_back({bright[i]->position, glm::max(bright[i]->colour, glm::vec3(0.0f)) * bright[i]->intensity});
    return lights;
}

}  // namespace App
