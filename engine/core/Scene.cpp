/*
 * Keeps the objects of one world and runs their hooks in a fixed order. Creation, destruction
 * requests and component registration record work in lists, and Tick goes through those lists
 * phase by phase. Hooks may call back into the scene while a list is being walked, so the start
 * and update walks go by index, removed tick entries leave null holes, and destruction swaps its
 * queues before processing them. Game objects are owned by the objects list, where each one's
 * position must match its sceneIndex.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {
Scene* activeScene = nullptr;
}

Scene::Scene(std::uint64_t randomSeed)
    : random(randomSeed),
      tweens(std::make_unique<TweenManager>(*this)),
      routines(std::make_unique<RoutineScheduler>(*this)) {
    if (!activeScene) activeScene = this;
}

Scene::~Scene() {
    tearingDown = true;
    // Hooks run while tearing down may create objects; keep going until none is left.
    int pass = 0;
    // Each pass works on a snapshot of Refs, since destroying a root edits roots and a hook may
    // destroy others. The limit ends the loop when hooks create objects every time.
    for (; pass < kTeardownPasses && !objects.empty(); ++pass) {
        std::vector<Ref<GameObject>> doomed;
        for (auto* root : roots) doomed.emplace_back(root->GetGameObject());
        // Last root first: each one then leaves from the end of the list.
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            if (auto* go = it->Get()) DestroyObjectNow(*go);
    }
    if (!objects.empty())
        Log::Error("Scene teardown: hooks kept creating objects for " + std::to_string(pass) + " passes; " +
                   std::to_string(objects.size()) +
                   " objects are freed without OnDestroy. Create nothing in OnDestroy or OnDisable of a dying scene");
    events.reset();
    assets.reset();
    services.clear();
    routines.reset();
    tweens.reset();
    objects.clear();
    // Cleared last, so the teardown hooks above still find this scene through Active() if it is
    // the active one.
    if (activeScene == this) activeScene = nullptr;
}

Scene* Scene::Active() { return activeScene; }
void Scene::MakeActive() {
    FW_FAIL_IF(tearingDown, "Scene::MakeActive: this scene is being destroyed; make another one active");
    activeScene = this;
}

GameObject& Scene::NewObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& go = *owned;
    go.sceneIndex = objects.size();
    objects.push_back(std::move(owned));
    return go;
}

void Scene::PlaceObject(GameObject& go, Transform* parent) {
    if (parent && parent->gameObject->scene != this) {
        // The object is made all the same (the caller holds it): at the root, where it cannot dangle.
        Log::Error("CreateObject: the parent \"" + parent->gameObject->Name() + "\" of \"" + go.Name() +
                   "\" is of another scene; made at the root. Create it through the parent's scene");
        parent = nullptr;
    }
    go.transform->parent = parent;
    (parent ? parent->children : roots).push_back(go.transform);
    // The object is linked into the tree by now, so hooks run by the refresh see it in place. In a
    // batch, the refresh waits for the outermost LifecycleBatch to end.
    if (batchDepth > 0) {
        go.deferred = true;
        batchObjects.emplace_back(go);
    } else {
        go.RefreshActive();
    }
}

void Scene::Destroy(GameObject& object) {
    FW_FAIL_IF(object.scene != this, "Scene::Destroy: \"" + object.Name() +
                                         "\" belongs to another scene; destroy it through object.GetScene()");
    if (object.destroyQueued) return;
    object.destroyQueued = true;
    destroyObjects.emplace_back(object);
}

void Scene::Destroy(Component& component) {
    FW_FAIL_IF(component.gameObject->scene != this,
               "Scene::Destroy: a component of \"" + component.gameObject->Name() +
                   "\" belongs to another scene; destroy it through component.GetScene()");
    FW_FAIL_IF(&component == component.gameObject->transform, "Scene::Destroy: the Transform of \"" +
                                                                  component.gameObject->Name() +
                                                                  "\" goes with its object; destroy the GameObject");
    if (component.destroyQueued) return;
    component.destroyQueued = true;
    destroyComponents.emplace_back(component);
}

void Scene::UnloadAll() {
    const std::vector<Transform*> rootsNow = roots;
    for (auto* root : rootsNow)
        if (!root->GetGameObject().KeepAlive()) Destroy(root->GetGameObject());
    // Also carries out whatever destruction was queued before this call, even of a KeepAlive
    // object.
    FlushDestroyed();
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (auto* root : roots) {
        root->GetGameObject().VisitSubtree(false, [&](const GameObject& go) {
            if (go.Name() == name) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

EventSystem& Scene::Events() {
    if (!events) events = std::make_unique<EventSystem>(*this);
    return *events;
}

AssetLoader& Scene::Assets() {
    if (!assets) assets = std::make_unique<AssetLoader>(*this);
    return *assets;
}

Platform& Scene::GetPlatform() {
    if (!platform) platform = std::make_unique<Platform>();
    return *platform;
}

PreferenceStore& Scene::Preferences() {
    // A store that was set is not owned and must outlive its use here. Values saved earlier in the
    // fallback are not carried over to it.
    if (preferences) return *preferences;
    if (!fallbackPreferences) fallbackPreferences = std::make_unique<MemoryPreferenceStore>();
    return *fallbackPreferences;
}

void Scene::Tick(float deltaTime, float unscaledDeltaTime) {
    FW_FAIL_IF(ticking, "Scene::Tick: called from inside a frame of the same scene (frame " +
                            std::to_string(time.frameCount) +
                            "); the frame goes on, leave stepping to the caller of the outer Tick");
    FW_FAIL_IF(tearingDown, "Scene::Tick: this scene is being destroyed; a hook run by its teardown cannot step it");
    ticking = true;
    // Clears ticking on every way out, exceptions included; otherwise one throwing hook would get
    // all later Ticks refused.
    struct EndFrame {
        bool& flag;
        ~EndFrame() { flag = false; }
    } endFrame{ticking};
    ++time.frameCount;
    time.deltaTime = deltaTime;
    time.unscaledDeltaTime = unscaledDeltaTime;
    time.time += deltaTime;
    time.unscaledTime += unscaledDeltaTime;

    if (events) events->Process();
    RunStarts();
    RunUpdates(updateList, false);
    if (assets) assets->Step();
    routines->Step();
    tweens->Step(deltaTime, unscaledDeltaTime);
    RunUpdates(lateUpdateList, true);
    FlushDestroyed();
    CompactTickLists();
}

bool Scene::FrameReadyToShow() {
    if (!shownFrame)
        shownFrame = !assets || assets->PendingCount() == 0 || time.frameCount >= kStartHoldFrames;
    return shownFrame;
}

void Scene::Register(Component& c) {
    if (c.wantsUpdate && c.updateSlot < 0) {
        c.updateSlot = static_cast<std::int32_t>(updateList.size());
        updateList.push_back(&c);
    }
    if (c.wantsLateUpdate && c.lateUpdateSlot < 0) {
        c.lateUpdateSlot = static_cast<std::int32_t>(lateUpdateList.size());
        lateUpdateList.push_back(&c);
    }
}

void Scene::Unregister(Component& c) {
    // Leave a hole: the lists may be mid-walk. Holes are squeezed out at the end of the frame.
    if (c.updateSlot >= 0) {
        updateList[static_cast<std::size_t>(c.updateSlot)] = nullptr;
        c.updateSlot = -1;
        ++tickHoles;
    }
    if (c.lateUpdateSlot >= 0) {
        lateUpdateList[static_cast<std::size_t>(c.lateUpdateSlot)] = nullptr;
        c.lateUpdateSlot = -1;
        ++tickHoles;
    }
}

void Scene::QueueStart(Component& c) {
    if (c.startQueued || c.started) return;
    c.startQueued = true;
    startQueue.emplace_back(c);
}

void Scene::RunStarts() {
    // Indexed walk: a Start may add components whose Start belongs to this frame too.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c) continue;
        // Cleared before the live test, so that a component skipped here because it is not live
        // can be queued again later.
        c->startQueued = false;
        if (c->started || !c->live) continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();
}

void Scene::RunUpdates(std::vector<Component*>& list, bool late) {
    // The count is fixed up front, so components added by these hooks wait for a later walk. One
    // created during Update can already be in the LateUpdate list, but its started flag is still
    // false, so it is skipped until RunStarts has reached it.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

void Scene::CompactTickLists() {
    if (tickHoles == 0) return;
    // Keeps the order and rewrites each slot to the new position: A, null, C becomes A, C with
    // slots 0 and 1. Must not run during a walk, whose index would then point at another
    // component.
    auto squeeze = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
        std::size_t out = 0;
        for (auto* c : list) {
            if (!c) continue;
            c->*slot = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    squeeze(updateList, &Component::updateSlot);
    squeeze(lateUpdateList, &Component::lateUpdateSlot);
    tickHoles = 0;
}

void Scene::FlushDestroyed() {
    // OnDestroy may ask for more destruction; those go in the same flush.
    while (!destroyComponents.empty() || !destroyObjects.empty()) {
        // Hooks push new requests into the emptied queue, not the one being walked, and the outer
        // loop picks them up. Swapping also lets both buffers be reused.
        std::swap(destroyComponents, destroyComponentsSpare);
        for (auto& ref : destroyComponentsSpare)
            if (auto* c = ref.Get()) DestroyComponentNow(*c);
        destroyComponentsSpare.clear();
        std::swap(destroyObjects, destroyObjectsSpare);
        for (auto& ref : destroyObjectsSpare)
            if (auto* go = ref.Get()) DestroyObjectNow(*go);
        destroyObjectsSpare.clear();
    }
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject;
    go.DeactivateComponent(c, true);
    // The hook runs while the component is still owned. Its position is looked up only afterwards,
    // because hooks may change the list.
    if (c.awoken) c.OnDestroy();
    auto it = std::find_if(go.components.begin(), go.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components.end()) go.components.erase(it);
}

// Works in stages over the whole subtree: deactivate all, call OnDestroy on all, then unlink and
// free. Nothing in the subtree is freed here until the last of these hooks has run, so they can
// still reach one another's objects.
void Scene::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    root.VisitSubtree(true, [&](const GameObject& go) {
        subtree.push_back(const_cast<GameObject*>(&go));
        return true;
    });
    for (auto* go : subtree) {
        // Marks descendants too, so a hook that calls Destroy on one of them queues nothing.
        go->destroyQueued = true;
        const bool wasActive = go->activeInHierarchy;
        go->activeInHierarchy = false;
        if (wasActive)
            for (std::size_t i = 0; i < go->components.size(); ++i) go->DeactivateComponent(*go->components[i], true);
    }
    for (auto* go : subtree)
        for (std::size_t i = 0; i < go->components.size(); ++i)
            if (go->components[i]->awoken) go->components[i]->OnDestroy();

    auto& siblings = root.transform->Siblings();
    // Searched from the back, which finds a last sibling at once. For root B in A, B, C the
    // reverse iterator's base() is at C, hence the minus 1. The root must be in the list.
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), root.transform).base() - 1);
    root.transform->parent = nullptr;
    // Children first, so that no object outlives the parent its transform points at.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        const std::size_t index = go->sceneIndex;
        // The last object fills the gap: freeing index 1 of 5 moves entry 4 to 1, updates its
        // sceneIndex and leaves 4 entries. The owner is reset only after that, so the list is
        // consistent when destructors run.
        std::unique_ptr<GameObject> owned = std::move(objects[index]);
        // If the freed object is already last, back() is the pointer just emptied, and writing its
        // sceneIndex would go through null.
        if (index + 1 != objects.size()) {
            objects[index] = std::move(objects.back());
            objects[index]->sceneIndex = index;
        }
        objects.pop_back();
        owned.reset();
    }
}

Scene::LifecycleBatch::LifecycleBatch(Scene& owner) : scene(owner) { ++scene.batchDepth; }

Scene::LifecycleBatch::~LifecycleBatch() {
    if (--scene.batchDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    // Emptied before any hook runs, so a batch opened inside a hook starts with its own list. The
    // Refs cover objects that are destroyed meanwhile.
    built.swap(scene.batchObjects);
    // Every flag is cleared before the first refresh, since that refresh walks into children that
    // may be in the batch too.
    for (auto& ref : built)
        if (auto* go = ref.Get()) go->deferred = false;
    // Parents before children: refreshing a batch root walks its whole subtree.
    for (auto& ref : built) {
        GameObject* go = ref.Get();
        if (!go) continue;
        Transform* parent = go->transform->Parent();
        // Checking the direct parent is enough. With R, its child A and grandchild B all in the
        // batch, A and B are skipped and the refresh of R covers them; an object under a parent
        // from before the batch is refreshed itself.
        const bool parentInBatch = parent && std::any_of(built.begin(), built.end(), [&](const Ref<GameObject>& r) {
                                       return r.Get() == &parent->GetGameObject();
                                   });
        if (!parentInBatch) go->RefreshActive();
    }
}

}  // namespace Engine
