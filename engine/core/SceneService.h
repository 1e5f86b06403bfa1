#pragma once

namespace Engine {

// Per-scene state that an engine module keeps for itself (registries of live
// components and the like), made on first use through Scene::Service<T>() and
// destroyed with the scene after its objects. T is constructed from Scene&.
class SceneService {
public:
    virtual ~SceneService() = default;
};

}  // namespace Engine
