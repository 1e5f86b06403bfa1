#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {
class ObjectTemplate;
}

namespace Fireworks {

// The one value a powder cup stands for: a burst template, a burst count or a
// colour, whichever its strip chooses. A rebuilt record reads it straight from
// a cup template, without the pour that the cup model adds on top.
class CupValue : public Engine::Component {
public:
    std::int32_t GetNumberData() const { return number; }
    const glm::vec4& GetColorData() const { return color; }
    const Engine::ObjectTemplate* GetObjectData() const { return obj; }

    // Template settings.
    std::int32_t number = 0;
    glm::vec4 color{1.0f};
    const Engine::ObjectTemplate* obj = nullptr;
};

}  // namespace Fireworks
