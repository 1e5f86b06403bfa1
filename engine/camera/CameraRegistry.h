#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/SceneService.h"

namespace Engine {

class Camera;
class Scene;

// The cameras of a scene that are active and enabled, so that finding the
// main one each frame does not walk the whole scene.
class CameraRegistry : public SceneService {
public:
    explicit CameraRegistry(Scene&) {}

    const std::vector<Camera*>& Cameras() const { return cameras; }
    void Add(Camera* camera) { cameras.push_back(camera); }
    void Remove(Camera* camera) {
        const auto it = std::find(cameras.begin(), cameras.end(), camera);
        if (it != cameras.end()) cameras.erase(it);
    }

private:
    std::vector<Camera*> cameras;
};

}  // namespace Engine
