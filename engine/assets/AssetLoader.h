#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Ref.h"

namespace Engine {

class AssetLibrary;
class GameObject;
class Scene;
class Transform;

// Loads templates of the asset library for one scene, asynchronously: every
// request completes in a later frame (by default the next one), in the
// scene's asset phase, on the main thread, and never inside the call.
// Requests complete in the order they were made when their latencies match.
class AssetLoader {
public:
    using InstantiateCallback = std::function<void(GameObject* copy)>;
    using LoadCallback = std::function<void(const GameObject* prototype)>;

    explicit AssetLoader(Scene& owner) : scene(owner) {}
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void SetLibrary(const AssetLibrary* source) { library = source; }
    const AssetLibrary* Library() const { return library; }

    // Delivers a new copy of the template, under parent if it still exists
    // then (else at the root). An unknown reference delivers nullptr and logs one line.
    void Instantiate(const AssetRef& ref, InstantiateCallback done, Transform* parent = nullptr);
    // Delivers the template's prototype: a copy that is never active, made
    // once per template and kept, whose components can be read. nullptr for
    // an unknown reference, with one log line.
    void Load(const AssetRef& ref, LoadCallback done);

    // Frames a request waits before it completes (at least 1). Tests raise it
    // to make completions arrive late on purpose.
    void SetLatencyFrames(int frames) { latencyFrames = frames < 1 ? 1 : frames; }
    // The same for one key only.
    void SetLatencyFrames(const std::string& key, int frames);
    std::size_t PendingCount() const { return pending.size(); }

    // The asset phase of a frame.
    void Step();

private:
    struct Request {
        AssetRef ref;
        long long dueFrame;
        InstantiateCallback instantiate;
        LoadCallback load;
        Ref<Transform> parent;
        bool hadParent = false;
    };

    long long DueFrame(const AssetRef& ref) const;
    const GameObject* Prototype(const AssetRef& ref);
    void Complete(Request& request);

    Scene& scene;
    const AssetLibrary* library = nullptr;
    int latencyFrames = 1;
    std::map<std::string, int> keyLatency;
    std::vector<Request> pending;
    std::vector<Request> due;
    Ref<GameObject> prototypeRoot;
    std::map<std::string, Ref<GameObject>> prototypes;
};

}  // namespace Engine
