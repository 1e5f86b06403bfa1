#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace Engine {
class GameObject;
class Material;
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks::Content {

// The workshop's turned shapes, made on a lathe.
// A paper tube: outside (bottom, wall, rim) and a dark inside, one sub-mesh each.
Engine::Mesh TubeMesh(float radius, float height);
// A small flaring cup for powder.
Engine::Mesh CupMesh();
// A pointed cap that sits on a tube of the given radius.
Engine::Mesh CapMesh(float radius);

// A drawn object at a local position.
Engine::GameObject& Place(Engine::Scene& scene, const std::string& name, const Engine::Mesh* mesh,
                          std::vector<Engine::Material*> materials, const glm::vec3& position,
                          Engine::Transform* parent = nullptr);
void NoShadow(Engine::GameObject& go);

}  // namespace Fireworks::Content
