#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/core/TypeName.h"

namespace Tamber::Save {

namespace detail {
// The singletons registered in one scene, one per type: a second scene in the
// same process (tests and tools make them) never sees the first one's.
class SingletonSlots : public Engine::SceneService {
public:
    explicit SingletonSlots(Engine::Scene&) {}

    Engine::Component* Get(const void* key) const {
        for (const auto& [slotKey, instance] : slots)
            if (slotKey == key) return instance.Get();
        return nullptr;
    }
    void Set(const void* key, Engine::Component& instance) {
        for (auto& [slotKey, registered] : slots)
            if (slotKey == key) {
                registered = &instance;
                return;
            }
        slots.emplace_back(key, &instance);
    }

private:
    std::vector<std::pair<const void*, Engine::Ref<Engine::Component>>> slots;
};

template <class T>
inline constexpr char slotKey = 0;  // one address per singleton type

template <class T>
T* Registered(Engine::Scene& scene) {
    return static_cast<T*>(scene.Service<SingletonSlots>().Get(&slotKey<T>));
}

// The scene singletons are asked for through: the active one. Aborts, saying
// why, when there is none.
inline Engine::Scene& SingletonScene(std::string_view typeName) {
    Engine::Scene* scene = Engine::Scene::Active();
    FW_ABORT_IF(!scene, "Singleton: no active scene to hold " + std::string(typeName) +
                            "; make a Scene (or call MakeActive on one) before asking for Instance()");
    return *scene;
}

// Find-or-create in the given scene. The component is added before it is
// registered, so a T whose Awake registers itself (SetDontDestroy) is found
// there by the nested lookup, and the outer registration repeats the same value.
template <class T>
T& FindOrCreate(Engine::Scene& scene, const char* namePrefix) {
    if (T* registered = Registered<T>(scene)) return *registered;
    T* found = scene.FindFirstObjectOfType<T>();
    if (!found) {
        Engine::GameObject& object = scene.CreateObject();
        found = &object.AddComponent<T>();
        object.SetName(namePrefix + Engine::DottedTypeName<T>());
    }
    scene.Service<SingletonSlots>().Set(&slotKey<T>, *found);
    return *found;
}
}  // namespace detail

// Base of the scene's managers: Instance() is always one live T of the active
// scene, the one placed in it if there is one, else a new object made on first
// use. Each scene registers its own; once the object is destroyed the scene
// has none, so a fresh scene gets fresh managers. Asked for with no active
// scene, Instance() aborts after an error line that says so.
template <class T>
class Singleton : public Engine::Component {
public:
    // The registered instance, found or created first if there is none.
    static T& Instance() {
        Engine::Scene& scene = detail::SingletonScene(Engine::TypeName<T>());
        if (T* registered = detail::Registered<T>(scene)) return *registered;
        return detail::FindOrCreate<T>(scene, "(singleton) ");
    }
    // Whether the active scene has an instance registered; never finds or creates one.
    static bool HasInstance() {
        Engine::Scene* scene = Engine::Scene::Active();
        return scene && detail::Registered<T>(*scene);
    }
    // Finds or creates the instance; does nothing when one is registered.
    static void InitInstance() { Instance(); }

    // Keeps this object across scene loads, or, if another instance is
    // registered in its scene, destroys this whole object and returns false.
    bool SetDontDestroy() {
        T* registered = detail::Registered<T>(GetScene());
        if (registered && registered != static_cast<T*>(this)) {
            GetScene().Destroy(GetGameObject());
            return false;
        }
        detail::FindOrCreate<T>(GetScene(), "(singleton) ");
        GetGameObject().SetKeepAlive(true);
        return true;
    }
};

// Like Singleton, but without a presence test or a duplicate rule: reading
// Instance() is the only access, and it creates the instance when needed.
template <class T>
class ProtectedSingleton : public Engine::Component {
public:
    static T& Instance() {
        return detail::FindOrCreate<T>(detail::SingletonScene(Engine::TypeName<T>()), "(protectedSingleton) ");
    }
};

}  // namespace Tamber::Save
