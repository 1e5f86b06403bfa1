#pragma once

#include <vector>

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

// Turns queued pointer input into UI events. The app (and tests) queue
// events in screen pixels; the scene calls Process at the start of each
// frame, which dispatches them in order (after laying the canvases out
// again if the screen size changed).
//
// Hit test: the topmost raycast-target Graphic under the pointer. Canvases
// are stacked by sort order; within one, later objects in depth-first order
// (later siblings, children over parents) are on top. Inactive objects,
// disabled graphics, graphics clipped away by a RectMask and everything under
// a fade group that does not block raycasts are passed through.
//
// Delivery: down, up, click and the drag events go to the nearest active
// object, from the hit upwards, with an enabled component that handles them
// (see PointerHandlers.h, EventTrigger). The targets are fixed at the press:
// up and drag-ended reach the object the press began on wherever the pointer
// is, and nothing reaches one deactivated or destroyed since. Entered and
// exited go to every object whose hover state changed (the hit and its
// parents), so a parent is not left when the pointer moves onto its child.
//
// A press becomes a drag once the pointer is more than the drag threshold
// from where it went down, if some object takes drags; then no click follows,
// and a press target other than the drag target gets its up at once.
// One pointer at a time: while one is down, other pointer ids are ignored.
class EventSystem {
public:
    struct Settings {
        // Screen pixels the pointer must travel before a press becomes a drag.
        float dragThreshold = 10.0f;
        // A lifted finger leaves the screen: after a release every hovered object gets its exit.
        // False keeps hovering where the pointer was, as a mouse does.
        bool hoverEndsOnRelease = true;
    };

    struct RaycastResult {
        Graphic* graphic = nullptr;
        GameObject* gameObject = nullptr;
    };

    explicit EventSystem(Scene& owner);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void Configure(const Settings& value) { settings = value; }
    const Settings& GetSettings() const { return settings; }

    void PointerDown(glm::vec2 screenPos, int pointerId = 0);
    void PointerMove(glm::vec2 screenPos, int pointerId = 0);
    void PointerUp(glm::vec2 screenPos, int pointerId = 0);
    // The system took the press away (a cancelled touch): it ends where it was, with no click.
    void PointerCancel(int pointerId = 0);
    // Dispatches the queued events; events queued meanwhile wait for the next call.
    void Process();

    // Every raycast target under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPos);
    // The object of the topmost raycast target under a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPos);
    bool IsPointerOverUI(glm::vec2 screenPos) { return Raycast(screenPos) != nullptr; }
    // Whether the pointer's last known position is over UI.
    bool IsPointerOverUI();
    // The pointer's last known position (screen pixels) and whether it is pressed.
    glm::vec2 PointerPosition() const { return data.position; }
    bool IsPointerPressed() const { return pressed; }
    // The data of the current (or last) gesture.
    const PointerEventData& CurrentData() const { return data; }

    // Canvases sign in when enabled; the live root canvases in draw order.
    void RegisterCanvas(Canvas& canvas);
    std::vector<Canvas*> Canvases();

    Scene& GetScene() const { return scene; }

private:
    enum class Kind { DOWN, MOVE, UP, CANCEL };
    struct Queued {
        Kind kind;
        glm::vec2 position;
        int pointerId;
    };

    void Dispatch(const Queued& event);
    void Press(glm::vec2 position, int pointerId);
    void MoveTo(glm::vec2 position);
    void Release(bool allowClick);
    void ProcessDrag();
    void UpdateHover(GameObject* hit);
    void Deliver(const Ref<GameObject>& target, EnPointerEventType type);

    Scene& scene;
    Settings settings;
    std::vector<Queued> queue;
    std::vector<Queued> dispatching;
    std::vector<Ref<Canvas>> canvases;
    glm::ivec2 laidOutScreen{0, 0};

    PointerEventData data;
    bool pressed = false;
    bool seenPointer = false;
    bool upSent = false;
    Ref<GameObject> downTarget, upTarget, clickTarget, dragTarget;
    std::vector<Ref<GameObject>> hovered;  // the hit and its parents, deepest first
};

}  // namespace Engine
