/*
 * Turns taps and drags into queued pointer events, each followed by one scene tick. The driver
 * remembers the last position, which is where a move starts and where a plain release lands. The
 * free functions chain a temporary driver for whole gestures.
 */
#include "tests/support/PointerDriver.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace TestSupport {

void PointerDriver::Frame() { scene.Tick(frameTime); }

PointerDriver& PointerDriver::Down(glm::vec2 at) {
    position = at;
    scene.Events().PointerDown(at, pointerId);
    Frame();
    return *this;
}

PointerDriver& PointerDriver::MoveTo(glm::vec2 at, int steps) {
    const glm::vec2 from = position;
    // Zero or negative counts become one move, which also keeps the division below from dividing
    // by zero.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // Measured from the fixed start, so rounding does not add up: 0 to 100 in 4 steps gives
        // 25, 50, 75, 100.
        position = from + (at - from) * (static_cast<float>(i) / static_cast<float>(steps));
        scene.Events().PointerMove(position, pointerId);
        Frame();
    }
    position = at;
    return *this;
}

PointerDriver& PointerDriver::Up() { return Up(position); }

// A release elsewhere sends no move first; the event system sees the pointer go up at the new
// point directly.
PointerDriver& PointerDriver::Up(glm::vec2 at) {
    position = at;
    scene.Events().PointerUp(at, pointerId);
    Frame();
    return *this;
}

PointerDriver& PointerDriver::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
    return *this;
}

void Tap(Engine::Scene& scene, glm::vec2 position, int pointerId) {
    PointerDriver(scene, pointerId).Down(position).Up();
}

void Drag(Engine::Scene& scene, glm::vec2 from, glm::vec2 to, int steps, int pointerId) {
    PointerDriver(scene, pointerId).Down(from).MoveTo(to, steps).Up();
}

glm::vec2 ScreenCenter(const Engine::GameObject& object) {
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object.GetTransform()))
        return rect->WorldRect().Center();
    return glm::vec2(object.GetTransform().Position());
}

testing::AssertionResult TapButton(Engine::Scene& scene, const Engine::Button& button) {
    const Engine::GameObject& target = button.GetGameObject();
    const glm::vec2 at = ScreenCenter(target);
    testing::AssertionResult result = testing::AssertionSuccess();
    if (!target.ActiveInHierarchy()) {
        result = testing::AssertionFailure() << "button '" << target.Name() << "' is not active";
    } else {
        // Asked before the tap, since the tap's handlers may change what lies on top.
        const Engine::GameObject* top = scene.Events().Raycast(at);
        // The hit may be the button's own label or icon; it counts when it lies under the button.
        const bool reaches = top && top->GetTransform().IsChildOf(target.GetTransform());
        if (!reaches)
            result = testing::AssertionFailure()
                     << "button '" << target.Name() << "' at (" << at.x << ", " << at.y << ") is covered by "
                     << (top ? "'" + top->Name() + "'" : std::string("nothing that takes hits"));
    }
    Tap(scene, at);
    return result;
}

}  // namespace TestSupport
