#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;
class Routine;
class RoutineHandle;

// A piece of behaviour on a GameObject. This header owns the lifecycle
// contract; override any hook:
// - Awake: once, the first time the component's object is active in the
//   hierarchy: inside AddComponent when the object already is, else when it
//   becomes so (for a spawned tree, after the whole tree exists). A component
//   of an object that is never activated never wakes, and gets no OnDestroy;
// - OnEnable / OnDisable: each time the component becomes active and enabled,
//   or stops being so;
// - Start: once, before the first Update, in the first frame the component is
//   active and enabled;
// - Update / LateUpdate: every frame while active and enabled, after Start;
//   only components that override them are visited;
// - OnDestroy: when the object or component is destroyed, if Awake ran.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    // The component's own switch; it is live only when enabled and its object is active.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; when its body runs and when it
    // ends are stated in RoutineScheduler.h, which owns that contract.
    RoutineHandle StartRoutine(Routine&& routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool live = false;  // OnEnable ran and OnDisable has not yet
    bool started = false;
    bool startQueued = false;
    bool destroyQueued = false;
    bool wantsUpdate = false;
    bool wantsLateUpdate = false;
    std::int32_t updateSlot = -1;
    std::int32_t lateUpdateSlot = -1;
    std::uint32_t routineCount = 0;
};

}  // namespace Engine
