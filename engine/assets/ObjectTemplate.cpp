/*
 * Runs a stored builder, or makes a bare named object when there is none, and sets the root's pose
 * or active state before the lifecycle batch closes at return.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/core/Scene.h"

namespace Engine {

namespace {
GameObject& Build(const ObjectTemplate::Builder& build, const std::string& name, Scene& scene, Transform* parent) {
    if (!build) return scene.CreateObject(name, parent);
    GameObject& root = build(scene, parent);
    // A root still called "GameObject" takes the template's name; another name chosen by the
    // builder stays.
    if (root.Name() == "GameObject") root.SetName(name);
    return root;
}
}  // namespace

GameObject& ObjectTemplate::Spawn(Scene& scene, Transform* parent) const {
    Scene::LifecycleBatch batch(scene);
    return Build(build, name, scene, parent);
}

GameObject& ObjectTemplate::Spawn(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent) const {
    Scene::LifecycleBatch batch(scene);
    GameObject& root = Build(build, name, scene, parent);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    return root;
}

GameObject& ObjectTemplate::SpawnInactive(Scene& scene, Transform* parent) const {
    Scene::LifecycleBatch batch(scene);
    GameObject& root = Build(build, name, scene, parent);
    // Done while the batch is open, so the root is already inactive when it ends.
    root.SetActive(false);
    return root;
}

}  // namespace Engine
