#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Transform;
class Scene;

// A named node of the scene: an active flag, a Transform (always the first
// component) and the components added to it. Created and destroyed through
// its Scene.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Activates or deactivates this object and, through it, its subtree.
    void SetActive(bool value);

    Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }

    // Destroy was asked and the end of the frame has not yet come.
    bool IsDestroying() const { return destroyQueued; }
    // Kept across Scene::UnloadAll (a scene load).
    bool KeepAlive() const { return keepAlive; }
    void SetKeepAlive(bool value) { keepAlive = value; }

    // Adds a component. If the object is active, Awake and OnEnable run
    // before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        // A hook is only visited each frame when the type overrides it.
        owned->wantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        owned->wantsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(owned));
        return component;
    }

    // The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* typed = As<T>(c.get())) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* typed = As<T>(c.get())) found.push_back(typed);
        return found;
    }
    // Depth first over this object and its children; inactive objects are
    // skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&](const GameObject& go) {
            for (auto* c : go.GetComponents<T>()) found.push_back(c);
            return true;
        });
        return found;
    }

    std::size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(std::size_t index) const { return *components[index]; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    // dynamic_cast, but a type comparison for a final T: layout passes look
    // for a few types on every object of the UI, and the cast's walk up the
    // class tree was a large part of a frame.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    GameObject(Scene& owner, std::string objectName);
    void Attach(std::unique_ptr<Component> component);
    // Brings activeInHierarchy up to date for this subtree, running hooks.
    void RefreshActive();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c, bool stopRoutines);
    // Visits the subtree depth first while visit returns true.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const;

    Scene* scene;
    std::string name;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyQueued = false;
    bool keepAlive = false;
    bool deferred = false;  // built inside a lifecycle batch; hooks wait for its end
    std::size_t sceneIndex = 0;
};

}  // namespace Engine

#include "engine/core/Transform.h"

namespace Engine {

template <class F>
bool GameObject::VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy) return true;
    if (!visit(*this)) return false;
    for (std::size_t i = 0; i < transform->ChildCount(); ++i)
        if (!transform->GetChild(i).GetGameObject().VisitSubtree(includeInactive, visit)) return false;
    return true;
}

}  // namespace Engine
