/*
 * Forwards a component's calls to its GameObject and, through that, to the Scene and its routine
 * scheduler. Attach sets gameObject only after construction, so a constructor is too early to
 * reach either.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

Transform& Component::GetTransform() const { return gameObject->GetTransform(); }
Scene& Component::GetScene() const { return gameObject->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled && gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Only the flag changes here; ActivateComponent reads it when the object becomes active.
    if (!gameObject->ActiveInHierarchy() || gameObject->deferred) return;
    // Passing false leaves routines running: disabling a component, unlike deactivating its
    // object, does not stop them.
    if (value)
        gameObject->ActivateComponent(*this);
    else
        gameObject->DeactivateComponent(*this, false);
}

}  // namespace Engine

#include "engine/routine/RoutineScheduler.h"

namespace Engine {

RoutineHandle Component::StartRoutine(Routine&& routine) {
    return GetScene().Routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() {
    if (routineCount > 0) GetScene().Routines().StopAll(*this);
}

}  // namespace Engine
