#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

namespace Engine {

class Scene;

// A perspective camera that looks along its transform's Forward() (+Z), with
// Up() (+Y) up the screen and Right() (+X) to the right; the aspect follows
// the platform's screen. Scale on the transform is ignored.
//
// Matrices are ready for OpenGL as they are: ViewMatrix() maps the world into
// GL eye space (x right, y up, looking down -Z); it mirrors z, since the world
// frame (x right, y up, z ahead) is left-handed, so the triangle a viewer sees
// counter-clockwise in the world is counter-clockwise on screen.
// ProjectionMatrix() is the usual right-handed GL perspective with depth
// -1..1 in NDC. Column-major, column vectors: clip = P * V * world.
//
// Screen points are pixels with the origin at the bottom-left corner and y up,
// the same as UI world positions.
//
// A camera may draw into part of the screen only (its viewport): the lens,
// the aspect and the screen points are then those of that rectangle, and the
// renderer draws it over the main view (an inset). Each camera draws only the
// layers of its cullingMask.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;                             // vertical, degrees; used within [0.01, 179]
    float nearClipPlane = 0.3f;                            // world units; used no closer than 0.0001
    float farClipPlane = 1000.0f;                          // world units; used at least a little beyond the near plane
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // RGBA 0..1, what the renderer clears to
    bool isMain = false;                                   // picked by Main before cameras without the flag
    // The screen shape (width over height) fieldOfView is authored for; 0 (the default) keeps
    // fieldOfView vertical on every screen. When set, a narrower screen keeps the authored
    // width in view (the vertical field grows), and a wider one narrows the vertical field
    // by (referenceAspect / aspect) ^ widerFit: 0 keeps it, 1 keeps the authored width.
    float referenceAspect = 0.0f;
    float widerFit = 0.5f;  // used within [0, 1]
    // Where on the screen it draws, in shares of the screen's width and height (origin
    // bottom-left); the whole screen by default. Used cut to the screen.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // The layers it draws, bit n for layer n (see MeshRenderer::layer, ParticleSystem::layer); all by default.
    std::uint32_t cullingMask = ~std::uint32_t{0};

    // The main camera: the first active-and-enabled Camera flagged isMain,
    // else the first active-and-enabled one (depth first, roots in order);
    // nullptr when there is none. Do not keep the pointer; keep a Ref.
    static Camera* Main(const Scene& scene);
    // The cameras drawn over the main view: active and enabled, not Main, with a
    // viewport that covers part of the screen, in the order they were enabled.
    static std::vector<Camera*> Insets(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

    // The viewport in screen pixels, cut to the screen; empty when nothing of it is on the screen.
    Rect PixelRect() const;
    // The viewport covers less than the whole screen.
    bool IsInset() const;
    // Whether it draws objects of that layer (0..31; any other, never).
    bool SeesLayer(int layer) const;

    // The viewport's width over its height (the screen's when the viewport is empty).
    float Aspect() const;
    // The vertical field of view in degrees the lens uses on this screen (see referenceAspect).
    float EffectiveFieldOfView() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // x, y: screen pixels (within PixelRect for points in view); z: distance in front of the camera along Forward(),
    // in world units (negative behind it, where x and y are mirrored, and
    // unbounded for a point in the camera's own plane).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: the world point at screen pixels (x, y) and distance z in front.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through screen pixels, unit direction, away
    // from the camera. Pixels outside the screen give rays outside the view.
    Ray ScreenPointToRay(const glm::vec2& screenPixels) const;

private:
    struct Lens {
        float tanHalfFov;
        float aspect;
        float nearPlane;
        float farPlane;
    };
    Lens UsableLens() const;
    // Camera space (x right, y up, z ahead) of the point at screen pixels and depth.
    glm::vec3 ScreenToCameraSpace(const glm::vec2& screenPixels, float depth) const;
};

}  // namespace Engine
