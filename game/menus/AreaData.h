#pragma once

#include <string>

#include "engine/assets/AssetRef.h"

namespace Fireworks {

// One launch area: the environment to load and the ambient loop that plays while it is shown.
struct AreaData {
    std::string ambientKey;  // the audio manager's key of the looping ambience, played as music
    Engine::AssetRef model;  // the environment template, instantiated when the area is shown
};

}  // namespace Fireworks
