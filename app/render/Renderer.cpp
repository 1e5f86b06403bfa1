#include "app/render/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "app/render/BloomForm.h"
#include "app/render/FlashLights.h"
#include "app/render/GlyphAtlas.h"
#include "app/render/MeshCache.h"
#include "app/render/ParticleMeshBuilder.h"
#include "app/render/RenderScale.h"
#include "app/render/ShaderProgram.h"
#include "app/render/Shaders.h"
#include "app/render/ShadowFit.h"
#include "app/render/TextureCache.h"
#include "app/render/UiMeshBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/fx/Light.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace App {

namespace {

constexpr int kShadowMapSize = 2048;
// What the frames after the first upload ahead of use: a 512 x 512 picture, or one larger one.
constexpr std::size_t kUploadAheadBudget = 1u << 20;
// Of the textures uploaded ahead, how much may wait for its first draw: pictures of the screens a
// tap away, not of every screen the scene holds (the rest are uploaded in the frame that shows them).
constexpr std::size_t kUploadAheadHeld = 6u << 20;
#ifdef __GLIBC__
// The frame by which the start's burst of work (building, decoding, first uploads) is over.
constexpr std::uint64_t kStartSettled = 30;
#endif
// Programs the first frames do not draw are begun this many a frame after the first, so that none
// of those frames pays for them all.
constexpr int kProgramsBegunPerFrame = 2;
// Textures not drawn for this many frames (2 s) are let go: the screens left behind, not every screen seen.
constexpr std::uint64_t kTextureFramesKept = 120;
// How often the scene is looked through for textures to upload ahead, once none is left waiting.
constexpr std::uint64_t kUploadAheadEvery = 60;
// What counts as a bright spark for the glow (0..1 of its peak channel), and how strongly it glows.
constexpr float kBloomThreshold = 0.45f;
constexpr float kBloomStrength = 0.9f;

struct DrawItem {
    const Engine::MeshRenderer* renderer;
    const Engine::Mesh* mesh;
    const Engine::Material* material;
    Engine::SubMesh range;
    glm::mat4 model;
    Engine::Bounds bounds;  // world space, of the whole mesh
    bool visible;
    float depth;  // along the camera's view, for sorting the transparent
    float farDepth;  // of the bounds' farthest corner, for sorting the opaque
};

// The six planes of a view-projection's frustum, pointing inwards (Gribb and Hartmann).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    return {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
}

bool Intersects(const std::array<glm::vec4, 6>& planes, const Engine::Bounds& box) {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 n(plane);
        const glm::vec3 farthest(n.x >= 0 ? box.max.x : box.min.x, n.y >= 0 ? box.max.y : box.min.y,
                                 n.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(n, farthest) + plane.w < 0.0f) return false;
    }
    return true;
}

// FNV-1a over the bytes of a value: a fingerprint of what the shadow map shows.
template <class T>
void Mix(std::uint64_t& hash, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

// flashes: 0 none, 1 their light, 2 their light and their paths on still water.
constexpr std::size_t LitVariant(int shadowMode, int flashes) {
    return static_cast<std::size_t>(shadowMode * 3 + flashes);
}
// After the lit variants: the program of unlit materials.
constexpr std::size_t kUnlitVariant = 9;
// Where the lit shader's water sits when the scene has none: no surface is near it.
constexpr float kNoMirrorHeight = -1e30f;

// Where each inset camera draws, in pixels of a framebuffer of width x height; empty ones left out.
std::vector<PixelRect> InsetRects(Engine::Scene& scene, const std::vector<Engine::Camera*>& insets, int width,
                                  int height) {
    const Engine::Platform& platform = scene.GetPlatform();
    const glm::vec2 toPixels(static_cast<float>(width) / static_cast<float>(std::max(platform.ScreenWidth(), 1)),
                             static_cast<float>(height) / static_cast<float>(std::max(platform.ScreenHeight(), 1)));
    std::vector<PixelRect> rects;
    for (const Engine::Camera* camera : insets) {
        const Engine::Rect rect = camera->PixelRect();
        const auto x0 = static_cast<int>(std::lround(rect.x * toPixels.x));
        const auto y0 = static_cast<int>(std::lround(rect.y * toPixels.y));
        const auto x1 = static_cast<int>(std::lround(rect.XMax() * toPixels.x));
        const auto y1 = static_cast<int>(std::lround(rect.YMax() * toPixels.y));
        rects.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return rects;
}

const void* IndexOffset(std::uint32_t first) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t));
}

}  // namespace

// How one program is made, and how far it is.
struct Renderer::ProgramJob {
    enum class Stage { WAITING, BEGUN, MADE };
    ShaderProgram* program = nullptr;
    std::string name;
    std::string_view vertex, fragment;
    std::string version;
    bool early = false;  // made by FinishStart
    Stage stage = Stage::WAITING;
};

namespace {

// Whether an opaque mesh showed at all when last drawn with a query, and in which view: while the view
// (the camera and every opaque mesh, see MeshPass) stays the same, a mesh that showed nothing before
// shows nothing again, and is left out. A query's answer is read frames later, never waited for.
struct Occlusion {
    GLuint query = 0;
    bool pending = false;   // a query is out, for the view pendingKey
    bool answered = false;  // hidden is known for the view answeredKey
    bool hidden = false;
    std::uint64_t pendingKey = 0, answeredKey = 0, lastUsed = 0;
};

}  // namespace

struct Renderer::Resources {
    // The lit meshes' program for each shadow mode (none, hard, soft) without flash lights, with them, and
    // with their paths on water too: index LitVariant(shadows, flashes); then the unlit meshes' (kUnlitVariant).
    std::array<ShaderProgram, 10> lit;
    ShaderProgram shadow, sky, ui, compose, glow;
    // The sparks, their image in still water, and their bright part for the glow.
    ShaderProgram particles, mirroredParticles, glowParticles;
    TextureCache textures;
    MeshCache meshes;
    GlyphAtlas atlas;
    UiMeshBuilder uiBuilder{atlas};
    GLuint shadowMap = 0, shadowFramebuffer = 0;
    bool shadowsUsable = false;
    std::uint64_t shadowKey = 0;  // what the shadow map holds; 0: nothing yet
    RenderScale scale;
    // The scaled 3D view: multisampled like the window, resolved into a texture.
    GLuint sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0, resolveFramebuffer = 0, resolveTexture = 0;
    int sceneWidth = 0, sceneHeight = 0, samples = -1;
    bool sceneTargetRefused = false;
    // Marks the end of the last two frames' GL work: see Render.
    std::array<GLsync, 2> frameFences{};
    GLuint emptyVao = 0, uiVao = 0, uiBuffer = 0;
    // Three vertices in one place, which the warm-up draws through the meshes' own vertex layout.
    Engine::Mesh warmUpMesh{"warm-up"};
    GLuint particleVao = 0, particleBuffer = 0, particleIndices = 0;
    ParticleMeshBuilder particleBuilder;
    std::vector<DrawItem> items;
    // How each program is made. The ones a frame without sparks in the air draws are begun by Start and
    // warmed by FinishStart; the rest follow over the frames after the first (MakeLaterPrograms), or are
    // made at once when a frame asks for one before its turn (Made): never drawn half-made.
    std::vector<ProgramJob> jobs;
    std::map<std::pair<const Engine::MeshRenderer*, std::uint32_t>, Occlusion> occlusion;
    bool programsPending = false;  // begun by Start, not finished
    bool programsFailed = false;
    std::uint64_t framesDrawn = 0;
    bool texturesWaiting = false;  // the last look through the scene left some not uploaded
    std::vector<const Engine::Texture*> wanted;
    bool timePasses = false;
    // The glow: the bright sparks at a fraction of the view's size, with mipmaps to blur with.
    GLuint glowFramebuffer = 0, glowTexture = 0;
    int glowWidth = 0, glowHeight = 0;
    bool glowRefused = false;

