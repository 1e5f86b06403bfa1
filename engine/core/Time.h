#pragma once

namespace Engine {

// The clock of one scene, advanced once per frame by Scene::Tick.
struct Time {
    double time = 0.0;          // game time since the scene started, seconds (scaled)
    double unscaledTime = 0.0;  // real time since the scene started, seconds
    float deltaTime = 0.0f;     // game delta of the current frame
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;    // applied by Scene::Tick(unscaledDt); 0 pauses game time
    long long frameCount = 0;  // frames ticked so far; frame 0 is set-up before the first tick
};

}  // namespace Engine
