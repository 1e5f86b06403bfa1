#pragma once

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class GameObject;
class Scene;
class Transform;

// A named builder of one object tree: the content's equivalent of a prefab.
// The builder creates the root under the parent it is given (with whatever
// transform kind it needs), fills it in and returns it; every Spawn runs it
// anew, so copies share nothing.
class ObjectTemplate {
public:
    using Builder = std::function<GameObject&(Scene& scene, Transform* parent)>;

    ObjectTemplate(std::string templateName, Builder builder)
        : name(std::move(templateName)), build(std::move(builder)) {}

    const std::string& Name() const { return name; }

    // Makes a copy at the root or under parent, at a local pose of identity.
    // Awake and OnEnable of the copy run once the whole tree exists.
    GameObject& Spawn(Scene& scene, Transform* parent = nullptr) const;
    // Makes a copy at a world pose.
    GameObject& Spawn(Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr) const;
    // Makes a copy whose root starts inactive (so none of its hooks run).
    GameObject& SpawnInactive(Scene& scene, Transform* parent = nullptr) const;

private:
    std::string name;
    Builder build;
};

}  // namespace Engine
