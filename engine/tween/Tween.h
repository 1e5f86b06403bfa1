#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/tween/Ease.h"

namespace Engine {

class TweenManager;

enum class LoopType : std::uint8_t {
    RESTART,  // every loop starts again from the start values
    YOYO,     // every other loop plays backwards (tweens only; sequences restart)
};

enum class RotateMode : std::uint8_t {
    FAST,             // the shortest way to the target orientation
    FAST_BEYOND_360,  // through the Euler angles themselves: 0 -> 360 is a whole turn
};

namespace detail {

// Names one slot of one manager. Both generations start at 1, so a
// default-made id names nothing.
struct TweenId {
    std::uint32_t manager = 0;
    std::uint32_t managerGeneration = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    friend bool operator==(const TweenId&, const TweenId&) = default;
};

// What a handle asks of its manager. Every call on a handle whose tween has
// ended (or whose scene is gone) does nothing and reads as inactive.
struct TweenHandles {
    static bool IsActive(const TweenId& id);
    static bool IsPlaying(const TweenId& id);
    static float Duration(const TweenId& id, bool includeLoops);
    static float Elapsed(const TweenId& id, bool includeLoops);
    static int CompletedLoops(const TweenId& id);
    static void SetLoops(const TweenId& id, int loops, LoopType type);
    static void SetDelay(const TweenId& id, float seconds);
    static void SetRealtime(const TweenId& id, bool realtime);
    static void SetEase(const TweenId& id, Ease ease, float flashCount);
    static void SetOnComplete(const TweenId& id, std::function<void()> callback);
    static void SetOnKill(const TweenId& id, std::function<void()> callback);
    static void SetOnUpdate(const TweenId& id, std::function<void()> callback);
    static void SetPaused(const TweenId& id, bool paused);
    static void Kill(const TweenId& id, bool complete);
};

// What Tween and Sequence share (see TweenHandles for a handle that has ended).
template <class Self>
class TweenControls {
public:
    // Not yet ended: waiting for its first frame, in its delay, playing, or paused.
    bool IsActive() const { return TweenHandles::IsActive(id); }
    bool IsPlaying() const { return TweenHandles::IsPlaying(id); }
    // One loop, or all loops (infinite when looping for ever). Delay excluded.
    float Duration(bool includeLoops = false) const { return TweenHandles::Duration(id, includeLoops); }
    // Time played in the current loop, or since the start (delay excluded).
    float Elapsed(bool includeLoops = false) const { return TweenHandles::Elapsed(id, includeLoops); }
    int CompletedLoops() const { return TweenHandles::CompletedLoops(id); }

    // loops: how many times to play (1 by default); -1 loops for ever.
    Self SetLoops(int loops, LoopType type = LoopType::RESTART) const {
        return Do(TweenHandles::SetLoops, loops, type);
    }
    // Only before the first step; start values are captured when the delay is over.
    Self SetDelay(float seconds) const { return Do(TweenHandles::SetDelay, seconds); }
    // Real (unscaled) time instead of game time.
    Self SetRealtime(bool realtime = true) const { return Do(TweenHandles::SetRealtime, realtime); }
    // After the final value was applied, once per completion.
    Self OnComplete(std::function<void()> callback) const {
        return Do(TweenHandles::SetOnComplete, std::move(callback));
    }
    // When it ends for any reason: completion, kill, or its target's destruction.
    Self OnKill(std::function<void()> callback) const { return Do(TweenHandles::SetOnKill, std::move(callback)); }
    // After each step that applied a value.
    Self OnUpdate(std::function<void()> callback) const { return Do(TweenHandles::SetOnUpdate, std::move(callback)); }
    Self Pause() const { return Do(TweenHandles::SetPaused, true); }
    Self Play() const { return Do(TweenHandles::SetPaused, false); }

    // Ends it; complete = true applies the end values and runs on-complete first.
    void Kill(bool complete = false) const { TweenHandles::Kill(id, complete); }
    void Complete() const { TweenHandles::Kill(id, true); }

    friend bool operator==(const TweenControls& a, const TweenControls& b) { return a.id == b.id; }

protected:
    TweenControls() = default;
    explicit TweenControls(const TweenId& handleId) : id(handleId) {}

    template <class F, class... Args>
    Self Do(F&& f, Args&&... args) const {
        f(id, std::forward<Args>(args)...);
        return static_cast<const Self&>(*this);
    }

    TweenId id;
};

}  // namespace detail

// A handle to one tween. Cheap to copy; never dangles. Tweens ease with
// OUT_QUAD unless told otherwise.
class Tween : public detail::TweenControls<Tween> {
public:
    Tween() = default;

    Tween SetEase(Ease ease, float flashCount = kDefaultFlashCount) const {
        return Do(detail::TweenHandles::SetEase, ease, flashCount);
    }

private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(const detail::TweenId& handleId) : TweenControls(handleId) {}
};

// A handle to a timeline of tweens, intervals and callbacks. A tween placed in
// it belongs to it: it plays on the sequence's clock (its delay and finite
// loops count towards its length; looping for ever counts as once), ignores
// Kill/Complete/Pause/SetLoops/SetDelay of its own, and ends with the sequence.
// Only a tween that has not yet taken a step can be placed, and only before
// the sequence's own first step. Entries at the same time run in the order
// they were added; the sequence's on-complete comes after all of them. Each
// new loop first puts every started child back on its captured start values.
class Sequence : public detail::TweenControls<Sequence> {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence Append(const Tween& tween) const;
    // Together with the last appended or joined tween, from its start time.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(float atSeconds, const Tween& tween) const;
    Sequence AppendInterval(float seconds) const;
    // Pushes everything already placed later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

private:
    friend class TweenManager;
    explicit Sequence(const detail::TweenId& handleId) : TweenControls(handleId) {}
};

}  // namespace Engine