    ~Resources() {
        for (GLsync fence : frameFences)
            if (fence) Gl::DeleteSync(fence);
        Gl::DeleteFramebuffers(1, &shadowFramebuffer);
        Gl::DeleteTextures(1, &shadowMap);
        Gl::DeleteFramebuffers(1, &sceneFramebuffer);
        Gl::DeleteRenderbuffers(1, &sceneColor);
        Gl::DeleteRenderbuffers(1, &sceneDepth);
        Gl::DeleteFramebuffers(1, &resolveFramebuffer);
        Gl::DeleteTextures(1, &resolveTexture);
        Gl::DeleteVertexArrays(1, &emptyVao);
        Gl::DeleteVertexArrays(1, &uiVao);
        Gl::DeleteBuffers(1, &uiBuffer);
        Gl::DeleteVertexArrays(1, &particleVao);
        Gl::DeleteBuffers(1, &particleBuffer);
        Gl::DeleteBuffers(1, &particleIndices);
        Gl::DeleteFramebuffers(1, &glowFramebuffer);
        Gl::DeleteTextures(1, &glowTexture);
        for (auto& [key, entry] : occlusion) Gl::DeleteQueries(1, &entry.query);
    }
};

std::unique_ptr<Renderer> Renderer::Create(Gl::ProcLoader loader, std::string* error) {
    std::unique_ptr<Renderer> renderer = Start(loader, error);
    if (renderer && !renderer->FinishStart(error)) return nullptr;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Start(Gl::ProcLoader loader, std::string* error) {
    std::string missing;
    if (!Gl::Load(loader, &missing)) {
        if (error) *error = "the OpenGL driver lacks " + missing;
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

Renderer::Renderer() : gpu(std::make_unique<Resources>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init(std::string*) {
    Resources& r = *gpu;
    const std::string target(ShaderProgram::TARGET_VERSION);
    const auto add = [&r](ShaderProgram& program, std::string name, std::string_view vertex, std::string_view fragment,
                          std::string version, bool early) {
        r.jobs.push_back({.program = &program,
                          .name = std::move(name),
                          .vertex = vertex,
                          .fragment = fragment,
                          .version = std::move(version),
                          .early = early});
    };
    // The start screen and every screen without a launch draw the meshes (in any shadow mode) without
    // flash lights, their shadows, the sky, the UI and the idle sparks; flashes, water, glow and a scaled
    // view come later.
    for (int flashes = 0; flashes < 3; ++flashes)
        for (int shadows = 0; shadows < 3; ++shadows)
            add(r.lit[LitVariant(shadows, flashes)], "lit", Shaders::kLitVertex, Shaders::kLitFragment,
                target + "#define SHADOWS " + std::to_string(shadows) + "\n#define FLASHES " + std::to_string(flashes) +
                    "\n#define UNLIT 0\n",
                flashes == 0);
    add(r.lit[kUnlitVariant], "unlit", Shaders::kLitVertex, Shaders::kLitFragment,
        target + "#define SHADOWS 0\n#define FLASHES 0\n#define UNLIT 1\n", true);
    add(r.shadow, "shadow", Shaders::kShadowVertex, Shaders::kShadowFragment, target, true);
    add(r.sky, "sky", Shaders::kSkyVertex, Shaders::kSkyFragment, target, true);
    add(r.ui, "ui", Shaders::kUiVertex, Shaders::kUiFragment, target, true);
    const auto particleVersion = [&target](bool mirror, bool glow) {
        return target + "#define MIRROR " + (mirror ? "1" : "0") + "\n#define GLOW " + (glow ? "1" : "0") + "\n";
    };
    add(r.particles, "particles", Shaders::kParticleVertex, Shaders::kParticleFragment, particleVersion(false, false),
        true);
    add(r.mirroredParticles, "mirrored particles", Shaders::kParticleVertex, Shaders::kParticleFragment,
        particleVersion(true, false), false);
    add(r.glowParticles, "glow particles", Shaders::kParticleVertex, Shaders::kParticleFragment,
        particleVersion(false, true), false);
    add(r.compose, "compose", Shaders::kComposeVertex, Shaders::kComposeFragment, target, false);
    add(r.glow, "glow", Shaders::kComposeVertex, Shaders::kGlowFragment,
        target + "#define LEVELS " + std::to_string(BloomForm::LEVELS) + "\n", false);
    // The early ones are handed over first; the driver compiles them while the rest is set up.
    for (ProgramJob& job : r.jobs)
        if (job.early) {
            job.program->Begin(job.name, job.vertex, job.fragment, job.version);
            job.stage = ProgramJob::Stage::BEGUN;
        }
    r.programsPending = true;

    Gl::GenTextures(1, &r.shadowMap);
    Gl::BindTexture(GL_TEXTURE_2D, r.shadowMap);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison sampler gives each lookup a 2 x 2 blend for free.
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint previous = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    Gl::GenFramebuffers(1, &r.shadowFramebuffer);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.shadowMap, 0);
    const GLenum none = GL_NONE;
    Gl::DrawBuffers(1, &none);
    Gl::ReadBuffer(GL_NONE);
    r.shadowsUsable = Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!r.shadowsUsable) Engine::Log::Debug("Renderer: the driver cannot draw a shadow map; drawing without shadows");

    Gl::GenVertexArrays(1, &r.emptyVao);
    Gl::GenVertexArrays(1, &r.uiVao);
    Gl::GenBuffers(1, &r.uiBuffer);
    Gl::BindVertexArray(r.uiVao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, r.uiBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    Gl::EnableVertexAttribArray(0);
    Gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    Gl::EnableVertexAttribArray(1);
    Gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    Gl::EnableVertexAttribArray(2);
    Gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, color)));

    Gl::GenVertexArrays(1, &r.particleVao);
    Gl::GenBuffers(1, &r.particleBuffer);
    Gl::GenBuffers(1, &r.particleIndices);
    Gl::BindVertexArray(r.particleVao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
    Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.particleIndices);
    const auto particleStride = static_cast<GLsizei>(sizeof(ParticleVertex));
    Gl::EnableVertexAttribArray(0);
    Gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, particleStride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    Gl::EnableVertexAttribArray(1);
    Gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, shape)));
    Gl::EnableVertexAttribArray(2);
    Gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride,
                            reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    Gl::BindVertexArray(0);
    return true;
}

bool Renderer::FinishStart(std::string* error) {
    Resources& r = *gpu;
    if (!r.programsPending) return !r.programsFailed;
    r.programsPending = false;
    std::vector<const ShaderProgram*> made;
    for (ProgramJob& job : r.jobs) {
        if (job.stage != ProgramJob::Stage::BEGUN) continue;
        if (!FinishProgram(job, error)) return false;
        made.push_back(job.program);
    }
    WarmUp(made);
    return true;
}

