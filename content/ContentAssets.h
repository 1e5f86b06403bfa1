#pragma once

#include <deque>
#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/SceneService.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace Fireworks::Content {

// The meshes, materials, textures and sprites the authored scene makes in
// code. They live as long as the scene; deques keep their addresses fixed.
struct ContentAssets : Engine::SceneService {
    explicit ContentAssets(Engine::Scene&) {}

    std::deque<Engine::Mesh> meshes;
    std::deque<Engine::Material> materials;
    std::deque<Engine::Texture> textures;
    std::deque<Engine::Sprite> sprites;
    std::deque<Engine::ObjectTemplate> templates;
    Engine::AssetLibrary library;  // what the asynchronous loader finds by key

    const Engine::Mesh* Keep(Engine::Mesh mesh) { return &meshes.emplace_back(std::move(mesh)); }
    Engine::Material* Paint(std::string name, const glm::vec4& color, float smoothness = 0.25f) {
        Engine::Material& material = materials.emplace_back(std::move(name), color);
        material.smoothness = smoothness;
        return &material;
    }
    Engine::Material* Glow(std::string name, const glm::vec4& color) {
        Engine::Material* material = Paint(std::move(name), color, 0.0f);
        material->unlit = true;
        return material;
    }
};

}  // namespace Fireworks::Content
