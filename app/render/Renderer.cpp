#include "app/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "app/render/GlyphAtlas.h"
#include "app/render/MeshCache.h"
#include "app/render/ParticleMeshBuilder.h"
#include "app/render/ShaderProgram.h"
#include "app/render/Shaders.h"
#include "app/render/ShadowFit.h"
#include "app/render/TextureCache.h"
#include "app/render/UiMeshBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/Light.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace App {

namespace {

constexpr int kShadowMapSize = 2048;

struct DrawItem {
    const Engine::MeshRenderer* renderer;
    const Engine::Mesh* mesh;
    const Engine::Material* material;
    Engine::SubMesh range;
    glm::mat4 model;
    Engine::Bounds bounds;  // world space, of the whole mesh
    bool visible;
    float depth;  // along the camera's view, for sorting the transparent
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

const void* IndexOffset(std::uint32_t first) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t));
}

}  // namespace

struct Renderer::Resources {
    ShaderProgram lit, shadow, sky, ui, particles;
    TextureCache textures;
    MeshCache meshes;
    GlyphAtlas atlas;
    UiMeshBuilder uiBuilder{atlas};
    GLuint shadowMap = 0, shadowFramebuffer = 0;
    bool shadowsUsable = false;
    GLuint emptyVao = 0, uiVao = 0, uiBuffer = 0;
    GLuint particleVao = 0, particleBuffer = 0, particleIndices = 0;
    ParticleMeshBuilder particleBuilder;
    std::vector<DrawItem> items;

    ~Resources() {
        Gl::DeleteFramebuffers(1, &shadowFramebuffer);
        Gl::DeleteTextures(1, &shadowMap);
        Gl::DeleteVertexArrays(1, &emptyVao);
        Gl::DeleteVertexArrays(1, &uiVao);
        Gl::DeleteBuffers(1, &uiBuffer);
        Gl::DeleteVertexArrays(1, &particleVao);
        Gl::DeleteBuffers(1, &particleBuffer);
        Gl::DeleteBuffers(1, &particleIndices);
    }
};

