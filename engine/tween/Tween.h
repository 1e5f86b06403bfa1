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

bool IsActive(const TweenId& id);
bool IsPlaying(const TweenId& id);
float Duration(const TweenId& id, bool includeLoops);
float Elapsed(const TweenId& id, bool includeLoops);
int CompletedLoops(const TweenId& id);
void SetLoops(const TweenId& id, int loops, LoopType type);
void SetDelay(const TweenId& id, float seconds);
void SetRealtime(const TweenId& id, bool realtime);
void SetEase(const TweenId& id, Ease ease, float flashCount);
void SetOnComplete(const TweenId& id, std::function<void()> callback);
void SetOnKill(const TweenId& id, std::function<void()> callback);
void SetOnUpdate(const TweenId& id, std::function<void()> callback);
void SetPaused(const TweenId& id, bool paused);
void Kill(const TweenId& id, bool complete);

// What Tween and Sequence share. Every call on a handle whose tween has ended
// (or whose scene is gone) does nothing and reads as inactive.
template <class Self>
class TweenControls {
public:
    // Not yet ended: waiting for its first frame, in its delay, playing, or paused.
    bool IsActive() const { return detail::IsActive(id); }
    bool IsPlaying() const { return detail::IsPlaying(id); }
    // One loop, or all loops (infinite when looping for ever). Delay excluded.
    float Duration(bool includeLoops = false) const { return detail::Duration(id, includeLoops); }
    // Time played in the current loop, or since the start (delay excluded).
    float Elapsed(bool includeLoops = false) const { return detail::Elapsed(id, includeLoops); }
    int CompletedLoops() const { return detail::CompletedLoops(id); }

    // loops: how many times to play (1 by default); -1 loops for ever.
    Self SetLoops(int loops, LoopType type = LoopType::RESTART) const { return Do(detail::SetLoops, loops, type); }
    // Only before the first step; start values are captured when the delay is over.
    Self SetDelay(float seconds) const { return Do(detail::SetDelay, seconds); }
    // Real (unscaled) time instead of game time.
    Self SetRealtime(bool realtime = true) const { return Do(detail::SetRealtime, realtime); }
    // After the final value was applied, once per completion.
    Self OnComplete(std::function<void()> callback) const { return Do(detail::SetOnComplete, std::move(callback)); }
    // When it ends for any reason: completion, kill, or its target's destruction.
    Self OnKill(std::function<void()> callback) const { return Do(detail::SetOnKill, std::move(callback)); }
    // After each step that applied a value.
    Self OnUpdate(std::function<void()> callback) const { return Do(detail::SetOnUpdate, std::move(callback)); }
    Self Pause() const { return Do(detail::SetPaused, true); }
    Self Play() const { return Do(detail::SetPaused, false); }

    // Ends it; complete = true applies the end values and runs on-complete first.
    void Kill(bool complete = false) const { detail::Kill(id, complete); }
    void Complete() const { detail::Kill(id, true); }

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
        return Do(detail::SetEase, ease, flashCount);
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
