#pragma once

// TEMPORARY stand-in for the game's scene, with the very signature of
// content/GameScene.h, so that the program calls the same name whichever it
// is built with (CMake picks content's once that header exists).
namespace Engine {
class Scene;
}

namespace Fireworks::Content {

// Fills the scene: a lit workshop with a table of firework tubes and powder
// cups seen through the main camera, and a start menu (a title and three buttons).
void BuildGameScene(Engine::Scene& scene);

}  // namespace Fireworks::Content
