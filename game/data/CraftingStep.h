#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/ItemData.h"

namespace Engine {
class ObjectTemplate;
}

namespace Fireworks {

// The kinds of crafting step, in the values the content stores.
enum class EnCraftStep : std::int32_t { FILLING = 0, MIXING = 1, CAP = 2, COLOR = 3, STICKER = 4 };

enum class EnCapType : std::int32_t {
    DEFAULT = 0,  // the player picks any cap of the catalogue
    UNIQUE = 1,   // the model has one cap of its own
};

// One powder filling: which choices it offers, and what was chosen.
struct FillingData {
    bool useExplosionForm = true;
    const Engine::ObjectTemplate* explosionForm = nullptr;
    std::int32_t indexExplosionForm = -1;
    bool useExplosionNumber = true;
    std::int32_t explosionNumber = 0;
    std::int32_t indexExplosionNumber = -1;
    bool useExplosionColor = true;
    glm::vec4 explosionColor{1.0f};
    std::int32_t indexExplosionColor = -1;
    bool useTrailColor = true;
    glm::vec4 trailColor{1.0f};
    std::int32_t indexTrailColor = -1;
};

struct MixingData {
    bool putInRocket = true;  // at the end of stirring the container flies into the rocket
    Engine::Ref<Engine::Transform> powderChargePosition;
};

struct CapData {
    EnCapType type = EnCapType::DEFAULT;
    ItemData cap;  // the model's own cap, used when type is UNIQUE
};

// A step of a firework model; only the data matching `step` is read.
struct CraftingStep {
    EnCraftStep step = EnCraftStep::FILLING;
    FillingData fillingData;
    MixingData mixingData;
    CapData capData;
};

}  // namespace Fireworks
