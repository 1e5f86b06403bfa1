/*
 * Takes a light's direction from its transform and finds the scene's main light by returning the
 * first usable match.
 */
#include "engine/fx/Light.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

Light* Light::Main(const Scene& scene) {
    for (Light* light : scene.FindObjectsOfType<Light>())
        if (light->IsActiveAndEnabled()) return light;
    return nullptr;
}

}  // namespace Engine
