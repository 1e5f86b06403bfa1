#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Gl.h"

namespace Engine {
class Scene;
}

namespace App {

class GlyphAtlas;
class MeshCache;
class ShaderProgram;
class TextureCache;
class UiMeshBuilder;

// What the last frame took.
struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;    // sub-meshes in the camera's view
    int shadowCasters = 0;  // sub-meshes in the shadow map
    int uiBatches = 0;
    int particleSprites = 0;  // particles drawn, all in one draw call with the trails
    int particleTrails = 0;
    int insets = 0;               // cameras drawn over the main view, into their viewports
    int insetParticles = 0;       // particles those drew
    bool shadows = false;         // the shadow map was used
    bool shadowMapDrawn = false;  // and drawn anew this frame: a caster, the light or the view moved
    float renderScale = 1.0f;     // of the framebuffer's width and height, for the 3D view
};

// Draws what a scene describes with OpenGL 3.3 core (the GLES 3.0 subset):
// the sky behind the main camera's view, every live MeshRenderer lit by the
// main Light (with its shadow map, hard or soft, when it casts shadows) and
// the ambient of the scene's RenderSettings, then every particle and trail in
// one glowing batch, then each inset camera (Camera::Insets) into its own
// viewport (its sky and its particles, no meshes and no shadows), then each UI
// canvas in draw order, alpha blended. Knows nothing of the game.
//
// Needs a current GL context on the calling thread for its whole life.
class Renderer {
public:
    // Fetches the entry points and builds the shaders; nullptr, with the reason
    // in error, when the context lacks something.
    static std::unique_ptr<Renderer> Create(Gl::ProcLoader loader, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the framebuffer bound now, of the given size in pixels.
    // The UI is laid out in the scene's screen pixels (Platform) and stretched
    // to the framebuffer if the two differ.
    // The 3D view is drawn at the render scale (see RenderScale and the scene's
    // GraphicsQuality) and stretched over the framebuffer; the UI always at full size.
    void Render(Engine::Scene& scene, int width, int height);
    // One finished frame's wall time and the display's budget, in seconds: what
    // the AUTO render scale follows. Frames not reported leave the scale alone.
    void AddFrameTime(double seconds, double budget);
    // What the framebuffer bound now holds: RGBA8, bottom row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    const RenderStats& Stats() const { return stats; }
    // The GL driver, for a log line.
    std::string Description() const;

private:
    struct Resources;
    struct Frame;
    Renderer();
    bool Init(std::string* error);

    // The passes of one frame, in this order; each sets the GL state it needs.
    void GatherItems(Frame& frame);
    void ShadowPass(Frame& frame);
    void BackgroundPass(Frame& frame);
    void MeshPass(Frame& frame, bool transparent);
    void SkyPass(Frame& frame);
    void ParticlePass(Frame& frame);
    void ComposePass(Frame& frame);
    void InsetPass(Frame& frame);
    void UiPass(Frame& frame);
    // The offscreen target of a scaled 3D view, made or resized to width x height; false if the driver refuses.
    bool SceneTarget(int width, int height);

    std::unique_ptr<Resources> gpu;
    RenderStats stats;
};

}  // namespace App
