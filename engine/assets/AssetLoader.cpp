/*
 * Queues asset requests and completes them in a later frame. Instantiate and Load only append a
 * request stamped with its due frame; Step takes out those that are due and hands each to
 * Complete, which calls back with a spawned copy, a shared prototype or nullptr.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

void AssetLoader::SetLatencyFrames(const std::string& key, int frames) { keyLatency[key] = frames < 1 ? 1 : frames; }

// Fixed when the request is made, so changing a latency later does not move requests already
// queued. A key's own latency replaces the general one: at frame 10 with latency 3, the request is
// due at 13.
long long AssetLoader::DueFrame(const AssetRef& ref) const {
    auto it = keyLatency.find(ref.Key());
    return scene.GetTime().frameCount + (it == keyLatency.end() ? latencyFrames : it->second);
}

void AssetLoader::Instantiate(const AssetRef& ref, InstantiateCallback done, Transform* parent) {
    Request request{ref, DueFrame(ref), std::move(done), nullptr, Ref<Transform>(parent), parent != nullptr};
    pending.push_back(std::move(request));
}

void AssetLoader::Load(const AssetRef& ref, LoadCallback done) {
    Request request{ref, DueFrame(ref), nullptr, std::move(done), {}, false};
    pending.push_back(std::move(request));
}

void AssetLoader::Step() {
    if (pending.empty()) return;
    const long long frame = scene.GetTime().frameCount;
    // Take the due requests out first: callbacks may make new requests, which wait for a later frame.
    due.clear();
    // Requests still waiting move to the front and due ones to the back, both in their old order.
    // At frame 10, due frames 10, 12, 9 leave 12 pending and complete 10, then 9.
    auto split =
        std::stable_partition(pending.begin(), pending.end(), [frame](const Request& r) { return r.dueFrame > frame; });
    std::move(split, pending.end(), std::back_inserter(due));
    pending.erase(split, pending.end());
    // The loop runs over a local batch, so a callback that adds to `pending` cannot invalidate it.
    std::vector<Request> batch = std::move(due);
    due.clear();
    for (auto& request : batch) Complete(request);
}

const GameObject* AssetLoader::Prototype(const AssetRef& ref) {
    auto it = prototypes.find(ref.Key());
    // The Ref is tested too, so a prototype that has since been destroyed is made again.
    if (it != prototypes.end() && it->second) return it->second.Get();
    const ObjectTemplate* found = library ? library->Find(ref.Key()) : nullptr;
    if (!found) return nullptr;
    if (!prototypeRoot) {
        GameObject& holder = scene.CreateObject("(prototypes)");
        // Copies are parented under this inactive holder, which keeps them from becoming active.
        holder.SetActive(false);
        holder.SetKeepAlive(true);
        prototypeRoot = &holder;
    }
    GameObject& copy = found->SpawnInactive(scene, &prototypeRoot->GetTransform());
    prototypes[ref.Key()] = &copy;
    return &copy;
}

void AssetLoader::Complete(Request& request) {
    const ObjectTemplate* found = library ? library->Find(request.ref.Key()) : nullptr;
    if (!found) Log::Debug("No asset named \"" + request.ref.Key() + "\"");
    if (request.load) {
        request.load(found ? Prototype(request.ref) : nullptr);
        return;
    }
    // With an empty callback no copy is spawned, as nobody would receive it.
    if (!request.instantiate) return;
    if (!found) {
        request.instantiate(nullptr);
        return;
    }
    Transform* parent = request.parent.Get();
    request.instantiate(&found->Spawn(scene, parent));
}

}  // namespace Engine
