#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/BreakFlashes.h"

namespace App {

// The point lights a frame gives the shaders: the brightest of the lit break
// flashes, each as a position and a colour already scaled by its faded intensity.
struct FlashLight {
    glm::vec3 position{0.0f};
    glm::vec3 color{0.0f};
};

// At most this many flashes light the scene at once: a volley of five and a
// straggler. More would cost every lit pixel a loop it rarely sees the worth of.
inline constexpr int kMaxFlashLights = 6;

// The flashes to light the scene with, brightest first (colour's peak times
// intensity), at most max of them; the ones too faint to show are left out.
std::vector<FlashLight> PickFlashLights(std::span<const Engine::BreakFlashes::Flash> lit, int max = kMaxFlashLights);

}  // namespace App
