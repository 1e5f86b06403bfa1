/*
 * Answers world-space questions by walking up the parent chain from the local position, rotation
 * and scale. No world value is cached, so a query is current but costs one step per ancestor.
 * Setters go the other way: they turn a world value into a local one through the parent, or store
 * it as it is for a root. Hierarchy edits move the transform between sibling lists, each being
 * either a parent's children or the scene's roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

glm::vec3 Transform::Position() const {
    if (!parent) return localPosition;
    return parent->TransformPoint(localPosition);
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::Rotation() const {
    if (!parent) return localRotation;
    return glm::normalize(parent->Rotation() * localRotation);
}

void Transform::SetRotation(const glm::quat& world) {
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

// Multiplies the scales axis by axis and ignores the rotations between them. A child turned 90
// degrees about Z under a parent scaled (2, 1, 1) still reports (2, 1, 1), although its own X now
// runs along the parent's Y.
glm::vec3 Transform::LossyScale() const {
    if (!parent) return localScale;
    return parent->LossyScale() * localScale;
}

glm::mat4 Transform::LocalMatrix() const {
    // The rightmost factor acts first, so a point is scaled, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Uses the rotation alone, so the vector keeps its length whatever the scales are.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

// Returns the live list, chosen by the current parent; the same call names another list once
// parent has changed.
std::vector<Transform*>& Transform::Siblings() const { return parent ? parent->children : GetScene().roots; }

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    // Leaving early also keeps the place among the siblings, which the removal and append below
    // would lose.
    if (newParent == parent) return;
    FW_FAIL_IF(newParent && &newParent->GetScene() != &GetScene(),
               "Transform::SetParent: \"" + newParent->GetGameObject().Name() + "\" is of another scene than \"" +
                   GetGameObject().Name() + "\"; an object stays in the scene that made it");
    // IsChildOf counts a transform as its own child, so this one test covers both newParent being
    // this transform and being below it.
    FW_FAIL_IF(newParent && newParent->IsChildOf(*this),
               "Transform::SetParent: \"" + newParent->GetGameObject().Name() + "\" is \"" + GetGameObject().Name() +
                   "\" or under it, which would make a cycle; the parent stays as it was");
    glm::vec3 worldPos{};
    glm::quat worldRot{};
    glm::vec3 worldScale{};
    // The world pose has to be read before parent changes, since all three values derive from the
    // old chain.
    if (keepWorldPose) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    // Must be taken while parent is still the old one; the Siblings() call after the assignment
    // gives the new list.
    auto& old = Siblings();
    old.erase(std::find(old.begin(), old.end(), this));
    parent = newParent;
    Siblings().push_back(this);
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Undoes the product in LossyScale: a world scale of 6 under a parent scale of 2 becomes
        // 3. An axis the parent flattens to 0 gets 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
    }
    GetGameObject().RefreshActive();
}

void Transform::AbortBadChild(std::size_t index) const {
    detail::ReportAbort("GetChild", "index >= ChildCount()",
                        "Transform::GetChild: index " + std::to_string(index) + " on \"" + GetGameObject().Name() +
                            "\" with " + std::to_string(children.size()) + " children; test ChildCount() first",
                        __FILE__, __LINE__);
}

std::size_t Transform::SiblingIndex() const {
    const auto& list = Siblings();
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto& list = Siblings();
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts places after the removal, and one past the end means last. In A, B, C,
    // moving A to 1 gives B, A, C, and moving it to 9 gives B, C, A.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const {
    for (auto* child : children)
        if (child->GetGameObject().Name() == childName) return child;
    return nullptr;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    // Inverts R = Ry * Rx * Rz; m[col][row] as glm stores it.
    const glm::mat3 m = glm::toMat3(glm::normalize(rotation));
    // This element is -sin(x) of the product. Clamping keeps a rounding excess over 1 from turning
    // asin into NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        // Both arguments carry the factor cos(x), which is positive here because asin stays within
        // 90 degrees, so it does not disturb the angle.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only y + z is defined, so put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line. A tiny negative
        // such as -0.0001 would read as 359.9999, and the last step turns that into 0.
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 359.9995f) deg[i] = 0.0f;
    }
    return deg;
}

}  // namespace Engine
