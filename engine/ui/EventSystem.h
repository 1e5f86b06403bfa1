#pragma once

namespace Engine {

class Scene;

// Placeholder until the UI toolkit lands: dispatches queued pointer input.
class EventSystem {
public:
    explicit EventSystem(Scene& owner) : scene(owner) {}
    void Process() {}

private:
    [[maybe_unused]] Scene& scene;
};

} // namespace Engine
