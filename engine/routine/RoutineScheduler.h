#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace Engine {

class Scene;
class Component;

// Runs the routines of one scene in its routine phase. This header owns the
// routine contract:
// - a routine's body runs at once, inside Start, up to its first wait;
// - afterwards it resumes at most once per frame, in start order, and never
//   in the frame in which it began waiting;
// - it ends when its body returns, when Stop names it, or when its owner's
//   object is deactivated or destroyed (the owner's component disabled does
//   not stop it);
// - started on a component whose object is inactive, it is refused: the body
//   never runs, the handle is empty and a warning line says why.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& owner);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine owned by `owner`. Refused (empty handle, one warning
    // line) when the owner's object is inactive, since it would be stopped at once.
    RoutineHandle Start(Component& owner, Routine&& routine);
    // Stops one routine; unknown or finished handles are ignored.
    void Stop(const RoutineHandle& handle);
    // Stops every routine of the component.
    void StopAll(Component& owner);
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t Count() const;

    // The routine phase of a frame.
    void Step();

    double Now(Routine::WaitKind kind) const;

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        long long suspendedFrame;
        bool running = false;
        bool stopped = false;
    };

    void Resume(std::size_t index);
    void Finish(Entry& entry);
    void Compact();

    Scene& scene;
    std::vector<Entry> entries;
    std::uint64_t lastId = 0;
    std::size_t deadCount = 0;
    int stepping = 0;
};

}  // namespace Engine
