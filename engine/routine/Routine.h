#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/CoroutineShim.h"

namespace Engine {

class RoutineScheduler;

// A timed routine: a coroutine that returns Routine and waits with
// co_await WaitSeconds(t), WaitSecondsRealtime(t) or NextFrame().
// Hand it to Component::StartRoutine; until then its body does not run.
class Routine {
public:
    enum class WaitKind : std::uint8_t { NEXT_FRAME, GAME_TIME, REAL_TIME };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        WaitKind waitKind = WaitKind::NEXT_FRAME;
        double wakeAt = 0.0;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        // The scheduler destroys finished frames itself.
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // Routines never throw: the game's flow does not use exceptions.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    // Hands the coroutine frame over; the Routine is empty afterwards.
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

namespace detail {
double RoutineNow(const RoutineScheduler& scheduler, Routine::WaitKind kind);

struct TimedWait {
    Routine::WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.waitKind = kind;
        p.wakeAt = kind == Routine::WaitKind::NEXT_FRAME ? 0.0 : RoutineNow(*p.scheduler, kind) + seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the first frame at which `seconds` of game time have passed
// (never in the frame it was asked in); a time scale of 0 holds it.
inline detail::TimedWait WaitSeconds(float seconds) { return {Routine::WaitKind::GAME_TIME, seconds}; }
// The same in real time, unaffected by the time scale.
inline detail::TimedWait WaitSecondsRealtime(float seconds) { return {Routine::WaitKind::REAL_TIME, seconds}; }
// Resumes in the next frame.
inline detail::TimedWait NextFrame() { return {Routine::WaitKind::NEXT_FRAME, 0.0f}; }

// Names a started routine, to stop it or ask whether it still runs. Empty
// when the routine could not be started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}
    std::uint64_t Id() const { return id; }
    explicit operator bool() const { return id != 0; }

private:
    std::uint64_t id = 0;
};

}  // namespace Engine
