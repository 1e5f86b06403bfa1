#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// Position, rotation and scale of a GameObject relative to its parent, and its
// place in the hierarchy. Euler angles are in degrees, applied about Z, then
// X, then Y (the usual convention of game editors), and read back in [0, 360).
class Transform : public Component {
public:
    Transform() = default;

    const glm::vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& value) { localPosition = value; }
    const glm::quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& value) { localRotation = glm::normalize(value); }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& value) { localScale = value; }
    glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

    // World pose, derived from the parents.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    // World scale, ignoring skew.
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    // +Z, +Y and +X of this transform in world space.
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    Transform* Parent() const { return parent; }
    // Moves this transform under newParent (nullptr: the scene root), as its
    // last child. keepWorldPose keeps the world pose; otherwise the local pose
    // is kept. Refused with an error line, the parent unchanged: a parent of
    // another scene, and this transform itself or one under it (a cycle).
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return children.size(); }
    // Aborts, saying why, when index is not below ChildCount().
    Transform& GetChild(std::size_t index) const {
        if (index >= children.size()) [[unlikely]]
            AbortBadChild(index);
        return *children[index];
    }
    // Position among its siblings (or among the scene's roots).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    // The first direct child with the given name, or nullptr.
    Transform* Find(std::string_view childName) const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

    // Whether this is a RectTransform (RectTransform::Of casts on it).
    bool IsRect() const { return isRect; }

protected:
    struct RectKind {};
    explicit Transform(RectKind) : isRect(true) {}

private:
    friend class Scene;
    std::vector<Transform*>& Siblings() const;
    [[noreturn]] void AbortBadChild(std::size_t index) const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    bool isRect = false;
};

}  // namespace Engine
