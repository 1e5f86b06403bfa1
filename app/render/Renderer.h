#pragma once

#include <cstddef>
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

// Milliseconds of each pass of the last frame, GL work included; zero unless timed (see SetPassTiming).
struct PassTimes {
    float gather = 0, shadow = 0, background = 0, opaque = 0, sky = 0, transparent = 0, particles = 0, compose = 0,
          ui = 0;
};

// What the last frame took.
struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;    // sub-meshes in the camera's view
    int meshesHidden = 0;   // of those, left out: the same view showed nothing of them before
    int shadowCasters = 0;  // sub-meshes in the shadow map
    int uiBatches = 0;
    int particleSprites = 0;  // particles drawn, all in one draw call with the trails
    int particleTrails = 0;
    bool shadows = false;          // the shadow map was used
    bool shadowMapDrawn = false;   // and drawn anew this frame: a caster, the light or the view moved
    float renderScale = 1.0f;      // of the framebuffer's width and height, for the 3D view
    int programsBuiltInFrame = 0;  // shader programs compiled inside this frame, for its own draws
    int texturesUploaded = 0;      // first uploads, for something drawn this frame, before its draw
    int texturesPrefetched = 0;    // ahead of use, within the frame's upload budget
    std::size_t prefetchedBytes = 0;
    int texturesWaiting = 0;  // seen in the scene and not uploaded yet
    PassTimes passMs;
    int flashLights = 0;          // break flashes lighting the scene
    bool reflection = false;      // the sparks were mirrored in still water
    int glowDrawCalls = 0;        // of the glow around bright sparks (among drawCalls); 0: no glow
    int insets = 0;          // cameras drawn over the main view, into their viewports
    int insetParticles = 0;  // particles those drew
    int meshTriangles = 0;   // of the sub-meshes drawn in the camera's view
    int uiVertices = 0;      // of the UI, all canvases
};

// Draws what a scene describes with OpenGL 3.3 core (the GLES 3.0 subset):
// the sky behind the main camera's view, every live MeshRenderer lit by the
// main Light (with its shadow map, hard or soft, when it casts shadows), the
// ambient of the scene's RenderSettings and the brightest BreakFlashes as
// point lights, then every particle and trail in one glowing batch (smoke lit
// by the flashes too), mirrored once more in the settings' still water when
// there is some, with a blurred glow around the bright sparks; then each inset
// camera (Camera::Insets) into its own viewport (its sky and its particles, no
// meshes and no shadows), then each UI
// canvas in draw order, alpha blended. Knows nothing of the game.
//
// Needs a current GL context on the calling thread for its whole life.
class Renderer {
public:
    // Fetches the entry points and builds the shaders; nullptr, with the reason
    // in error, when the context lacks something.
    static std::unique_ptr<Renderer> Create(Gl::ProcLoader loader, std::string* error);
    // As Create, but returns while the shader programs are still being compiled (on the driver's own
    // threads where it has them), so that other start-up work goes on meanwhile. FinishStart waits for
    // them and runs each once; the first Render calls it if nobody did. Only the programs of a frame
    // without sparks in the air are made by then; the rest follow over the next frames, and one that a
    // frame asks for before its turn is made for that frame.
    static std::unique_ptr<Renderer> Start(Gl::ProcLoader loader, std::string* error);
    // False, with the driver's log in error, when a program failed; Render then draws nothing.
    bool FinishStart(std::string* error);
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
    // For benchmarks: waits for the GL after each pass to time it (see RenderStats::passMs). Off by default:
    // the waits cost what the GL could otherwise overlap.
    void SetPassTiming(bool on);
    // What the framebuffer bound now holds: RGBA8, bottom row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    // Whether bright sparks glow (as the Graphics choice allows); on by default. Off measures what the glow costs.
    void SetGlowAllowed(bool allowed) { glowAllowed = allowed; }

    const RenderStats& Stats() const { return stats; }
    // Shader programs not made yet.
    int ProgramsWaiting() const;
    // The GL driver, for a log line.
    std::string Description() const;

private:
    struct Resources;
    struct ProgramJob;
    struct Frame;
    Renderer();
    bool Init(std::string* error);
    // Draws a pixel with each program in the states the frame uses, into the framebuffer bound now,
    // so that drivers which compile per state (Mesa does) do it now rather than inside the first frame.
    void WarmUp(const std::vector<const ShaderProgram*>& programs);
    // Finishes (begins first if need be) one program and sets its samplers; false, with the driver's log
    // in error, when it failed, and then nothing is drawn any more.
    bool FinishProgram(ProgramJob& job, std::string* error);
    // The program, made now if it was not yet (counted in the frame's stats).
    ShaderProgram& Made(ShaderProgram& program);
    // Begins a few of the programs still waiting and finishes those the driver is done with.
    void MakeLaterPrograms();

    // The passes of one frame, in this order; each sets the GL state it needs.
    void GatherItems(Frame& frame);
    void ShadowPass(Frame& frame);
    void UploadParticles(Frame& frame);
    void GlowPass(Frame& frame);
    void BackgroundPass(Frame& frame);
    void MeshPass(Frame& frame, bool transparent);
    void SkyPass(Frame& frame);
    void ParticlePass(Frame& frame);
    void ReflectionPass(Frame& frame);
    void AddGlow(Frame& frame);
    void ComposePass(Frame& frame);
    void InsetPass(Frame& frame);
    void BuildUi(Frame& frame);
    void UiPass(Frame& frame);
    void UploadAheadPass(Frame& frame);
    // The offscreen target of a scaled 3D view, made or resized to width x height; false if the driver refuses.
    bool SceneTarget(int width, int height);
    // The glow's target at width x height; false if the driver refuses.
    bool GlowTarget(int width, int height);
    // The break flashes of the frame, on the program in use.
    void SetFlashes(ShaderProgram& program, const Frame& frame);

    std::unique_ptr<Resources> gpu;
    RenderStats stats;
    bool glowAllowed = true;
};

}  // namespace App
