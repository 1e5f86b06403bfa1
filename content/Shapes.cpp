/*
 * Makes simple round meshes by turning a 2D outline about the vertical axis, and puts meshes into
 * a scene as drawn objects. Each outline point is a radius and a height.
 */
#include "content/Shapes.h"

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace Fireworks::Content {

// The renderer is given the bare mesh pointer, so the mesh has to outlive the object.
Engine::GameObject& Place(Engine::Scene& scene, const std::string& name, const Engine::Mesh* mesh,
                          std::vector<Engine::Material*> materials, const glm::vec3& position,
                          Engine::Transform* parent) {
    Engine::GameObject& go = scene.CreateObject(name, parent);
    go.GetTransform().SetLocalPosition(position);
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.SetSharedMaterials(std::move(materials));
    return go;
}

// The object must carry a MeshRenderer, as those from Place do.
void NoShadow(Engine::GameObject& go) { go.GetComponent<Engine::MeshRenderer>()->castShadows = false; }

Engine::Mesh TubeMesh(float radius, float height) {
    const float inner = radius * 0.85f;
    const glm::vec2 outside[] = {{0.0f, 0.0f}, {radius, 0.0f}, {radius, height}, {inner, height}};
    // The hollow goes down just a tenth of the height and ends in a floor; a tube 1 unit tall is
    // open to 0.9.
    const glm::vec2 inside[] = {{inner, height}, {inner, height * 0.9f}, {0.0f, height * 0.9f}};
    Engine::Mesh mesh = Engine::Mesh::Lathe(outside, {.segments = 40});
    mesh.Append(Engine::Mesh::Lathe(inside, {.segments = 40}), glm::mat4(1.0f), true);
    return mesh;
}

Engine::Mesh CupMesh() {
    // Up the outside, over the rim and back down the inside, leaving a floor 0.012 thick.
    const glm::vec2 profile[] = {{0.0f, 0.0f},    {0.055f, 0.0f},  {0.075f, 0.09f},
                                 {0.068f, 0.09f}, {0.05f, 0.012f}, {0.0f, 0.012f}};
    return Engine::Mesh::Lathe(profile, {.segments = 36});
}

Engine::Mesh CapMesh(float radius) {
    // The brim overhangs the tube by 8 percent of its radius. Heights are fixed and do not scale
    // with it.
    const glm::vec2 profile[] = {
        {radius * 1.08f, 0.0f}, {radius * 1.08f, 0.025f}, {radius * 0.25f, 0.11f}, {0.0f, 0.115f}};
    return Engine::Mesh::Lathe(profile, {.segments = 40, .capStart = true, .creaseAngle = 50.0f});
}

}  // namespace Fireworks::Content
