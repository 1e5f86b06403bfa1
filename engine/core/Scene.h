#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

class TweenManager;
class RoutineScheduler;
class EventSystem;
class AssetLoader;
class Platform;
class PreferenceStore;
class MemoryPreferenceStore;

// Owns every object of one game world and runs its frames. One Tick is one
// frame, always in this order:
//   1. clocks advance, then queued pointer input is dispatched to the UI;
//   2. pending Starts (including those of components a Start adds);
//   3. Update, of components live and started when the phase began;
//   4. asset loads that are due complete;
//   5. routines, then 6. tweens (both only those created in an earlier frame);
//   7. LateUpdate;
//   8. end of frame: objects and components whose destruction was asked are
//      destroyed (OnDisable, OnDestroy), and Refs to them read as empty.
// Everything runs on the calling thread.
class Scene {
public:
    explicit Scene(std::uint64_t randomSeed = 0x5EED'F1E5ULL);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that scene singletons live in: the first one constructed, or
    // the last one made active. nullptr when there is none. Process-wide on
    // purpose: Singleton<T>::Instance() is static and needs one scene to look
    // in. Each scene keeps its own singletons, so a scene made active never
    // sees another one's. Refused (an error line) while this scene is being
    // destroyed.
    static Scene* Active();
    void MakeActive();

    // A new object, active, at the root or under parent (keeping a local pose
    // of identity). A parent of another scene is refused with an error line and
    // the object made at the root. TransformType picks the kind of transform it carries
    // (UI objects use RectTransform).
    template <class TransformType = Transform>
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TransformType>, "objects carry a Transform");
        GameObject& go = NewObject(std::move(name));
        go.transform = &go.AddComponent<TransformType>();
        PlaceObject(go, parent);
        return go;
    }
    // Destruction takes effect at the end of the current frame; the object (with
    // its subtree) or component can be used until then. Asking twice is harmless.
    // Refused with an error line, and nothing destroyed: an object or component
    // of another scene; a Transform (it goes with its object).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys every root object not marked KeepAlive, at once (a scene load).
    void UnloadAll();

    // The first component of type T on an active object, depth first over the
    // roots in order; nullptr when there is none.
    template <class T>
    T* FindFirstObjectOfType() const {
        for (auto* root : roots)
            if (T* found = root->GetGameObject().GetComponentInChildren<T>(false)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> all;
        for (auto* root : roots)
            for (T* found : root->GetGameObject().GetComponentsInChildren<T>(false)) all.push_back(found);
        return all;
    }
    // The first active object with this name, depth first; nullptr when none.
    GameObject* Find(std::string_view name) const;

    // One frame with the given game and real deltas (seconds). Refused with an
    // error line, the call doing nothing: from inside a frame of this scene (a
    // hook that ticks its own scene), and while the scene is being destroyed.
    void Tick(float deltaTime, float unscaledDeltaTime);
    // One frame of real time unscaledDeltaTime; game time advances by it times the time scale.
    void Tick(float unscaledDeltaTime) { Tick(unscaledDeltaTime * time.timeScale, unscaledDeltaTime); }

    // Whether this frame is whole enough to be shown. False only in the scene's first frames, while
    // what they asked the asset loader for is still on its way (a request lands a frame after it is
    // made), and for at most kStartHoldFrames: the app leaves those frames undrawn, so that the first
    // picture the player sees has nothing left to pop into it. Once true, it stays true.
    bool FrameReadyToShow();
    static constexpr long long kStartHoldFrames = 8;

    const Time& GetTime() const { return time; }
    void SetTimeScale(float scale) { time.timeScale = scale < 0.0f ? 0.0f : scale; }
    Random& GetRandom() { return random; }
    TweenManager& Tweens() { return *tweens; }
    RoutineScheduler& Routines() { return *routines; }
    // Pointer input and UI event dispatch; made on first use.
    EventSystem& Events();
    // The asynchronous template loader; made on first use.
    AssetLoader& Assets();
    // Screen, safe area, system text, application id, links. Set by the app
    // (and by tests); defaults describe a 1080 x 1920 screen without cut-outs.
    Platform& GetPlatform();

    // The scene's own instance of an engine module's state, made on first use.
    template <class T>
    T& Service() {
        static_assert(std::is_base_of_v<SceneService, T>, "services derive from SceneService");
        for (auto& [key, service] : services)
            if (key == &serviceKey<T>) return static_cast<T&>(*service);
        services.emplace_back(&serviceKey<T>, std::make_unique<T>(*this));
        return static_cast<T&>(*services.back().second);
    }
    // The instance if one was made; nullptr otherwise (nothing is made).
    template <class T>
    const T* FindService() const {
        for (const auto& [key, service] : services)
            if (key == &serviceKey<T>) return static_cast<const T*>(service.get());
        return nullptr;
    }

    // The persistent store for saved values. Until one is set, an in-memory
    // store stands in (tests, headless runs).
    PreferenceStore& Preferences();
    void SetPreferences(PreferenceStore* store) { preferences = store; }

    std::size_t ObjectCount() const { return objects.size(); }
    const std::vector<Transform*>& Roots() const { return roots; }

    // While one lives, objects created in this scene wait with Awake and
    // OnEnable until the outermost batch ends, so that a spawned tree is whole
    // before its first hook runs.
    class LifecycleBatch {
    public:
        explicit LifecycleBatch(Scene& scene);
        ~LifecycleBatch();
        LifecycleBatch(const LifecycleBatch&) = delete;
        LifecycleBatch& operator=(const LifecycleBatch&) = delete;

    private:
        Scene& scene;
    };

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    GameObject& NewObject(std::string name);
    void PlaceObject(GameObject& go, Transform* parent);
    void Register(Component& c);
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void FlushDestroyed();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactTickLists();

    Time time;
    Random random;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Ref<Component>> startQueue;
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    std::size_t tickHoles = 0;
    std::vector<Ref<GameObject>> destroyObjects, destroyObjectsSpare;
    std::vector<Ref<Component>> destroyComponents, destroyComponentsSpare;
    int batchDepth = 0;
    std::vector<Ref<GameObject>> batchObjects;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<RoutineScheduler> routines;
    template <class T>
    static constexpr char serviceKey = 0;  // one address per service type
    std::vector<std::pair<const void*, std::unique_ptr<SceneService>>> services;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<AssetLoader> assets;
    std::unique_ptr<Platform> platform;
    PreferenceStore* preferences = nullptr;
    std::unique_ptr<MemoryPreferenceStore> fallbackPreferences;
    bool tearingDown = false;
    bool ticking = false;
    bool shownFrame = false;
    static constexpr int kTeardownPasses = 16;
};

}  // namespace Engine
