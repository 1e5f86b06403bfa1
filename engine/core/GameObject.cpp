/*
 * Keeps activeInHierarchy and the component hooks in step. RefreshActive combines the object's own
 * flag with its parent's state, activates or deactivates each component, then descends to the
 * children, which read the state just stored here.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"

namespace Engine {

GameObject::GameObject(Scene& owner, std::string objectName) : scene(&owner), name(std::move(objectName)) {}

GameObject::~GameObject() {
    // The transform goes last: other components' destructors may still read it.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject = this;
    components.push_back(std::move(component));
    if (activeInHierarchy && !deferred) ActivateComponent(c);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    if (deferred) return;
    const Transform* parent = transform->Parent();
    const bool parentActive = parent ? parent->GetGameObject().activeInHierarchy : true;
    const bool now = activeSelf && parentActive;
    if (now == activeInHierarchy) return;
    // Stored before the hooks run, so a hook that calls SetActive starts a nested refresh from the
    // new state.
    activeInHierarchy = now;
    // Indexed walks: hooks may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (activeInHierarchy != now) return;  // a hook flipped us back; that call did the rest
        if (now)
            ActivateComponent(*components[i]);
        else
            DeactivateComponent(*components[i], true);
    }
    for (std::size_t i = 0; i < transform->ChildCount(); ++i) transform->GetChild(i).GetGameObject().RefreshActive();
}

void GameObject::ActivateComponent(Component& c) {
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
        // Awake may have deactivated the object; OnEnable then waits for the next activation.
        if (!activeInHierarchy) return;
    }
    if (c.enabled && !c.live) {
        // Set before OnEnable, so that a hook disabling its own component finds it live and gets
        // the matching OnDisable.
        c.live = true;
        scene->Register(c);
        scene->QueueStart(c);
        c.OnEnable();
    }
}

void GameObject::DeactivateComponent(Component& c, bool stopRoutines) {
    if (c.live) {
        c.live = false;
        scene->Unregister(c);
        c.OnDisable();
    }
    // Outside the live test, because a component disabled earlier may still own routines.
    if (stopRoutines && c.routineCount > 0) scene->Routines().StopAll(c);
}

}  // namespace Engine
