#pragma once

#include "engine/core/SceneService.h"

namespace Engine {

class Scene;

// How the renderer trades detail for speed: AUTO lowers the 3D view's
// resolution while frames miss the display's budget and raises it again when
// there is headroom; LOW and HIGH hold it fixed. The UI is always drawn sharp.
enum class EnGraphicsQuality { AUTO = 0, LOW = 1, HIGH = 2 };

// The scene's current choice, reached with scene.Service<GraphicsQuality>();
// AUTO until the game applies a stored one.
class GraphicsQuality : public SceneService {
public:
    explicit GraphicsQuality(Scene&) {}

    EnGraphicsQuality quality = EnGraphicsQuality::AUTO;
};

}  // namespace Engine
