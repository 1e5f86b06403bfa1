#pragma once

#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

// Short forms that find the manager through the target's scene:
//   Tweens::Move(transform, target, 0.4f).SetEase(Ease::LINEAR).SetLoops(-1).OnComplete([] { ... });
namespace Engine::Tweens {

inline Tween Move(Transform& target, const glm::vec3& to, float duration) {
    return target.GetScene().Tweens().Move(target, to, duration);
}
inline Tween LocalMove(Transform& target, const glm::vec3& to, float duration) {
    return target.GetScene().Tweens().LocalMove(target, to, duration);
}
inline Tween MoveY(Transform& target, float worldY, float duration) {
    return target.GetScene().Tweens().MoveY(target, worldY, duration);
}
inline Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::FAST) {
    return target.GetScene().Tweens().Rotate(target, eulerDegrees, duration, mode);
}
inline Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                         RotateMode mode = RotateMode::FAST) {
    return target.GetScene().Tweens().LocalRotate(target, eulerDegrees, duration, mode);
}
inline Tween Scale(Transform& target, const glm::vec3& to, float duration) {
    return target.GetScene().Tweens().Scale(target, to, duration);
}
inline Tween Scale(Transform& target, float to, float duration) {
    return target.GetScene().Tweens().Scale(target, to, duration);
}
inline Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true) {
    return target.GetScene().Tweens().ShakeRotation(target, duration, strength, vibrato, randomness, fadeOut);
}
inline Tween ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true) {
    return target.GetScene().Tweens().ShakeRotation(target, duration, strength, vibrato, randomness, fadeOut);
}
template <ColorTarget T>
requires std::derived_from<T, Component> Tween Color(T& target, const glm::vec4& to, float duration) {
    return target.GetScene().Tweens().Color(target, to, duration);
}

inline Tween Number(Scene& scene, float from, float to, float duration, std::function<void(float)> onValue) {
    return scene.Tweens().Number(from, to, duration, std::move(onValue));
}
// Bound to an owner: ends when the owner is destroyed.
inline Tween Number(Component& owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return owner.GetScene().Tweens().Number(from, to, duration, std::move(onValue), &owner);
}
inline Tween Number(GameObject& owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return owner.GetScene().Tweens().Number(from, to, duration, std::move(onValue), &owner);
}

inline Sequence NewSequence(Scene& scene) { return scene.Tweens().NewSequence(); }

// Ends every free-standing tween of the target; returns how many.
inline int Kill(Component& target, bool complete = false) { return target.GetScene().Tweens().Kill(target, complete); }
inline int Kill(GameObject& target, bool complete = false) { return target.GetScene().Tweens().Kill(target, complete); }

}  // namespace Engine::Tweens
