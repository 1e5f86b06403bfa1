#pragma once

#include <concepts>
#include <functional>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

// A component whose colour can be tweened (a graphic of the UI, a light...).
template <class T>
concept ColorTarget = std::derived_from<T, Component> && requires(T& t, const T& ct, const glm::vec4& c) {
    { ct.Color() } -> std::convertible_to<glm::vec4>;
    t.SetColor(c);
};

}  // namespace Engine

// Making tweens. Each goes to the manager of its target's (or owner's) scene
// and ends quietly when that target is destroyed:
//   Tweens::Move(transform, target, 0.4f).SetEase(Ease::LINEAR).SetLoops(-1).OnComplete([] { ... });
namespace Engine::Tweens {

// World position; local position; world height only (x and z are left as they are).
Tween Move(Transform& target, const glm::vec3& to, float duration);
Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
Tween MoveY(Transform& target, float worldY, float duration);
// To Euler angles (degrees), in world or local space.
Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::FAST);
Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::FAST);
// Local scale.
Tween Scale(Transform& target, const glm::vec3& to, float duration);
inline Tween Scale(Transform& target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }
// Shakes the local rotation by up to `strength` degrees per axis, about
// `vibrato` swings a second, each swing turning up to `randomness` degrees
// away from the opposite of the last one; ends on the start rotation.
Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
inline Tween ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true) {
    return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
template <ColorTarget T>
Tween Color(T& target, const glm::vec4& to, float duration) {
    TweenManager::Made made = target.GetScene().Tweens().Make(detail::TweenKind::COLOR, &target, duration);
    made.hot.to = to;
    made.extras.readColor = [](const Object& o) -> glm::vec4 { return static_cast<const T&>(o).Color(); };
    made.extras.writeColor = [](Object& o, const glm::vec4& c) { static_cast<T&>(o).SetColor(c); };
    return made.tween;
}

// A value from `from` to `to`, handed to onValue after each step. Bound to an
// owner it ends when the owner is destroyed and counts as one of its tweens.
Tween Number(Scene& scene, float from, float to, float duration, std::function<void(float)> onValue);
Tween Number(Component& owner, float from, float to, float duration, std::function<void(float)> onValue);
Tween Number(GameObject& owner, float from, float to, float duration, std::function<void(float)> onValue);

// A free-standing sequence (see Sequence), or one bound to an owner: it ends,
// callbacks and all, when the owner is destroyed.
inline Sequence NewSequence(Scene& scene) { return scene.Tweens().NewSequence(); }
inline Sequence NewSequence(Component& owner) { return owner.GetScene().Tweens().NewSequence(&owner); }
inline Sequence NewSequence(GameObject& owner) { return owner.GetScene().Tweens().NewSequence(&owner); }

// Ends every free-standing tween and sequence of the target (or bound to it);
// returns how many.
inline int Kill(Component& target, bool complete = false) { return target.GetScene().Tweens().Kill(target, complete); }
inline int Kill(GameObject& target, bool complete = false) { return target.GetScene().Tweens().Kill(target, complete); }

}  // namespace Engine::Tweens