bool Renderer::FinishProgram(ProgramJob& job, std::string* error) {
    if (job.stage == ProgramJob::Stage::WAITING) job.program->Begin(job.name, job.vertex, job.fragment, job.version);
    job.stage = ProgramJob::Stage::MADE;
    if (!job.program->Finish(error)) {
        gpu->programsFailed = true;
        return false;
    }
    // The samplers' units; a name the program lacks is ignored.
    job.program->Use();
    job.program->Set("u_mainTex", 0);
    job.program->Set("u_shadowMap", 1);
    job.program->Set("u_texture", 0);
    return true;
}

ShaderProgram& Renderer::Made(ShaderProgram& program) {
    for (ProgramJob& job : gpu->jobs) {
        if (job.program != &program || job.stage == ProgramJob::Stage::MADE) continue;
        std::string error;
        if (!FinishProgram(job, &error)) Engine::Log::Error("Renderer: " + error + "; drawing nothing");
        ++stats.programsBuiltInFrame;
        break;
    }
    return program;
}

void Renderer::MakeLaterPrograms() {
    int begun = 0;
    std::vector<const ShaderProgram*> made;
    for (ProgramJob& job : gpu->jobs) {
        if (job.stage == ProgramJob::Stage::WAITING && begun < kProgramsBegunPerFrame) {
            job.program->Begin(job.name, job.vertex, job.fragment, job.version);
            job.stage = ProgramJob::Stage::BEGUN;
            ++begun;
        }
        // A driver that compiles on its own threads may not be done yet: asked again next frame.
        if (job.stage != ProgramJob::Stage::BEGUN || !job.program->Done()) continue;
        std::string error;
        if (!FinishProgram(job, &error)) {
            Engine::Log::Error("Renderer: " + error + "; drawing nothing");
            return;
        }
        made.push_back(job.program);
    }
    if (!made.empty()) WarmUp(made);
}

int Renderer::ProgramsWaiting() const {
    int waiting = 0;
    for (const ProgramJob& job : gpu->jobs) waiting += job.stage == ProgramJob::Stage::MADE ? 0 : 1;
    return waiting;
}

void Renderer::WarmUp(const std::vector<const ShaderProgram*>& programs) {
    Resources& r = *gpu;
    const auto wanted = [&programs](const ShaderProgram& program) {
        return std::find(programs.begin(), programs.end(), &program) != programs.end();
    };
    GLint target = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // One corner pixel, which the first frame clears and draws over; uniforms left at zero put every
    // vertex in one place, so nothing is drawn, yet the driver readies the program for these states.
    Gl::Enable(GL_SCISSOR_TEST);
    Gl::Scissor(0, 0, 1, 1);
    Gl::Viewport(0, 0, 1, 1);
    Gl::ActiveTexture(GL_TEXTURE1);
    Gl::BindTexture(GL_TEXTURE_2D, r.shadowMap);
    Gl::ActiveTexture(GL_TEXTURE0);
    Gl::BindTexture(GL_TEXTURE_2D, r.textures.White());
    // Each program is drawn the way its pass draws it: through the same vertex layout (the driver
    // readies its vertex fetch for that too) and as indexed or plain triangles.
    enum class Through { NOTHING, MESH, PARTICLES, UI };
    const auto draw = [&](const ShaderProgram& program, Through through = Through::NOTHING) {
        if (!wanted(program)) return;
        program.Use();
        switch (through) {
            case Through::NOTHING:
                Gl::BindVertexArray(r.emptyVao);
                Gl::DrawArrays(GL_TRIANGLES, 0, 3);
                break;
            case Through::MESH:
                if (!r.meshes.Bind(r.warmUpMesh)) break;
                Gl::DrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                break;
            case Through::PARTICLES: {
                // The particle pass puts its own data in these buffers before it draws.
                const std::array<ParticleVertex, 3> vertices{};
                const std::array<std::uint32_t, 3> indices{0, 1, 2};
                Gl::BindVertexArray(r.particleVao);
                Gl::BindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
                Gl::BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STREAM_DRAW);
                Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices.data(), GL_STREAM_DRAW);
                Gl::DrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
                break;
            }
            case Through::UI: {
                const std::array<UiVertex, 3> vertices{};
                Gl::BindVertexArray(r.uiVao);
                Gl::BindBuffer(GL_ARRAY_BUFFER, r.uiBuffer);
                Gl::BufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices.data(), GL_STREAM_DRAW);
                Gl::DrawArrays(GL_TRIANGLES, 0, 3);
                break;
            }
        }
    };
    if (r.warmUpMesh.Indices().empty()) {
        r.warmUpMesh.SetPositions(std::vector<glm::vec3>(3, glm::vec3(0.0f)));
        r.warmUpMesh.SetIndices({0, 1, 2});
    }
    if (r.shadowsUsable && wanted(r.shadow)) {
        Gl::BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
        Gl::Enable(GL_DEPTH_TEST);
        Gl::DepthFunc(GL_LESS);
        Gl::Disable(GL_CULL_FACE);
        Gl::Enable(GL_POLYGON_OFFSET_FILL);
        draw(r.shadow, Through::MESH);
        Gl::Disable(GL_POLYGON_OFFSET_FILL);
        Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    }
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LEQUAL);
    Gl::Enable(GL_CULL_FACE);
    Gl::Disable(GL_BLEND);
    for (const ShaderProgram& lit : r.lit) draw(lit, Through::MESH);
    Gl::Disable(GL_CULL_FACE);
    Gl::DepthMask(GL_FALSE);
    draw(r.sky);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const ShaderProgram& lit : r.lit) draw(lit, Through::MESH);
    draw(r.particles, Through::PARTICLES);
    draw(r.mirroredParticles, Through::PARTICLES);
    Gl::DepthMask(GL_TRUE);
    Gl::Disable(GL_DEPTH_TEST);
    draw(r.ui, Through::UI);
    draw(r.particles, Through::PARTICLES);  // an inset's sparks, over its sky
    Gl::BlendFunc(GL_ONE, GL_ONE);
    draw(r.glow);
    Gl::BlendEquation(GL_MAX);
    draw(r.glowParticles, Through::PARTICLES);
    Gl::BlendEquation(GL_FUNC_ADD);
    Gl::Disable(GL_BLEND);
    draw(r.compose);
    Gl::BindVertexArray(0);
    Gl::Disable(GL_SCISSOR_TEST);
}

std::string Renderer::Description() const {
    const auto text = [](GLenum name) {
        const GLubyte* value = Gl::GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION) +
           (Gl::parallelCompile ? ", parallel shader compiling" : "");
}

// What the passes of one frame share.
struct Renderer::Frame {
    Engine::Scene& scene;
    int width = 1, height = 1;  // of the target framebuffer, in pixels
    GLuint target = 0;          // the framebuffer bound when Render was called
    GLuint viewTarget = 0;      // where the 3D view goes: target, or the scaled offscreen one
    int viewWidth = 1, viewHeight = 1;
    const Engine::Camera* camera = nullptr;
    const Engine::Light* light = nullptr;
    const Engine::RenderSettings& settings;
    glm::mat4 viewProjection{1.0f};
    ShadowFit fit;
    std::vector<FlashLight> flashes;  // the break flashes that light this frame
    BloomForm glow;                   // how this frame's glow is made
    bool glowReady = false;           // GlowPass left a glow to add
    Engine::Bounds sparks;            // around every particle and trail drawn, world space
};

