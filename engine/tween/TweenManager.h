#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlots.h"

namespace Engine {

class Scene;

// Every tween and sequence of one scene, in pooled flat storage. The scene
// steps it once per frame after routines; a tween takes its first step in the
// frame after the one it was made in, and captures its start values then
// (after any delay). Within a frame, tweens step in the order of their pool
// slots (ended tweens' slots are reused). Tweens are made through
// Engine::Tweens (Tweens.h), which finds the manager through the target's scene.
class TweenManager {
public:
    explicit TweenManager(Scene& owner);
    // Frees everything without running any callback.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // A sequence, free-standing or, with an owner, ending when the owner is
    // destroyed (and counted as one of its tweens).
    Sequence NewSequence(Object* owner = nullptr);

    // How the makers (Tweens.h) start a tween: a pending tween of `kind` on
    // `target` (a number's owner), to take its first step next frame. They
    // fill in its storage before handing the handle out.
    struct Made {
        Tween tween;
        detail::TweenHot& hot;
        detail::TweenCold& cold;
        detail::TweenExtras& extras;
    };
    Made Make(detail::TweenKind kind, Object* target, float duration);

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
    friend struct detail::TweenHandles;
    friend class Sequence;

    using Hot = detail::TweenHot;
    using Cold = detail::TweenCold;
    using Extras = detail::TweenExtras;

    enum class Place : std::uint8_t { APPEND, JOIN, INSERT };

    // The manager a handle was made by, or nullptr once it is gone.
    static TweenManager* Find(const detail::TweenId& id);
    // The live slot a handle names; all null once it has ended or its scene is gone.
    struct Named {
        TweenManager* manager = nullptr;
        std::uint32_t slot = 0;
        Hot* hot = nullptr;
    };
    static Named Open(const detail::TweenId& id);
    // The manager and slot of a sequence that may still take children and
    // callbacks; a null manager (with a warning once started) otherwise.
    static std::pair<TweenManager*, std::uint32_t> EditableSequence(const detail::TweenId& id);

    std::uint32_t Allocate(detail::TweenKind kind, Object* target, float duration);
    // Every free-standing tween of the target, or of any target when it is null.
    int KillWhere(const Object* target, bool complete);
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
