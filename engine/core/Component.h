#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;
class Routine;
class RoutineHandle;

// A piece of behaviour on a GameObject. Override any lifecycle hook:
// - Awake: once, when the object is first active in the hierarchy (for a
//   spawned tree, after the whole tree exists);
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

    // Starts a routine owned by this component: it takes its first step in the
    // next frame and ends when it finishes, when StopRoutine names it, or when
    // the object is deactivated or destroyed.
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