void Renderer::AddFrameTime(double seconds, double budget) { gpu->scale.AddFrame(seconds, budget); }

void Renderer::SetPassTiming(bool on) { gpu->timePasses = on; }

void Renderer::Render(Engine::Scene& scene, int width, int height) {
    Resources& r = *gpu;
    stats = {};
    if (r.programsPending) {
        std::string error;
        if (!FinishStart(&error)) Engine::Log::Error("Renderer: " + error + "; drawing nothing");
        for (const ProgramJob& job : r.jobs)
            if (job.early && !r.programsFailed) ++stats.programsBuiltInFrame;
    }
    if (r.programsFailed) return;
    if (r.framesDrawn > 0) MakeLaterPrograms();
    if (r.programsFailed) return;
    const std::size_t uploadsBefore = r.textures.FirstUploads();
    // At most two frames in flight: a driver that queues work without limit (software GL without
    // vsync queues every frame) would otherwise run ahead and hold each queued frame's memory.
    if (GLsync oldest = r.frameFences[0]) {
        Gl::ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        Gl::DeleteSync(oldest);
    }
    r.frameFences[0] = r.frameFences[1];
    r.frameFences[1] = nullptr;
    Frame frame{.scene = scene,
                .width = std::max(width, 1),
                .height = std::max(height, 1),
                .camera = Engine::Camera::Main(scene),
                .light = Engine::Light::Main(scene),
                .settings = scene.Service<Engine::RenderSettings>()};
    GLint target = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    frame.target = static_cast<GLuint>(target);
    if (r.samples < 0) {
        Gl::GetIntegerv(GL_SAMPLES, &r.samples);
        r.samples = std::max(r.samples, 0);
    }
    r.scale.SetQuality(scene.Service<Engine::GraphicsQuality>().quality);
    const float scale = r.scale.Scale();
    frame.viewTarget = frame.target;
    frame.viewWidth = frame.width;
    frame.viewHeight = frame.height;
    if (frame.camera && scale < 1.0f) {
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * scale)));
        if (SceneTarget(w, h)) {
            frame.viewTarget = r.sceneFramebuffer;
            frame.viewWidth = w;
            frame.viewHeight = h;
            stats.renderScale = scale;
        }
    }
    Gl::Disable(GL_SCISSOR_TEST);
    Gl::Disable(GL_BLEND);
    Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl::DepthMask(GL_TRUE);

    // With pass timing on, each pass is waited for, so that its GL work is inside its own figure.
    auto mark = std::chrono::steady_clock::now();
    const auto timed = [&](float& into) {
        if (!r.timePasses) return;
        Gl::Finish();
        const auto now = std::chrono::steady_clock::now();
        into = std::chrono::duration<float, std::milli>(now - mark).count();
        mark = now;
    };
    if (r.timePasses) Gl::Finish();
    mark = std::chrono::steady_clock::now();
    GatherItems(frame);
    timed(stats.passMs.gather);
    ShadowPass(frame);
    timed(stats.passMs.shadow);
    if (frame.camera) {
        UploadParticles(frame);
        // Before the view's target is bound: a tiler (software GL, phones) would otherwise store and
        // reload the whole multisampled view to draw the glow's small target in between.
        GlowPass(frame);
    }
    BackgroundPass(frame);
    timed(stats.passMs.background);
    float uiBuildMs = 0;
    BuildUi(frame);
    timed(uiBuildMs);
    if (frame.camera) {
        MeshPass(frame, false);
        timed(stats.passMs.opaque);
        SkyPass(frame);
        timed(stats.passMs.sky);
        MeshPass(frame, true);
        timed(stats.passMs.transparent);
        ParticlePass(frame);
        timed(stats.passMs.particles);
        ReflectionPass(frame);
        AddGlow(frame);
        ComposePass(frame);
        timed(stats.passMs.compose);
    }
    InsetPass(frame);
    UiPass(frame);
    timed(stats.passMs.ui);
    stats.passMs.ui += uiBuildMs;
    stats.texturesUploaded = static_cast<int>(r.textures.FirstUploads() - uploadsBefore);
    UploadAheadPass(frame);
    Gl::BindVertexArray(0);
    ++r.framesDrawn;
    const int texturesFreed = r.textures.EndFrame(kTextureFramesKept);
    r.meshes.EndFrame();
#ifdef __GLIBC__
    // The C library keeps what the driver and the start freed unless asked; a texture let go then
    // gives its memory back instead of leaving a hole in the heap.
    if (texturesFreed > 0 || r.framesDrawn == kStartSettled) malloc_trim(0);
#else
    (void)texturesFreed;
#endif
#ifndef __EMSCRIPTEN__
    // The browser paces frames itself, and WebGL's fence wait takes a 64-bit timeout that a GL entry
    // point fetched by address cannot be called with there (a signature mismatch): no fences.
    r.frameFences[1] = Gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

bool Renderer::SceneTarget(int width, int height) {
    Resources& r = *gpu;
    if (r.sceneTargetRefused) return false;
    if (r.sceneFramebuffer && r.sceneWidth == width && r.sceneHeight == height) return true;
    if (!r.sceneFramebuffer) {
        Gl::GenFramebuffers(1, &r.sceneFramebuffer);
        Gl::GenRenderbuffers(1, &r.sceneColor);
        Gl::GenRenderbuffers(1, &r.sceneDepth);
        Gl::GenFramebuffers(1, &r.resolveFramebuffer);
        Gl::GenTextures(1, &r.resolveTexture);
    }
    Gl::BindRenderbuffer(GL_RENDERBUFFER, r.sceneColor);
    Gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, r.samples, GL_RGBA8, width, height);
    Gl::BindRenderbuffer(GL_RENDERBUFFER, r.sceneDepth);
    Gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, r.samples, GL_DEPTH_COMPONENT24, width, height);
    Gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.sceneFramebuffer);
    Gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, r.sceneColor);
    Gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, r.sceneDepth);
    bool complete = Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    Gl::BindTexture(GL_TEXTURE_2D, r.resolveTexture);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.resolveFramebuffer);
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.resolveTexture, 0);
    complete = complete && Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        r.sceneTargetRefused = true;
        Engine::Log::Debug("Renderer: the driver cannot draw offscreen; the 3D view stays at full size");
        return false;
    }
    r.sceneWidth = width;
    r.sceneHeight = height;
    return true;
}

// What there is to draw, and what of it the camera sees.
void Renderer::GatherItems(Frame& frame) {
    Resources& r = *gpu;
    r.items.clear();
    if (!frame.camera) return;
    frame.flashes = PickFlashLights(frame.scene.Service<Engine::BreakFlashes>().Lit());
    stats.flashLights = static_cast<int>(frame.flashes.size());
    frame.viewProjection = frame.camera->ViewProjectionMatrix();
    const auto planes = FrustumPlanes(frame.viewProjection);
    const glm::vec3 eye = frame.camera->GetTransform().Position();
    const glm::vec3 forward = frame.camera->GetTransform().Forward();
    for (const Engine::MeshRenderer* renderer : frame.scene.FindObjectsOfType<Engine::MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->mesh || renderer->mesh->Indices().empty()) continue;
        if (!frame.camera->SeesLayer(renderer->layer)) continue;
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const Engine::Bounds bounds = renderer->mesh->GetBounds().Transformed(model);
        const bool visible = Intersects(planes, bounds);
        const float depth = glm::dot(bounds.Center() - eye, forward);
        const glm::vec3 halfSize = bounds.Size() * 0.5f;
        const float farDepth = depth + glm::dot(halfSize, glm::abs(forward));
        const auto& subMeshes = renderer->mesh->SubMeshes();
        for (std::size_t i = 0; i < subMeshes.size(); ++i)
            if (const Engine::Material* material = renderer->MaterialFor(i))
                r.items.push_back(
                    {renderer, renderer->mesh, material, subMeshes[i], model, bounds, visible, depth, farDepth});
    }
}

