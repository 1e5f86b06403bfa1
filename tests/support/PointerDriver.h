#pragma once

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "engine/core/Scene.h"

namespace Engine {
class Button;
}

namespace TestSupport {

// Plays pointer input into a scene the way the app does: each event is queued
// on the scene's EventSystem and one frame is stepped after it, so handlers
// run inside Scene::Tick like in the game. Positions are screen pixels,
// origin bottom-left.
class PointerDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit PointerDriver(Engine::Scene& target, int id = 0, float dt = kFrame)
        : scene(target), pointerId(id), frameTime(dt) {}

    PointerDriver& Down(glm::vec2 position);
    // Moves in `steps` equal moves (one frame each) from the last position.
    PointerDriver& MoveTo(glm::vec2 position, int steps = 1);
    PointerDriver& Up();
    PointerDriver& Up(glm::vec2 position);
    // Steps frames without input (a hold, or time for inertia).
    PointerDriver& Wait(int frames);

    glm::vec2 Position() const { return position; }

private:
    void Frame();

    Engine::Scene& scene;
    int pointerId;
    float frameTime;
    glm::vec2 position{0.0f};
};

// Down and up at one point: two frames.
void Tap(Engine::Scene& scene, glm::vec2 position, int pointerId = 0);
// Down at `from`, `steps` moves to `to`, up there: steps + 2 frames.
void Drag(Engine::Scene& scene, glm::vec2 from, glm::vec2 to, int steps = 10, int pointerId = 0);
// Taps the centre of a button's rectangle. Fails (after tapping anyway) when
// the button is inactive or something else is topmost at its centre, naming it.
testing::AssertionResult TapButton(Engine::Scene& scene, const Engine::Button& button);
// The screen centre of an object's UI rectangle (its transform's position when it has none).
glm::vec2 ScreenCenter(const Engine::GameObject& object);

}  // namespace TestSupport
