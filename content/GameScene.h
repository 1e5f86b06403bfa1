#pragma once

namespace Engine {
class Scene;
}

namespace Fireworks::Content {

// Builds the whole game into an empty scene: the workshop, its cameras, the
// stage machine with every stage, the managers, and the UI with every
// stage's screen. The game starts into the main menu on the first frame.
void BuildGameScene(Engine::Scene& scene);

}  // namespace Fireworks::Content
