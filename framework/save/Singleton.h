#pragma once

#include <string>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace Tamber::Save {

namespace detail {
// Find-or-create in the active scene. The component is added before the
// caller stores it, so a T whose Awake registers itself (SetDontDestroy) is
// found there by the nested lookup, and the outer store repeats the same value.
template <class T>
void FindOrCreate(Engine::Ref<T>& instance, const char* namePrefix) {
    if (instance) return;
    Engine::Scene* scene = Engine::Scene::Active();
    FW_ABORT_IF(!scene, "Singleton: no active scene to hold " + Engine::DottedTypeName<T>() +
                            "; make a Scene (or call MakeActive on one) before asking for Instance()");
    instance = scene->FindFirstObjectOfType<T>();
    if (instance) return;
    Engine::GameObject& object = scene->CreateObject();
    T& component = object.AddComponent<T>();
    instance = &component;
    object.SetName(namePrefix + Engine::DottedTypeName<T>());
}
}  // namespace detail

// Base of the scene's managers: Instance() is always one live T, the one
// placed in the scene if there is one, else a new object made on first use.
// The reference reads as empty once its object is destroyed, so a fresh
// scene gets fresh managers.
template <class T>
class Singleton : public Engine::Component {
public:
    // The registered instance, found or created first if there is none.
    static T& Instance() {
        if (!HasInstance()) InitInstance();
        return *instance.Get();
    }
    // Whether an instance is registered; never finds or creates one.
    static bool HasInstance() { return static_cast<bool>(instance); }
    // Finds or creates the instance; does nothing when one is registered.
    static void InitInstance() { detail::FindOrCreate(instance, "(singleton) "); }

    // Keeps this object across scene loads, or, if another instance is
    // registered, destroys this whole object and returns false.
    bool SetDontDestroy() {
        if (HasInstance() && instance.Get() != static_cast<T*>(this)) {
            GetScene().Destroy(GetGameObject());
            return false;
        }
        InitInstance();
        GetGameObject().SetKeepAlive(true);
        return true;
    }

private:
    inline static Engine::Ref<T> instance;
};

// Like Singleton, but without a presence test or a duplicate rule: reading
// Instance() is the only access, and it creates the instance when needed.
template <class T>
class ProtectedSingleton : public Engine::Component {
public:
    static T& Instance() {
        if (!instance) detail::FindOrCreate(instance, "(protectedSingleton) ");
        return *instance.Get();
    }

private:
    inline static Engine::Ref<T> instance;
};

}  // namespace Tamber::Save
