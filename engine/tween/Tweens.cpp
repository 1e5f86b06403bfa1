/*
 * Turns requests to move, turn, scale, shake or count into pending tweens. Each maker obtains a
 * slot from the scene's manager, writes the end values and per-kind data straight into its
 * storage, and returns the handle. Transform makers write no start value, because that is captured
 * at the first step, whereas numbers bring their own.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"

namespace Engine::Tweens {

using detail::TweenKind;

namespace {

TweenManager::Made Make(TweenKind kind, Transform& target, float duration) {
    return target.GetScene().Tweens().Make(kind, &target, duration);
}

Tween MoveAs(TweenKind kind, Transform& target, const glm::vec3& to, float duration) {
    TweenManager::Made made = Make(kind, target, duration);
    made.hot.to = glm::vec4(to, 0.0f);
    return made.tween;
}

// FAST_BEYOND_360 interpolates the Euler angles themselves; FAST goes the
// shortest way between orientations, to the end kept as a quaternion.
Tween RotateAs(TweenKind eulerKind, TweenKind quaternionKind, Transform& target, const glm::vec3& eulerDegrees,
               float duration, RotateMode mode) {
    // The modes differ for full turns: from zero, (0, 360, 0) spins once here, but as a quaternion
    // it is the orientation already held.
    if (mode == RotateMode::FAST_BEYOND_360) return MoveAs(eulerKind, target, eulerDegrees, duration);
    TweenManager::Made made = Make(quaternionKind, target, duration);
    const glm::quat end = Transform::FromEuler(eulerDegrees);
    // Kept apart from hot.to, which for these kinds holds the turn's axis and angle, and those
    // depend on the start orientation.
    made.cold.end = {end.x, end.y, end.z, end.w};
    return made.tween;
}

// A unit vector over the axes that shake at all (mask is 0 or 1 per axis).
glm::vec3 RandomDirection(Random& random, const glm::vec3& mask) {
    // Masking can leave almost nothing to normalise, for example when only x shakes and the drawn
    // vector is nearly vertical, so such draws are repeated. The bound makes the loop end even if
    // none is long enough.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const glm::vec3 v = random.OnUnitSphere() * mask;
        const float length = glm::length(v);
        if (length > 1e-3f) return v / length;
    }
    return mask;
}

// A number uses only the x components, and a null owner leaves it tied to no object.
Tween NumberOf(Scene& scene, Object* owner, float from, float to, float duration, std::function<void(float)> onValue) {
    TweenManager::Made made = scene.Tweens().Make(TweenKind::NUMBER, owner, duration);
    made.hot.from.x = from;
    made.hot.to.x = to;
    made.extras.onValue = std::move(onValue);
    return made.tween;
}

}  // namespace

Tween Move(Transform& target, const glm::vec3& to, float duration) {
    return MoveAs(TweenKind::POSITION, target, to, duration);
}

Tween LocalMove(Transform& target, const glm::vec3& to, float duration) {
    return MoveAs(TweenKind::LOCAL_POSITION, target, to, duration);
}

Tween MoveY(Transform& target, float worldY, float duration) {
    TweenManager::Made made = Make(TweenKind::POSITION_Y, target, duration);
    made.hot.to.y = worldY;
    return made.tween;
}

Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateAs(TweenKind::EULER, TweenKind::ROTATION, target, eulerDegrees, duration, mode);
}

Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return RotateAs(TweenKind::LOCAL_EULER, TweenKind::LOCAL_ROTATION, target, eulerDegrees, duration, mode);
}

Tween Scale(Transform& target, const glm::vec3& to, float duration) {
    return MoveAs(TweenKind::LOCAL_SCALE, target, to, duration);
}

Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato, float randomness,
                    bool fadeOut) {
    TweenManager::Made made = Make(TweenKind::SHAKE_ROTATION, target, duration);
    // The swings are drawn now; only the rotation they are added to waits for the first step.
    const int swings = std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * duration)));
    std::vector<glm::vec3>& offsets = made.extras.shakeOffsets;
    // This also clears offsets left in a recycled slot. The loop below fills entries 1 to swings -
    // 1, so both ends stay zero and the shake begins and finishes at rest.
    offsets.assign(static_cast<std::size_t>(swings) + 1, glm::vec3(0.0f));
    const glm::vec3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                         strength.z != 0.0f ? 1.0f : 0.0f);
    // With no axis to shake there is no direction to draw, and the offsets are already all zero.
    if (mask == glm::vec3(0.0f)) return made.tween;
    Random& random = target.GetScene().GetRandom();
    const float spread = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
    glm::vec3 direction = RandomDirection(random, mask);
    for (int k = 1; k < swings; ++k) {
        if (k > 1) {
            // Swing back, turned aside by up to `spread`: 0 shakes along one line.
            const glm::vec3 back = -direction;
            glm::vec3 side = RandomDirection(random, mask);
            // Removing the part along `back` leaves a perpendicular, so the cosine and sine mix
            // below is a unit vector turned by exactly `angle`. With a single shaking axis nothing
            // is left, and the swing simply reverses.
            side -= back * glm::dot(side, back);
            const float sideLength = glm::length(side);
            const float angle = random.Range(0.0f, spread);
            direction = sideLength > 1e-3f
                            ? glm::normalize(back * std::cos(angle) + side / sideLength * std::sin(angle))
                            : back;
        }
        // For 5 swings the factors are 0.8, 0.6, 0.4 and 0.2, falling evenly towards the zero at
        // the end.
        const float fade = fadeOut ? static_cast<float>(swings - k) / static_cast<float>(swings) : 1.0f;
        offsets[static_cast<std::size_t>(k)] = strength * direction * fade;
    }
    return made.tween;
}

Tween Number(Scene& scene, float from, float to, float duration, std::function<void(float)> onValue) {
    return NumberOf(scene, nullptr, from, to, duration, std::move(onValue));
}

// The owner supplies the scene and is recorded as the tween's target, so killing the owner's
// tweens ends this one too.
Tween Number(Component& owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return NumberOf(owner.GetScene(), &owner, from, to, duration, std::move(onValue));
}

Tween Number(GameObject& owner, float from, float to, float duration, std::function<void(float)> onValue) {
    return NumberOf(owner.GetScene(), &owner, from, to, duration, std::move(onValue));
}

}  // namespace Engine::Tweens