// The shadow map, from the main light, fitted to what the camera sees.
void Renderer::ShadowPass(Frame& frame) {
    Resources& r = *gpu;
    const Engine::Camera* camera = frame.camera;
    const Engine::Light* light = frame.light;
    const bool wantShadows = camera && light && r.shadowsUsable && light->shadows != Engine::EnLightShadows::NONE &&
                             light->shadowStrength > 0.0f;
    if (!wantShadows) return;
    Engine::Bounds casters, receivers;
    for (const DrawItem& item : r.items) {
        if (item.renderer->castShadows && !item.material->transparent) casters.Encapsulate(item.bounds);
        if (item.visible && item.renderer->receiveShadows && !item.material->unlit) receivers.Encapsulate(item.bounds);
    }
    const Engine::Platform& platform = frame.scene.GetPlatform();
    const float w = static_cast<float>(platform.ScreenWidth()), h = static_cast<float>(platform.ScreenHeight());
    const float nearDepth = std::max(camera->nearClipPlane, 0.01f);
    const float farDepth = std::max(std::min(camera->farClipPlane, frame.settings.shadowDistance), nearDepth + 0.01f);
    std::vector<glm::vec3> corners;
    for (const float depth : {nearDepth, farDepth})
        for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(w, 0), glm::vec2(0, h), glm::vec2(w, h)})
            corners.push_back(camera->ScreenToWorldPoint(glm::vec3(corner, depth)));
    frame.fit = FitShadow(light->Direction(), corners, casters, receivers, kShadowMapSize);
    if (!frame.fit.valid) return;
    stats.shadows = true;

    // The map is drawn again only when what it shows changed: the fit (light or view) or a caster.
    std::uint64_t key = 14695981039346656037ull;
    Mix(key, frame.fit.viewProjection);
    int casterCount = 0;
    for (const DrawItem& item : r.items) {
        if (!item.renderer->castShadows || item.material->transparent) continue;
        Mix(key, item.mesh->Id());
        Mix(key, item.mesh->Version());
        Mix(key, item.range.indexStart);
        Mix(key, item.range.indexCount);
        Mix(key, item.model);
        ++casterCount;
    }
    key |= 1;  // never 0, which means an empty map
    stats.shadowCasters = casterCount;
    if (key == r.shadowKey) return;
    r.shadowKey = key;
    stats.shadowMapDrawn = true;

    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    Gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LESS);
    Gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast, so open meshes do too; the offset keeps surfaces from shading themselves.
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_POLYGON_OFFSET_FILL);
    Gl::PolygonOffset(1.5f, 3.0f);
    Made(r.shadow).Use();
    r.shadow.Set("u_lightViewProjection", frame.fit.viewProjection);
    for (const DrawItem& item : r.items) {
        if (!item.renderer->castShadows || item.material->transparent) continue;
        const MeshCache::Entry* entry = r.meshes.Bind(*item.mesh);
        if (!entry) continue;
        r.shadow.Set("u_model", item.model);
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                         IndexOffset(item.range.indexStart));
        ++stats.drawCalls;
    }
    Gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// The camera's clear colour, where the 3D view goes.
void Renderer::BackgroundPass(Frame& frame) {
    Gl::BindFramebuffer(GL_FRAMEBUFFER, frame.viewTarget);
    Gl::Viewport(0, 0, frame.viewWidth, frame.viewHeight);
    const glm::vec4 clear = frame.camera ? frame.camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    Gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.camera) return;
    // The insets cover their rectangles whole: nearest depth there, so that the main view's meshes,
    // sky and sparks shade none of those pixels. Shrunk to whole pixels of a scaled view.
    const std::vector<Engine::Camera*> insets = Engine::Camera::Insets(frame.scene);
    if (insets.empty()) return;
    const float sx = static_cast<float>(frame.viewWidth) / static_cast<float>(frame.width);
    const float sy = static_cast<float>(frame.viewHeight) / static_cast<float>(frame.height);
    Gl::Enable(GL_SCISSOR_TEST);
    const GLfloat nearest = 0.0f;
    for (const PixelRect& at : InsetRects(frame.scene, insets, frame.width, frame.height)) {
        const auto x0 = static_cast<GLint>(std::ceil(static_cast<float>(at.x) * sx));
        const auto y0 = static_cast<GLint>(std::ceil(static_cast<float>(at.y) * sy));
        const auto x1 = static_cast<GLint>(std::floor(static_cast<float>(at.x + at.width) * sx));
        const auto y1 = static_cast<GLint>(std::floor(static_cast<float>(at.y + at.height) * sy));
        if (x1 <= x0 || y1 <= y0) continue;
        Gl::Scissor(x0, y0, x1 - x0, y1 - y0);
        Gl::ClearBufferfv(GL_DEPTH, 0, &nearest);
    }
    Gl::Disable(GL_SCISSOR_TEST);
}

// The sky, after the opaque meshes and at the far plane, so that it shades
// only the pixels they left uncovered.
void Renderer::SkyPass(Frame& frame) {
    Resources& r = *gpu;
    if (!frame.settings.drawSky) return;
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LEQUAL);
    Gl::DepthMask(GL_FALSE);
    Gl::Disable(GL_BLEND);
    Gl::Disable(GL_CULL_FACE);
    Made(r.sky).Use();
    r.sky.Set("u_inverseViewProjection", glm::inverse(frame.viewProjection));
    r.sky.Set("u_zenith", frame.settings.skyZenith);
    r.sky.Set("u_horizon", frame.settings.skyHorizon);
    Gl::BindVertexArray(r.emptyVao);
    Gl::DrawArrays(GL_TRIANGLES, 0, 3);
    Gl::DepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// The scene's opaque meshes near to far (what hides others is shaded first), or the transparent far to near.
