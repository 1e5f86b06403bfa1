/*
 * Keeps a scene's coroutines in a list ordered by start and resumes those whose wait is over.
 * Start takes over the coroutine frame and runs it to its first wait through Resume; Step does the
 * same on later frames. Stop and StopAll end a suspended routine through Finish but only mark a
 * running one, which Resume finishes once it suspends. Ended entries stay in the list with a null
 * handle until Compact removes them, and that waits until `stepping` is back at zero so that
 * indices in use stay valid.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {
// Float deltas summed in double land a hair short of round totals.
constexpr double kWakeSlack = 1e-5;
}  // namespace

double detail::RoutineNow(const RoutineScheduler& scheduler, Routine::WaitKind kind) { return scheduler.Now(kind); }

RoutineScheduler::RoutineScheduler(Scene& owner) : scene(owner) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries)
        if (entry.handle) entry.handle.destroy();
}

double RoutineScheduler::Now(Routine::WaitKind kind) const {
    return kind == Routine::WaitKind::REAL_TIME ? scene.GetTime().unscaledTime : scene.GetTime().time;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine&& routine) {
    // Release hands the coroutine frame over, so from here on each way out must store it in an
    // entry or destroy it.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: object \"" + owner.GetGameObject().Name() + "\" is inactive");
        handle.destroy();
        return {};
    }
    handle.promise().scheduler = this;
    const std::uint64_t id = ++lastId;
    entries.push_back(Entry{handle, &owner, id, scene.GetTime().frameCount});
    ++owner.routineCount;
    Resume(entries.size() - 1);
    // The body may already have finished inside Resume; the id then matches no live entry and
    // IsRunning gives false.
    return RoutineHandle(id);
}

void RoutineScheduler::Resume(std::size_t index) {
    ++stepping;  // no compaction while the body runs, so `index` stays this entry's
    entries[index].running = true;
    entries[index].handle.resume();
    // The body may have started routines, so the vector may have moved.
    Entry& entry = entries[index];
    entry.running = false;
    entry.suspendedFrame = scene.GetTime().frameCount;
    if (entry.stopped || entry.handle.done()) Finish(entry);
    --stepping;
    Compact();
}

void RoutineScheduler::Finish(Entry& entry) {
    if (!entry.handle) return;
    entry.handle.destroy();
    entry.handle = nullptr;
    entry.stopped = true;
    --entry.owner->routineCount;
    ++deadCount;
    Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    for (auto& entry : entries) {
        if (entry.id != handle.Id() || !entry.handle) continue;
        // A routine that stops itself is destroyed once it has suspended.
        if (entry.running)
            entry.stopped = true;
        else
            Finish(entry);
        return;
    }
}

void RoutineScheduler::StopAll(Component& owner) {
    ++stepping;  // hold compaction: Finish must not move entries under this loop
    for (auto& entry : entries) {
        if (entry.owner != &owner || !entry.handle) continue;
        if (entry.running)
            entry.stopped = true;
        else
            Finish(entry);
    }
    --stepping;
    Compact();
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.id == handle.Id() && e.handle && !e.stopped; });
}

// Ended entries awaiting Compact are left out; a routine that stopped itself still counts until it
// suspends, though IsRunning is already false for it.
std::size_t RoutineScheduler::Count() const { return entries.size() - deadCount; }

void RoutineScheduler::Step() {
    const long long frame = scene.GetTime().frameCount;
    ++stepping;
    // Routines started by a body during this walk land past `count`; Start has already run them to
    // their first wait.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        if (!entry.handle || entry.stopped || entry.suspendedFrame >= frame) continue;
        const auto& promise = entry.handle.promise();
        // With wakeAt at 1.0 and the clock at 0.999995, the sum is 1.000005, so the routine wakes
        // now instead of a frame late.
        if (promise.waitKind != Routine::WaitKind::NEXT_FRAME && Now(promise.waitKind) + kWakeSlack < promise.wakeAt)
            continue;
        Resume(i);
    }
    --stepping;
    Compact();
}

void RoutineScheduler::Compact() {
    if (stepping > 0 || deadCount == 0) return;
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
    deadCount = 0;
}

}  // namespace Engine
