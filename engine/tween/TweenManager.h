#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlots.h"

namespace Engine {

class Scene;
class Transform;

// A component whose colour can be tweened (a graphic of the UI, a light...).
template <class T>
concept ColorTarget = std::derived_from<T, Object> && requires(T& t, const T& ct, const glm::vec4& c) {
    { ct.Color() } -> std::convertible_to<glm::vec4>;
    t.SetColor(c);
};

// Every tween and sequence of one scene, in pooled flat storage. The scene
// steps it once per frame after routines; a tween takes its first step in the
// frame after the one it was made in, and captures its start values then
// (after any delay). Within a frame, tweens step in the order of their pool
// slots (ended tweens' slots are reused). Engine::Tweens (Tweens.h) has the
// short forms.
class TweenManager {
public:
    explicit TweenManager(Scene& owner);
    // Frees everything without running any callback.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // World position; local position; world height only (x and z are left as they are).
    Tween Move(Transform& target, const glm::vec3& to, float duration);
    Tween LocalMove(Transform& target, const glm::vec3& to, float duration);
    Tween MoveY(Transform& target, float worldY, float duration);
    // To Euler angles (degrees), in world or local space.
    Tween Rotate(Transform& target, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::FAST);
    Tween LocalRotate(Transform& target, const glm::vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::FAST);
    // Local scale.
    Tween Scale(Transform& target, const glm::vec3& to, float duration);
    Tween Scale(Transform& target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }
    // Shakes the local rotation by up to `strength` degrees per axis, about
    // `vibrato` swings a second, each swing turning up to `randomness` degrees
    // away from the opposite of the last one; ends on the start rotation.
    Tween ShakeRotation(Transform& target, float duration, const glm::vec3& strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                        bool fadeOut = true) {
        return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
    }
    template <ColorTarget T>
    Tween Color(T& target, const glm::vec4& to, float duration) {
        return MakeColor(
            target, [](const Object& o) -> glm::vec4 { return static_cast<const T&>(o).Color(); },
            [](Object& o, const glm::vec4& c) { static_cast<T&>(o).SetColor(c); }, to, duration);
    }
    // A value from `from` to `to`, handed to onValue after each step. With an
    // owner it ends when the owner is destroyed and counts as one of its tweens.
    Tween Number(float from, float to, float duration, std::function<void(float)> onValue, Object* owner = nullptr);

    Sequence NewSequence();

    // Ends every free-standing tween whose target (or owner) is `target`;
    // returns how many. Tweens inside sequences go with their sequence.
    int Kill(const Object& target, bool complete = false);
    // Ends every tween and sequence; returns how many.
    int KillAll(bool complete = false);
    // Tweens and sequences not yet ended, children of sequences included.
    std::size_t ActiveCount() const { return liveCount; }

    // The tween phase of a frame.
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    friend bool detail::IsActive(const detail::TweenId&);
    friend bool detail::IsPlaying(const detail::TweenId&);
    friend float detail::Duration(const detail::TweenId&, bool);
    friend float detail::Elapsed(const detail::TweenId&, bool);
    friend int detail::CompletedLoops(const detail::TweenId&);
    friend void detail::SetLoops(const detail::TweenId&, int, LoopType);
    friend void detail::SetDelay(const detail::TweenId&, float);
    friend void detail::SetRealtime(const detail::TweenId&, bool);
    friend void detail::SetEase(const detail::TweenId&, Ease, float);
    friend void detail::SetOnComplete(const detail::TweenId&, std::function<void()>);
    friend void detail::SetOnKill(const detail::TweenId&, std::function<void()>);
    friend void detail::SetOnUpdate(const detail::TweenId&, std::function<void()>);
    friend void detail::SetPaused(const detail::TweenId&, bool);
    friend void detail::Kill(const detail::TweenId&, bool);
    friend class Sequence;

    using Hot = detail::TweenHot;
    using Cold = detail::TweenCold;
    using Extras = detail::TweenExtras;

    enum class Place : std::uint8_t { APPEND, JOIN, INSERT };

    // The manager a handle was made by, or nullptr once it is gone.
    static TweenManager* Find(const detail::TweenId& id);
    static Hot* Lookup(const detail::TweenId& id, TweenManager*& manager, std::uint32_t& slot);

    Tween MakeColor(Object& target, detail::ColorReader read, detail::ColorWriter write, const glm::vec4& to,
                    float duration);
    std::uint32_t Allocate(detail::TweenKind kind, Object* target, float duration);
    // Every free-standing tween of the target, or of any target when it is null.
    int KillWhere(const Object* target, bool complete);
    Tween RotateAs(detail::TweenKind eulerKind, detail::TweenKind quaternionKind, Transform& target,
                   const glm::vec3& eulerDegrees, float duration, RotateMode mode);
    detail::TweenId IdOf(std::uint32_t slot) const;
    // The slot a handle names, or nullptr when it has ended.
    Hot* Resolve(const detail::TweenId& id, std::uint32_t& slot);
    bool Alive(std::uint32_t slot, std::uint32_t generation) const;

    // Everything a step can do, for the tweens Step's fast path leaves.
    void StepOne(std::uint32_t slot, double step);
    void StepSequence(std::uint32_t slot, double step);
    // Counts the delay down; true once it is over (with the time left of `step`).
    bool PassDelay(std::uint32_t slot, double& step);
    void Capture(std::uint32_t slot);
    // Ends the loop reached at `position` (>= its duration): finishes the tween
    // or wraps into the next loop, carrying the time over.
    void WrapOrFinish(std::uint32_t slot, double position);
    void Advance(std::uint32_t slot, Hot& h, double step);
    void Apply(std::uint32_t slot, float eased);
    float EaseAt(const Hot& h, std::uint32_t slot, float t) const;
    void ApplyRotation(Hot& h, std::uint32_t slot, float eased, bool world);
    void ApplyShake(Hot& h, std::uint32_t slot, float eased);
    float EndEase(std::uint32_t slot) const;
    // Sets the last value, then on-update, on-complete and the end.
    void Finish(std::uint32_t slot);

    // The sequence a handle names, if it may still take children and callbacks.
    Hot* EditableSequence(const detail::TweenId& id, std::uint32_t& slot);
    bool PlaceInSequence(std::uint32_t seq, Place place, double at, const Tween& tween);
    void PlaceCallback(std::uint32_t seq, double at, std::function<void()> callback);
    void AddInterval(std::uint32_t seq, double seconds, bool prepend);
    // Plays the sequence's current loop up to `at`; false if it ended meanwhile.
    bool RunSequenceTo(std::uint32_t seq, double at);
    void GotoChild(const detail::SequenceItem& item, double local, bool ends);
    void RewindSequence(std::uint32_t seq);
    void FinishSequence(std::uint32_t seq);

    // Ends a slot (and a sequence's children) and runs on-kill.
    void Retire(std::uint32_t slot);
    void KillSlot(std::uint32_t slot, bool complete);
    void Fire(std::function<void()>& callback);
    void FireValue(std::uint32_t slot, float value);
    void ReleaseTarget(Hot& h);
    void FlushDead();

    Scene& scene;
    std::uint32_t registrySlot = 0;
    std::uint32_t registryGeneration = 0;
    detail::StableArray<Hot> hot;
    detail::StableArray<Cold> cold;
    detail::StableArray<Extras> extras;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> dead;
    std::vector<detail::TweenId> doomed;  // Kill(target) gathers first, so tweens its callbacks make survive
    std::size_t liveCount = 0;
    int callbackDepth = 0;
    int stepping = 0;
};

}  // namespace Engine
