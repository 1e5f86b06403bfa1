#pragma once

namespace Engine {

class Scene;

// Placeholder until the tween library lands.
class TweenManager {
public:
    explicit TweenManager(Scene& owner) : scene(owner) {}
    void Step(float, float) {}

private:
    [[maybe_unused]] Scene& scene;
};

} // namespace Engine
