#pragma once

#include "content/UiKit.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Fireworks::Content {

// The small line near the top of every screen that says saving is failing, and the component that
// shows it and retries the saves. Drawn over what was built before it; it never takes a tap.
void BuildSaveNotice(Engine::Scene& scene, Engine::Transform& canvasRoot, const UiArt& art);

}  // namespace Fireworks::Content