void Renderer::MeshPass(Frame& frame, bool transparent) {
    Resources& r = *gpu;
    const Engine::Camera& camera = *frame.camera;
    const Engine::Light* light = frame.light;
    const Engine::RenderSettings& settings = frame.settings;
    if (!transparent)
        std::stable_sort(r.items.begin(), r.items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.material->transparent != b.material->transparent) return !a.material->transparent;
            return a.material->transparent ? a.depth > b.depth : a.farDepth < b.farDepth;
        });
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LEQUAL);
    Gl::CullFace(GL_BACK);
    const int shadowMode = !frame.fit.valid ? 0 : light->shadows == Engine::EnLightShadows::HARD ? 1 : 2;
    const int flashes = frame.flashes.empty() ? 0 : settings.mirror && settings.mirrorStrength > 0.0f ? 2 : 1;
    // The frame's uniforms go to a variant the first time this pass uses it.
    std::array<bool, std::tuple_size_v<decltype(r.lit)>> ready{};
    ShaderProgram* current = nullptr;
    const auto use = [&](std::size_t variant) -> ShaderProgram& {
        ShaderProgram& lit = r.lit[variant];
        if (current == &lit) return lit;
        current = &lit;
        Made(lit).Use();
        if (ready[variant]) return lit;
        ready[variant] = true;
        lit.Set("u_viewProjection", frame.viewProjection);
        lit.Set("u_cameraPosition", camera.GetTransform().Position());
        lit.Set("u_ambientSky", settings.ambientSky);
        lit.Set("u_ambientGround", settings.ambientGround);
        lit.Set("u_lightDirection", light ? light->Direction() : glm::vec3(0, -1, 0));
        lit.Set("u_lightColor", light ? glm::vec3(light->color) * std::max(light->intensity, 0.0f) : glm::vec3(0.0f));
        lit.Set("u_shadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
        lit.Set("u_lightViewProjection", frame.fit.viewProjection);
        lit.Set("u_shadowTexel", glm::vec2(1.0f / static_cast<float>(kShadowMapSize)));
        lit.Set("u_normalBias", frame.fit.texelSize * 1.5f);
        SetFlashes(lit, frame);
        lit.Set("u_mirrorHeight", settings.mirror ? settings.mirrorHeight : kNoMirrorHeight);
        lit.Set("u_mirrorStrength", std::clamp(settings.mirrorStrength, 0.0f, 1.0f));
        lit.Set("u_time", static_cast<float>(std::fmod(frame.scene.GetTime().time, 1000.0)));
        return lit;
    };
    Gl::ActiveTexture(GL_TEXTURE1);
    Gl::BindTexture(GL_TEXTURE_2D, r.shadowMap);
    Gl::ActiveTexture(GL_TEXTURE0);
    if (transparent) {
        Gl::Enable(GL_BLEND);
        Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Gl::DepthMask(GL_FALSE);
    } else {
        Gl::Disable(GL_BLEND);
        Gl::DepthMask(GL_TRUE);
    }
    // What decides where the opaque meshes show: the view, the insets' rectangles and every opaque mesh.
    std::uint64_t view = 14695981039346656037ull;
    if (!transparent) {
        Mix(view, frame.viewProjection);
        Mix(view, frame.viewWidth);
        Mix(view, frame.viewHeight);
        for (const PixelRect& at :
             InsetRects(frame.scene, Engine::Camera::Insets(frame.scene), frame.width, frame.height))
            Mix(view, at);
        for (const DrawItem& item : r.items) {
            if (!item.visible || item.material->transparent) continue;
            Mix(view, item.mesh->Id());
            Mix(view, item.mesh->Version());
            Mix(view, item.range.indexStart);
            Mix(view, item.range.indexCount);
            Mix(view, item.model);
            Mix(view, item.material->doubleSided);
        }
    }
    for (const DrawItem& item : r.items) {
        if (!item.visible || item.material->transparent != transparent) continue;
        const Engine::Material& material = *item.material;
        Occlusion* seen = nullptr;
        if (!transparent) {
            seen = &r.occlusion[{item.renderer, item.range.indexStart}];
            seen->lastUsed = r.framesDrawn;
            if (seen->pending) {
                GLuint available = GL_FALSE;
                Gl::GetQueryObjectuiv(seen->query, GL_QUERY_RESULT_AVAILABLE, &available);
                if (available == GL_TRUE) {
                    GLuint any = 1;
                    Gl::GetQueryObjectuiv(seen->query, GL_QUERY_RESULT, &any);
                    seen->pending = false;
                    seen->answered = true;
                    seen->hidden = any == 0;
                    seen->answeredKey = seen->pendingKey;
                }
            }
            if (seen->answered && seen->hidden && seen->answeredKey == view) {
                ++stats.meshesHidden;
                continue;
            }
        }
        const MeshCache::Entry* entry = r.meshes.Bind(*item.mesh);
        if (!entry) continue;
        if (material.doubleSided) {
            Gl::Disable(GL_CULL_FACE);
        } else {
            Gl::Enable(GL_CULL_FACE);
        }
        // A mirroring transform turns the winding around.
        Gl::FrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW);
        ShaderProgram& lit = use(material.unlit                  ? kUnlitVariant
                                 : item.renderer->receiveShadows ? LitVariant(shadowMode, flashes)
                                                                 : LitVariant(0, flashes));
        lit.Set("u_model", item.model);
        lit.Set("u_normalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
        lit.Set("u_color", material.color);
        lit.Set("u_transparent", material.transparent ? 1.0f : 0.0f);
        lit.Set("u_smoothness", std::clamp(material.smoothness, 0.0f, 1.0f));
        lit.Set("u_uvTransform", material.GetVector(Engine::Material::MAIN_TEX_ST, glm::vec4(1, 1, 0, 0)));
        Gl::BindTexture(GL_TEXTURE_2D, r.textures.Get(material.MainTexture()));
        // Asked again only when there is no answer for this view yet and none on the way.
        const bool ask = seen && !seen->pending && !(seen->answered && seen->answeredKey == view);
        if (ask) {
            if (!seen->query) Gl::GenQueries(1, &seen->query);
            Gl::BeginQuery(GL_ANY_SAMPLES_PASSED, seen->query);
        }
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                         IndexOffset(item.range.indexStart));
        if (ask) {
            Gl::EndQuery(GL_ANY_SAMPLES_PASSED);
            seen->pending = true;
            seen->pendingKey = view;
        }
        ++stats.drawCalls;
        ++stats.meshesDrawn;
        stats.meshTriangles += static_cast<int>(item.range.indexCount / 3);
    }
    Gl::FrontFace(GL_CCW);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
    // Meshes gone for a while give their queries back.
    if (!transparent && r.framesDrawn % 600 == 599)
        for (auto it = r.occlusion.begin(); it != r.occlusion.end();) {
            if (r.framesDrawn - it->second.lastUsed < 600) {
                ++it;
                continue;
            }
            Gl::DeleteQueries(1, &it->second.query);
            it = r.occlusion.erase(it);
        }
}

// Every particle and trail of every system in one draw, after the meshes so
// that what stands in front hides them; they write no depth.
void Renderer::ParticlePass(Frame& frame) {
    Resources& r = *gpu;
    const auto& particleIndices = r.particleBuilder.Indices();
    if (particleIndices.empty()) return;
    Gl::Enable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl::DepthMask(GL_FALSE);
    Made(r.particles).Use();
    r.particles.Set("u_viewProjection", frame.viewProjection);
    SetFlashes(r.particles, frame);
    Gl::BindVertexArray(r.particleVao);
    Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices.size()), GL_UNSIGNED_INT, nullptr);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particleSprites = static_cast<int>(r.particleBuilder.Sprites());
    stats.particleTrails = static_cast<int>(r.particleBuilder.Ribbons());
}

// Every particle and trail of the frame, built on the CPU and handed to the GPU once for all its draws.
void Renderer::UploadParticles(Frame& frame) {
    Resources& r = *gpu;
    const Engine::Transform& eye = frame.camera->GetTransform();
    r.particleBuilder.Build(frame.scene, eye.Position(), eye.Right(), eye.Up(), frame.camera->cullingMask);
    const auto& particleVertices = r.particleBuilder.Vertices();
    const auto& particleIndices = r.particleBuilder.Indices();
    if (particleIndices.empty()) return;
    for (const ParticleVertex& vertex : particleVertices) frame.sparks.Encapsulate(vertex.position);
    Gl::BindVertexArray(r.particleVao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                   particleVertices.data(), GL_STREAM_DRAW);
    Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndices.size() * sizeof(std::uint32_t)),
                   particleIndices.data(), GL_STREAM_DRAW);
    Gl::BindVertexArray(0);
}

