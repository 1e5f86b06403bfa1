/*
 * Queues raw pointer input and turns it into hover, press, click and drag events on scene objects.
 * Process drains the queue; Dispatch routes each entry to Press, MoveTo or Release, which raycast
 * through the canvases, climb from the hit object to find handlers, and send events through
 * Deliver. One press is tracked at a time, and its targets are fixed when it starts and kept until
 * Release clears them. All deliveries share one event data object, so its fields must be set
 * before the events that read them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

using Type = EnPointerEventType;

// A component can take an event through its handler interface or by being an EventTrigger that
// reports the type; Call serves both, interface first.
bool Handles(Component& c, Type type) {
    if (auto* trigger = dynamic_cast<EventTrigger*>(&c); trigger && trigger->Handles(type)) return true;
    switch (type) {
        case Type::POINTER_ENTER:
            return dynamic_cast<IPointerEnterHandler*>(&c) != nullptr;
        case Type::POINTER_EXIT:
            return dynamic_cast<IPointerExitHandler*>(&c) != nullptr;
        case Type::POINTER_DOWN:
            return dynamic_cast<IPointerDownHandler*>(&c) != nullptr;
        case Type::POINTER_UP:
            return dynamic_cast<IPointerUpHandler*>(&c) != nullptr;
        case Type::POINTER_CLICK:
            return dynamic_cast<IPointerClickHandler*>(&c) != nullptr;
        case Type::INITIALIZE_POTENTIAL_DRAG:
            return dynamic_cast<IInitializePotentialDragHandler*>(&c) != nullptr;
        case Type::BEGIN_DRAG:
            return dynamic_cast<IBeginDragHandler*>(&c) != nullptr;
        case Type::DRAG:
            return dynamic_cast<IDragHandler*>(&c) != nullptr;
        case Type::END_DRAG:
            return dynamic_cast<IEndDragHandler*>(&c) != nullptr;
    }
    return false;
}

void Call(Component& c, Type type, PointerEventData& data) {
    switch (type) {
        case Type::POINTER_ENTER:
            if (auto* h = dynamic_cast<IPointerEnterHandler*>(&c)) h->OnPointerEnter(data);
            break;
        case Type::POINTER_EXIT:
            if (auto* h = dynamic_cast<IPointerExitHandler*>(&c)) h->OnPointerExit(data);
            break;
        case Type::POINTER_DOWN:
            if (auto* h = dynamic_cast<IPointerDownHandler*>(&c)) h->OnPointerDown(data);
            break;
        case Type::POINTER_UP:
            if (auto* h = dynamic_cast<IPointerUpHandler*>(&c)) h->OnPointerUp(data);
            break;
        case Type::POINTER_CLICK:
            if (auto* h = dynamic_cast<IPointerClickHandler*>(&c)) h->OnPointerClick(data);
            break;
        case Type::INITIALIZE_POTENTIAL_DRAG:
            if (auto* h = dynamic_cast<IInitializePotentialDragHandler*>(&c)) h->OnInitializePotentialDrag(data);
            break;
        case Type::BEGIN_DRAG:
            if (auto* h = dynamic_cast<IBeginDragHandler*>(&c)) h->OnBeginDrag(data);
            break;
        case Type::DRAG:
            if (auto* h = dynamic_cast<IDragHandler*>(&c)) h->OnDrag(data);
            break;
        case Type::END_DRAG:
            if (auto* h = dynamic_cast<IEndDragHandler*>(&c)) h->OnEndDrag(data);
            break;
    }
    if (auto* trigger = dynamic_cast<EventTrigger*>(&c)) trigger->Invoke(type, data);
}

bool HasHandler(const GameObject& go, Type type) {
    if (!go.ActiveInHierarchy()) return false;
    for (std::size_t i = 0; i < go.ComponentCount(); ++i) {
        Component& c = go.ComponentAt(i);
        if (c.IsActiveAndEnabled() && Handles(c, type)) return true;
    }
    return false;
}

// Returns the nearest object, starting with the given one, that handles at least one of the types,
// or nullptr. All types are tried on an object before its parent, so a close handler for the last
// type beats a higher one for the first.
GameObject* FindHandler(GameObject* from, std::initializer_list<Type> types) {
    for (GameObject* go = from; go;) {
        for (Type type : types)
            if (HasHandler(*go, type)) return go;
        Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
    return nullptr;
}

// No clip means unlimited, so the first mask becomes the clip. Spans of 0 to 100 and 80 to 130
// leave 80 to 100, a width of 20; disjoint ones would give a negative width, which is clamped to
// 0.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& mask) {
    if (!clip) return mask;
    const float x0 = std::max(clip->x, mask.x);
    const float y0 = std::max(clip->y, mask.y);
    const float x1 = std::min(clip->XMax(), mask.XMax());
    const float y1 = std::min(clip->YMax(), mask.YMax());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Collects hits in draw order, carrying the fade groups' raycast blocking and the masks' clipping down.
void CollectHits(GameObject& go, glm::vec2 point, bool blocking, std::optional<Rect> clip,
                 std::vector<EventSystem::RaycastResult>& out) {
    if (!go.ActiveInHierarchy()) return;
    for (const FadeGroup* group : go.GetComponents<FadeGroup>()) {
        if (!group->Enabled()) continue;
        // A group that ignores its parents discards the inherited value, so below a non-blocking
        // group it can make its subtree hittable again. Otherwise one non-blocking group on the
        // way down is enough to turn hits off.
        blocking = (group->IgnoreParentGroups() || blocking) && group->BlocksRaycasts();
    }
    for (const RectMask* mask : go.GetComponents<RectMask>())
        if (mask->IsActiveAndEnabled()) clip = Intersect(clip, mask->ClipRect());
    // Failing here skips this object's own graphics but not its children, since a group further
    // down may turn blocking back on.
    if (blocking && (!clip || clip->Contains(point))) {
        for (Graphic* graphic : go.GetComponents<Graphic>())
            if (graphic->raycastTarget && graphic->IsActiveAndEnabled() && graphic->HitTest(point))
                out.push_back({graphic, &go});
    }
    const Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        CollectHits(t.GetChild(i).GetGameObject(), point, blocking, clip, out);
}

}  // namespace

EventSystem::EventSystem(Scene& owner) : scene(owner) {}
EventSystem::~EventSystem() = default;

void EventSystem::PointerDown(glm::vec2 screenPos, int pointerId) {
    queue.push_back({Kind::DOWN, screenPos, pointerId});
}
void EventSystem::PointerMove(glm::vec2 screenPos, int pointerId) {
    queue.push_back({Kind::MOVE, screenPos, pointerId});
}
void EventSystem::PointerUp(glm::vec2 screenPos, int pointerId) { queue.push_back({Kind::UP, screenPos, pointerId}); }
void EventSystem::PointerCancel(int pointerId) { queue.push_back({Kind::CANCEL, glm::vec2(0.0f), pointerId}); }

void EventSystem::Process() {
    // A new screen size arrives between frames: lay out before anything of this frame reads positions.
    const Platform& platform = scene.GetPlatform();
    const glm::ivec2 screen(platform.ScreenWidth(), platform.ScreenHeight());
    if (screen != laidOutScreen) {
        laidOutScreen = screen;
        for (Canvas* canvas : Canvases()) canvas->RefreshLayout();
    }
    if (queue.empty()) return;
    // Input queued by a handler during dispatch lands in the other container, so it waits for the
    // next Process and cannot disturb this loop.
    std::swap(queue, dispatching);
    for (const Queued& event : dispatching) Dispatch(event);
    dispatching.clear();
}

void EventSystem::RegisterCanvas(Canvas& canvas) {
    for (const auto& known : canvases)
        if (known == &canvas) return;
    canvases.emplace_back(canvas);
}

std::vector<Canvas*> EventSystem::Canvases() {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> live;
    for (const auto& ref : canvases) {
        Canvas* canvas = ref.Get();
        RectTransform* root = canvas->Root();
        // A canvas below another RectTransform is left out because its graphics are reached from
        // the canvas above, and would otherwise be hit twice.
        if (canvas->IsActiveAndEnabled() && root && !RectTransform::Of(root->Parent()))
            live.push_back(canvas);
    }
    std::stable_sort(live.begin(), live.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->GetTransform().SiblingIndex() < b->GetTransform().SiblingIndex();
    });
    return live;
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(glm::vec2 screenPos) {
    std::vector<RaycastResult> hits;
    const std::vector<Canvas*> ordered = Canvases();
    for (Canvas* canvas : ordered) canvas->RefreshLayout();
    for (Canvas* canvas : ordered) CollectHits(canvas->GetGameObject(), screenPos, true, std::nullopt, hits);
    // Hits were gathered back to front; reversed, the topmost comes first, which Raycast relies
    // on.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 screenPos) {
    const auto hits = RaycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverUI() { return seenPointer && Raycast(data.position) != nullptr; }

void EventSystem::Deliver(const Ref<GameObject>& target, EnPointerEventType type) {
    GameObject* go = target.Get();
    if (!go || !go->ActiveInHierarchy()) return;
    // Components a handler adds wait for the next event.
    const std::size_t count = go->ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = go->ComponentAt(i);
        if (!c.IsActiveAndEnabled() || !Handles(c, type)) continue;
        // The flag is cleared per component, so a handler does not see that an earlier one used
        // the event.
        data.used = false;
        Call(c, type, data);
        if (!go->ActiveInHierarchy()) return;
    }
}

void EventSystem::Dispatch(const Queued& event) {
    // While one pointer is pressed, input from the others is dropped, so a second finger cannot
    // disturb the press or its drag.
    if (pressed && event.pointerId != data.pointerId) return;
    switch (event.kind) {
        case Kind::DOWN:
            if (pressed) Release(false);  // the up of the earlier press was lost
            Press(event.position, event.pointerId);
            break;
        case Kind::MOVE:
            data.pointerId = event.pointerId;
            MoveTo(event.position);
            break;
        case Kind::UP:
            if (!pressed) return;
            // An up at a new place counts as a move first, so a drag can still begin here and rule
            // out the click.
            if (event.position != data.position) MoveTo(event.position);
            Release(true);
            break;
        case Kind::CANCEL:
            // A cancelled press still gets its up and end-drag events, so handlers can leave their
            // pressed state; just the click is withheld.
            if (pressed) Release(false);
            break;
    }
}

void EventSystem::Press(glm::vec2 position, int pointerId) {
    data.delta = seenPointer && data.pointerId == pointerId ? position - data.position : glm::vec2(0.0f);
    data.position = position;
    data.pointerId = pointerId;
    seenPointer = true;
    GameObject* hit = Raycast(position);
    // The pointer arrives before it presses.
    data.clickCount = 0;
    UpdateHover(hit);

    pressed = true;
    upSent = false;
    data.clickCount = 1;
    data.pressPosition = position;
    data.dragging = false;
    downTarget = FindHandler(hit, {Type::POINTER_DOWN});
    upTarget = FindHandler(hit, {Type::POINTER_UP});
    clickTarget = FindHandler(hit, {Type::POINTER_CLICK});
    dragTarget = FindHandler(hit, {Type::BEGIN_DRAG, Type::DRAG, Type::END_DRAG});
    // Prefers the object that takes the down, then the one that takes the click, then the bare
    // hit. ProcessDrag compares this with the drag target.
    if (downTarget)
        data.pressedObject = downTarget;
    else if (clickTarget)
        data.pressedObject = clickTarget;
    else
        data.pressedObject = hit;
    data.dragObject = dragTarget;
    Deliver(dragTarget, Type::INITIALIZE_POTENTIAL_DRAG);
    Deliver(downTarget, Type::POINTER_DOWN);
}

void EventSystem::MoveTo(glm::vec2 position) {
    data.delta = seenPointer ? position - data.position : glm::vec2(0.0f);
    data.position = position;
    seenPointer = true;
    // Dragging goes first so that the raycast below sees objects where the drag handlers have
    // moved them.
    if (pressed) ProcessDrag();
    data.clickCount = pressed ? 1 : 0;
    UpdateHover(Raycast(position));
}

void EventSystem::ProcessDrag() {
    bool began = false;
    if (!data.dragging) {
        // The distance is measured from the press point, not the last move, so slow movement adds
        // up; exactly at the threshold is not yet a drag.
        if (!dragTarget || glm::distance(data.position, data.pressPosition) <= settings.dragThreshold) return;
        data.dragging = true;
        began = true;
        // When the drag belongs to another object, such as a list around a pressed button, the
        // press is over: the up is sent now and upSent keeps Release from repeating it.
        if (data.pressedObject != dragTarget) {
            Deliver(upTarget, Type::POINTER_UP);
            upSent = true;
        }
        Deliver(dragTarget, Type::BEGIN_DRAG);
    }
    if (began || data.delta != glm::vec2(0.0f)) Deliver(dragTarget, Type::DRAG);
}

void EventSystem::Release(bool allowClick) {
    if (!upSent) Deliver(upTarget, Type::POINTER_UP);
    if (allowClick && !data.dragging && clickTarget) {
        // The release point is raycast anew, and its click handler must be the one found at the
        // press. Comparing handlers instead of hits allows a press on a label and a release on the
        // icon of the same button.
        if (FindHandler(Raycast(data.position), {Type::POINTER_CLICK}) == clickTarget.Get())
            Deliver(clickTarget, Type::POINTER_CLICK);
    }
    if (data.dragging) Deliver(dragTarget, Type::END_DRAG);

    pressed = false;
    data.dragging = false;
    data.clickCount = 0;
    downTarget.Reset();
    upTarget.Reset();
    clickTarget.Reset();
    dragTarget.Reset();
    // Runs before the pressed and drag objects are cleared, so exit handlers can still read them.
    if (settings.hoverEndsOnRelease) UpdateHover(nullptr);
    data.pressedObject.Reset();
    data.dragObject.Reset();
}

// Hover covers the hit object and all its ancestors. Objects in both the old and new chains get
// nothing: moving between two buttons of one panel sends an exit to the first and an enter to the
// second, but nothing to the panel. A null hit gives an empty chain, so everything hovered is
// exited.
void EventSystem::UpdateHover(GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* go = hit; go;) {
        chain.push_back(go);
        Transform* parent = go->GetTransform().Parent();
        go = parent ? &parent->GetGameObject() : nullptr;
    }
    data.hoveredObject = hit;
    std::vector<Ref<GameObject>> before = std::move(hovered);
    hovered.assign(chain.begin(), chain.end());
    for (const auto& old : before) {
        GameObject* go = old.Get();
        if (go && std::find(chain.begin(), chain.end(), go) == chain.end()) Deliver(old, Type::POINTER_EXIT);
    }
    for (GameObject* go : chain) {
        const bool wasHovered = std::find_if(before.begin(), before.end(),
                                             [go](const Ref<GameObject>& r) { return r == go; }) != before.end();
        if (!wasHovered) Deliver(Ref<GameObject>(go), Type::POINTER_ENTER);
    }
}

}  // namespace Engine