std::unique_ptr<Renderer> Renderer::Create(Gl::ProcLoader loader, std::string* error) {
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

bool Renderer::Init(std::string* error) {
    Resources& r = *gpu;
    if (!r.lit.Build("lit", Shaders::kLitVertex, Shaders::kLitFragment, error) ||
        !r.shadow.Build("shadow", Shaders::kShadowVertex, Shaders::kShadowFragment, error) ||
        !r.sky.Build("sky", Shaders::kSkyVertex, Shaders::kSkyFragment, error) ||
        !r.ui.Build("ui", Shaders::kUiVertex, Shaders::kUiFragment, error) ||
        !r.particles.Build("particles", Shaders::kParticleVertex, Shaders::kParticleFragment, error))
        return false;
    r.lit.Use();
    r.lit.Set("u_mainTex", 0);
    r.lit.Set("u_shadowMap", 1);
    r.ui.Use();
    r.ui.Set("u_texture", 0);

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

std::string Renderer::Description() const {
    const auto text = [](GLenum name) {
        const GLubyte* value = Gl::GetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

// What the passes of one frame share.
struct Renderer::Frame {
    Engine::Scene& scene;
    int width = 1, height = 1;  // of the target framebuffer, in pixels
    GLuint target = 0;          // the framebuffer bound when Render was called
    const Engine::Camera* camera = nullptr;
    const Engine::Light* light = nullptr;
    const Engine::RenderSettings& settings;
    glm::mat4 viewProjection{1.0f};
    ShadowFit fit;
};

void Renderer::Render(Engine::Scene& scene, int width, int height) {
    stats = {};
    Frame frame{.scene = scene,
                .width = std::max(width, 1),
                .height = std::max(height, 1),
                .camera = Engine::Camera::Main(scene),
                .light = Engine::Light::Main(scene),
                .settings = scene.Service<Engine::RenderSettings>()};
    GLint target = 0;
    Gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    frame.target = static_cast<GLuint>(target);
    Gl::Disable(GL_SCISSOR_TEST);
    Gl::Disable(GL_BLEND);
    Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Gl::DepthMask(GL_TRUE);

    GatherItems(frame);
    ShadowPass(frame);
    BackgroundPass(frame);
    if (frame.camera) {
        MeshPass(frame);
        ParticlePass(frame);
    }
    UiPass(frame);
    Gl::BindVertexArray(0);
    gpu->textures.EndFrame();
    gpu->meshes.EndFrame();
}

// What there is to draw, and what of it the camera sees.
void Renderer::GatherItems(Frame& frame) {
    Resources& r = *gpu;
    r.items.clear();
    if (!frame.camera) return;
    frame.viewProjection = frame.camera->ViewProjectionMatrix();
    const auto planes = FrustumPlanes(frame.viewProjection);
    const glm::vec3 eye = frame.camera->GetTransform().Position();
    const glm::vec3 forward = frame.camera->GetTransform().Forward();
    for (const Engine::MeshRenderer* renderer : frame.scene.FindObjectsOfType<Engine::MeshRenderer>()) {
        if (!renderer->Enabled() || !renderer->mesh || renderer->mesh->Indices().empty()) continue;
        const glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        const Engine::Bounds bounds = renderer->mesh->GetBounds().Transformed(model);
        const bool visible = Intersects(planes, bounds);
        const float depth = glm::dot(bounds.Center() - eye, forward);
        const auto& subMeshes = renderer->mesh->SubMeshes();
        for (std::size_t i = 0; i < subMeshes.size(); ++i)
            if (const Engine::Material* material = renderer->MaterialFor(i))
                r.items.push_back({renderer, renderer->mesh, material, subMeshes[i], model, bounds, visible, depth});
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

    Gl::BindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    Gl::Viewport(0, 0, kShadowMapSize, kShadowMapSize);
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LESS);
    Gl::Clear(GL_DEPTH_BUFFER_BIT);
    // Both faces cast, so open meshes do too; the offset keeps surfaces from shading themselves.
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_POLYGON_OFFSET_FILL);
    Gl::PolygonOffset(1.5f, 3.0f);
    r.shadow.Use();
    r.shadow.Set("u_lightViewProjection", frame.fit.viewProjection);
    for (const DrawItem& item : r.items) {
        if (!item.renderer->castShadows || item.material->transparent) continue;
        const MeshCache::Entry* entry = r.meshes.Bind(*item.mesh);
        if (!entry) continue;
        r.shadow.Set("u_model", item.model);
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                         IndexOffset(item.range.indexStart));
        ++stats.drawCalls;
        ++stats.shadowCasters;
    }
    Gl::Disable(GL_POLYGON_OFFSET_FILL);
    stats.shadows = true;
}

// The clear colour and the sky.
void Renderer::BackgroundPass(Frame& frame) {
    Resources& r = *gpu;
    Gl::BindFramebuffer(GL_FRAMEBUFFER, frame.target);
    Gl::Viewport(0, 0, frame.width, frame.height);
    const glm::vec4 clear = frame.camera ? frame.camera->backgroundColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    Gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
    Gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.camera || !frame.settings.drawSky) return;
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    r.sky.Use();
    r.sky.Set("u_inverseViewProjection", glm::inverse(frame.viewProjection));
    r.sky.Set("u_zenith", frame.settings.skyZenith);
    r.sky.Set("u_horizon", frame.settings.skyHorizon);
    Gl::BindVertexArray(r.emptyVao);
    Gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// The scene's meshes: opaque first, then the transparent from far to near.
void Renderer::MeshPass(Frame& frame) {
    Resources& r = *gpu;
    const Engine::Camera& camera = *frame.camera;
    const Engine::Light* light = frame.light;
    const Engine::RenderSettings& settings = frame.settings;
    std::stable_sort(r.items.begin(), r.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->transparent != b.material->transparent) return !a.material->transparent;
        return a.material->transparent && a.depth > b.depth;
    });
    Gl::Enable(GL_DEPTH_TEST);
    Gl::DepthFunc(GL_LEQUAL);
    Gl::CullFace(GL_BACK);
    r.lit.Use();
    r.lit.Set("u_viewProjection", frame.viewProjection);
    r.lit.Set("u_cameraPosition", camera.GetTransform().Position());
    r.lit.Set("u_ambientSky", settings.ambientSky);
    r.lit.Set("u_ambientGround", settings.ambientGround);
    r.lit.Set("u_lightDirection", light ? light->Direction() : glm::vec3(0, -1, 0));
    r.lit.Set("u_lightColor", light ? glm::vec3(light->color) * std::max(light->intensity, 0.0f) : glm::vec3(0.0f));
    const int shadowMode = !frame.fit.valid ? 0 : light->shadows == Engine::EnLightShadows::HARD ? 1 : 2;
    r.lit.Set("u_shadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    r.lit.Set("u_lightViewProjection", frame.fit.viewProjection);
    r.lit.Set("u_shadowTexel", glm::vec2(1.0f / static_cast<float>(kShadowMapSize)));
    r.lit.Set("u_normalBias", frame.fit.texelSize * 1.5f);
    Gl::ActiveTexture(GL_TEXTURE1);
    Gl::BindTexture(GL_TEXTURE_2D, r.shadowMap);
    Gl::ActiveTexture(GL_TEXTURE0);
    bool blending = false;
    for (const DrawItem& item : r.items) {
        if (!item.visible) continue;
        const Engine::Material& material = *item.material;
        if (material.transparent != blending) {
            blending = material.transparent;
            if (blending) {
                Gl::Enable(GL_BLEND);
                Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                Gl::DepthMask(GL_FALSE);
            } else {
                Gl::Disable(GL_BLEND);
                Gl::DepthMask(GL_TRUE);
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
        r.lit.Set("u_model", item.model);
        r.lit.Set("u_normalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
        r.lit.Set("u_color", material.color);
        r.lit.Set("u_unlit", material.unlit ? 1 : 0);
        r.lit.Set("u_transparent", material.transparent ? 1 : 0);
        r.lit.Set("u_smoothness", std::clamp(material.smoothness, 0.0f, 1.0f));
        r.lit.Set("u_uvTransform", material.GetVector(Engine::Material::MAIN_TEX_ST, glm::vec4(1, 1, 0, 0)));
        r.lit.Set("u_shadowMode", item.renderer->receiveShadows ? shadowMode : 0);
        Gl::BindTexture(GL_TEXTURE_2D, r.textures.Get(material.MainTexture()));
        Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.range.indexCount), GL_UNSIGNED_INT,
                         IndexOffset(item.range.indexStart));
        ++stats.drawCalls;
        ++stats.meshesDrawn;
    }
    Gl::FrontFace(GL_CCW);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
}

// Every particle and trail of every system in one draw, after the meshes so
// that what stands in front hides them; they write no depth.
void Renderer::ParticlePass(Frame& frame) {
    Resources& r = *gpu;
    const Engine::Transform& eye = frame.camera->GetTransform();
    r.particleBuilder.Build(frame.scene, eye.Position(), eye.Right(), eye.Up());
    const auto& particleVertices = r.particleBuilder.Vertices();
    const auto& particleIndices = r.particleBuilder.Indices();
    if (particleIndices.empty()) return;
    Gl::Enable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Gl::DepthMask(GL_FALSE);
    r.particles.Use();
    r.particles.Set("u_viewProjection", frame.viewProjection);
    Gl::BindVertexArray(r.particleVao);
    Gl::BindBuffer(GL_ARRAY_BUFFER, r.particleBuffer);
    Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                   particleVertices.data(), GL_STREAM_DRAW);
    Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleIndices.size() * sizeof(std::uint32_t)),
                   particleIndices.data(), GL_STREAM_DRAW);
    Gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(particleIndices.size()), GL_UNSIGNED_INT, nullptr);
    Gl::Disable(GL_BLEND);
    Gl::DepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.particleSprites = static_cast<int>(r.particleBuilder.Sprites());
    stats.particleTrails = static_cast<int>(r.particleBuilder.Ribbons());
}

// The UI on top, laid out in the scene's screen pixels.
void Renderer::UiPass(Frame& frame) {
    Resources& r = *gpu;
    r.atlas.BeginFrame();
    r.uiBuilder.Build(frame.scene);
    r.atlas.Flush();
    const auto& vertices = r.uiBuilder.Vertices();
    if (vertices.empty()) return;
    const Engine::Platform& platform = frame.scene.GetPlatform();
    const glm::vec2 screen(static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight()));
    const glm::vec2 toPixels = glm::vec2(static_cast<float>(frame.width), static_cast<float>(frame.height)) / screen;
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Disable(GL_CULL_FACE);
    Gl::Enable(GL_BLEND);
    Gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    r.ui.Use();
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

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(width, 0)) *
                                     static_cast<std::size_t>(std::max(height, 0)) * 4u);
    if (pixels.empty()) return pixels;
    Gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    Gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace App