void Renderer::SetFlashes(ShaderProgram& program, const Frame& frame) {
    static constexpr std::array<const char*, kMaxFlashLights> positions = {"u_flashPosition[0]", "u_flashPosition[1]",
                                                                           "u_flashPosition[2]", "u_flashPosition[3]",
                                                                           "u_flashPosition[4]", "u_flashPosition[5]"};
    static constexpr std::array<const char*, kMaxFlashLights> colors = {"u_flashColor[0]", "u_flashColor[1]",
                                                                        "u_flashColor[2]", "u_flashColor[3]",
                                                                        "u_flashColor[4]", "u_flashColor[5]"};
    const int count = std::min(static_cast<int>(frame.flashes.size()), kMaxFlashLights);
    program.Set("u_flashCount", count);
    program.Set("u_flashReach", std::max(frame.settings.flashReach, 0.01f));
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        program.Set(positions[at], frame.flashes[at].position);
        program.Set(colors[at], frame.flashes[at].color);
    }
}

// The sparks once more, mirrored in the scene's still water, dimmed and broken by its swells;
// drawn at the water's depth, so only where the water shows.
void Renderer::ReflectionPass(Frame& frame) {
    Resources& r = *gpu;
    const Engine::RenderSettings& settings = frame.settings;
    const auto count = static_cast<GLsizei>(r.particleBuilder.Indices().size());
    const glm::vec3 eye = frame.camera->GetTransform().Position();
    if (!settings.mirror || settings.mirrorStrength <= 0.0f || count == 0 || eye.y <= settings.mirrorHeight) return;
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LEQUAL);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl::DepthMask(GL_FALSE);
    ShaderProgram& mirrored = Made(r.mirroredParticles);
    mirrored.Use();
    mirrored.Set("u_viewProjection", frame.viewProjection);
    SetFlashes(mirrored, frame);
    mirrored.Set("u_mirrorHeight", settings.mirrorHeight);
    mirrored.Set("u_mirrorStrength", std::clamp(settings.mirrorStrength, 0.0f, 1.0f));
    mirrored.Set("u_eye", eye);
    mirrored.Set("u_time", static_cast<float>(std::fmod(frame.scene.GetTime().time, 1000.0)));
    Gl::BindVertexArray(r.particleVao);
    Gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.reflection = true;
}

// A glow around the bright sparks: only what is bright, drawn small, its mipmaps made for AddGlow
// to blur with. One small target and no blur passes: on a tiler every change of target costs.
void Renderer::GlowPass(Frame& frame) {
    Resources& r = *gpu;
    const auto count = static_cast<GLsizei>(r.particleBuilder.Indices().size());
    frame.glow = BloomFor(r.scale.Quality(), r.scale.Scale());
    if (!glowAllowed || !frame.glow.On() || count == 0) return;
    const int w = std::max(1, frame.viewWidth / frame.glow.divisor);
    const int h = std::max(1, frame.viewHeight / frame.glow.divisor);
    if (!GlowTarget(w, h)) return;
    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.glowFramebuffer);
    Gl::Viewport(0, 0, w, h);
    Gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT);
    // No depth at this size: a spark behind a roof glows through it, which a night sky rarely shows.
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    // The brightest spark at each texel, not their sum: a dense burst glows in its colour instead of white.
    Gl::Enable(GL_BLEND);
    Gl::BlendEquation(GL_MAX);
    Gl::DepthMask(GL_FALSE);
    ShaderProgram& bright = Made(r.glowParticles);
    bright.Use();
    bright.Set("u_viewProjection", frame.viewProjection);
    SetFlashes(bright, frame);
    bright.Set("u_bloomThreshold", kBloomThreshold);
    Gl::BindVertexArray(r.particleVao);
    Gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    Gl::BlendEquation(GL_FUNC_ADD);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
    Gl::BindTexture(GL_TEXTURE_2D, r.glowTexture);
    Gl::GenerateMipmap(GL_TEXTURE_2D);
    ++stats.drawCalls;
    stats.glowDrawCalls = 1;
    frame.glowReady = true;
}

// The glow made by GlowPass, blurred by sampling its coarser mipmaps, added over the 3D view.
void Renderer::AddGlow(Frame& frame) {
    Resources& r = *gpu;
    if (!frame.glowReady) return;
    // Only where the glow can reach: the rest of the view would add zero.
    const PixelRect reach =
        GlowReach(frame.glow, frame.sparks, frame.viewProjection, frame.viewWidth, frame.viewHeight);
    if (reach.Empty()) return;
    Gl::Enable(GL_SCISSOR_TEST);
    Gl::Scissor(reach.x, reach.y, reach.width, reach.height);
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE);
    Made(r.glow).Use();
    r.glow.Set("u_strength", kBloomStrength);
    r.glow.Set("u_texel", glm::vec2(1.0f / static_cast<float>(r.glowWidth), 1.0f / static_cast<float>(r.glowHeight)));
    Gl::ActiveTexture(GL_TEXTURE0);
    Gl::BindTexture(GL_TEXTURE_2D, r.glowTexture);
    Gl::BindVertexArray(r.emptyVao);
    Gl::DrawArrays(GL_TRIANGLES, 0, 3);
    Gl::Disable(GL_BLEND);
    Gl::Disable(GL_SCISSOR_TEST);
    ++stats.drawCalls;
    ++stats.glowDrawCalls;
}

bool Renderer::GlowTarget(int width, int height) {
    Resources& r = *gpu;
    if (r.glowRefused) return false;
    if (r.glowFramebuffer && r.glowWidth == width && r.glowHeight == height) return true;
    if (!r.glowFramebuffer) {
        Gl::GenFramebuffers(1, &r.glowFramebuffer);
        Gl::GenTextures(1, &r.glowTexture);
    }
    Gl::BindTexture(GL_TEXTURE_2D, r.glowTexture);
    Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Gl::GenerateMipmap(GL_TEXTURE_2D);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.glowFramebuffer);
    Gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.glowTexture, 0);
    if (Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        r.glowRefused = true;
        Engine::Log::Debug("Renderer: the driver cannot draw the glow's target; drawing without it");
        return false;
    }
    r.glowWidth = width;
    r.glowHeight = height;
    return true;
}

// A scaled 3D view, resolved and stretched over the whole framebuffer.
void Renderer::ComposePass(Frame& frame) {
    Resources& r = *gpu;
    if (frame.viewTarget == frame.target) return;
    Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFramebuffer);
    Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFramebuffer);
    Gl::BlitFramebuffer(0, 0, frame.viewWidth, frame.viewHeight, 0, 0, frame.viewWidth, frame.viewHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, frame.target);
    Gl::Viewport(0, 0, frame.width, frame.height);
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Disable(GL_BLEND);
    Made(r.compose).Use();
    Gl::ActiveTexture(GL_TEXTURE0);
    Gl::BindTexture(GL_TEXTURE_2D, r.resolveTexture);
    Gl::BindVertexArray(r.emptyVao);
    Gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Each inset camera over the finished 3D view, in its own viewport: cleared to
// its background, the sky, and its layers' particles; cheap enough to sit
// beside a full frame (no meshes, no shadow map, always at full resolution).
void Renderer::InsetPass(Frame& frame) {
    Resources& r = *gpu;
    const std::vector<Engine::Camera*> insets = Engine::Camera::Insets(frame.scene);
    if (insets.empty()) return;
    const std::vector<PixelRect> rects = InsetRects(frame.scene, insets, frame.width, frame.height);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, frame.target);
    Gl::Enable(GL_SCISSOR_TEST);
    for (std::size_t i = 0; i < insets.size(); ++i) {
        const Engine::Camera* camera = insets[i];
        const PixelRect& at = rects[i];
        if (at.Empty()) continue;
        Gl::Viewport(at.x, at.y, at.width, at.height);
        Gl::Scissor(at.x, at.y, at.width, at.height);
        Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The sky covers the whole rectangle, so it needs no clear under it; nor does depth, which
        // nothing here writes (a scissored clear is a full draw of the rectangle on software GL).
        if (!frame.settings.drawSky) {
            const glm::vec4 clear = camera->backgroundColor;
            Gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
            Gl::Clear(GL_COLOR_BUFFER_BIT);
        }
        ++stats.insets;
        const glm::mat4 viewProjection = camera->ViewProjectionMatrix();
        Gl::Disable(GL_CULL_FACE);
        if (frame.settings.drawSky) {
            Gl::Disable(GL_DEPTH_TEST);
            Gl::Disable(GL_BLEND);
            Made(r.sky).Use();
            r.sky.Set("u_inverseViewProjection", glm::inverse(viewProjection));
            r.sky.Set("u_zenith", frame.settings.skyZenith);
            r.sky.Set("u_horizon", frame.settings.skyHorizon);
            Gl::BindVertexArray(r.emptyVao);
            Gl::DrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
        }
        const Engine::Transform& eye = camera->GetTransform();
        r.particleBuilder.Build(frame.scene, eye.Position(), eye.Right(), eye.Up(), camera->cullingMask);
        const auto& vertices = r.particleBuilder.Vertices();
        const auto& indices = r.particleBuilder.Indices();
        if (indices.empty()) continue;
        // Against an empty depth buffer every spark would pass: no test at all draws the same.
        Gl::Disable(GL_DEPTH_TEST);
        Gl::Enable(GL_BLEND);
        Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Gl::DepthMask(GL_FALSE);
        Made(r.particles).Use();
        r.particles.Set("u_viewProjection", viewProjection);
        Gl::BindVertexArray(r.particleVao);
        Gl::BindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
        Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ParticleVertex)),
                       vertices.data(), GL_STREAM_DRAW);
        Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                       indices.data(), GL_STREAM_DRAW);
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.insetParticles += static_cast<int>(r.particleBuilder.Sprites());
        Gl::DepthMask(GL_TRUE);
        Gl::Disable(GL_BLEND);
    }
    Gl::Disable(GL_SCISSOR_TEST);
    Gl::Disable(GL_DEPTH_TEST);
}

// The UI on top, laid out in the scene's screen pixels.
// The UI's triangles and pictures, ahead of its drawing: the CPU work (and the uploads of pictures met
// for the first time) goes on while the GL still fills the passes begun before.
void Renderer::BuildUi(Frame& frame) {
    Resources& r = *gpu;
    r.atlas.BeginFrame();
    r.uiBuilder.Build(frame.scene);
    Gl::ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : r.uiBuilder.Batches())
        r.textures.Get(batch.texture, batch.texture != &r.atlas.GetTexture());
}

void Renderer::UiPass(Frame& frame) {
    Resources& r = *gpu;
    Gl::BindFramebuffer(GL_FRAMEBUFFER, frame.target);
    Gl::Viewport(0, 0, frame.width, frame.height);
    const auto& vertices = r.uiBuilder.Vertices();
    stats.uiVertices = static_cast<int>(vertices.size());
    if (vertices.empty()) return;
    const Engine::Platform& platform = frame.scene.GetPlatform();
    const glm::vec2 screen(static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight()));
    const glm::vec2 toPixels = glm::vec2(static_cast<float>(frame.width), static_cast<float>(frame.height)) / screen;
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Made(r.ui).Use();
    r.ui.Set("u_screenSize", screen);
    Gl::BindVertexArray(r.uiVao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, r.uiBuffer);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                   GL_STREAM_DRAW);
    Gl::ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : r.uiBuilder.Batches()) {
        if (batch.clip) {
            const auto x0 = static_cast<GLint>(std::floor(batch.clip->x * toPixels.x));
            const auto y0 = static_cast<GLint>(std::floor(batch.clip->y * toPixels.y));
            const auto x1 = static_cast<GLint>(std::ceil(batch.clip->XMax() * toPixels.x));
            const auto y1 = static_cast<GLint>(std::ceil(batch.clip->YMax() * toPixels.y));
            Gl::Enable(GL_SCISSOR_TEST);
            Gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            Gl::Disable(GL_SCISSOR_TEST);
        }
        // The glyph atlas is drawn at the size it was rasterised for; pictures may shrink, so they get mipmaps.
        const bool mipmaps = batch.texture != &r.atlas.GetTexture();
        Gl::BindTexture(GL_TEXTURE_2D, r.textures.Get(batch.texture, mipmaps));
        Gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    Gl::Disable(GL_SCISSOR_TEST);
    Gl::Disable(GL_BLEND);
}

// After the first frame, which uploads only what it draws: the scene's other textures, a few a
// frame, so that a screen shown later does not stall its first frame on them; no more of them than
// kUploadAheadHeld waits undrawn in the GL (see TextureCache::UploadAhead).
void Renderer::UploadAheadPass(Frame& frame) {
    Resources& r = *gpu;
    if (r.framesDrawn == 0) return;
    if (!r.texturesWaiting && r.framesDrawn % kUploadAheadEvery != 1) return;
    r.wanted.clear();
    for (const Engine::Transform* root : frame.scene.Roots()) {
        const Engine::GameObject& object = root->GetGameObject();
        for (const Engine::MeshRenderer* renderer : object.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            if (!renderer->mesh) continue;
            for (std::size_t i = 0; i < renderer->mesh->SubMeshes().size(); ++i)
                if (const Engine::Material* material = renderer->MaterialFor(i))
                    if (const Engine::Texture* texture = material->MainTexture()) r.wanted.push_back(texture);
        }
        for (const Engine::Image* image : object.GetComponentsInChildren<Engine::Image>(true))
            if (image->sprite && image->sprite->GetTexture()) r.wanted.push_back(image->sprite->GetTexture());
    }
    // Each texture once, in the order first met: the scene's own order, near enough to the order screens show.
    std::unordered_set<const Engine::Texture*> seen;
    r.wanted.erase(std::remove_if(r.wanted.begin(), r.wanted.end(),
                                  [&](const Engine::Texture* t) { return !seen.insert(t).second; }),
                   r.wanted.end());
    const TextureCache::Ahead ahead = r.textures.UploadAhead(r.wanted, kUploadAheadBudget, kUploadAheadHeld);
    r.texturesWaiting = ahead.waiting > 0;
    stats.texturesPrefetched = ahead.uploaded;
    stats.prefetchedBytes = ahead.bytes;
    stats.texturesWaiting = ahead.waiting;
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) *
                                     static_cast<std::size_t>(std::max(height, 0)) * 4u);
    if (pixels.empty()) return pixels;
    Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace App
