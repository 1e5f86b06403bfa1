/*
 * Turns a perspective camera's settings and transform into matrices, screen rectangles and picking
 * rays. Enabled cameras register with the scene's CameraRegistry, which Main and Insets search.
 * PixelRect feeds Aspect, which feeds EffectiveFieldOfView and then UsableLens; the projection and
 * the screen-to-world methods share that lens, so they agree even when the scene data is out of
 * range. Nothing is cached here, so a change to a field shows in the next call.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Engine {

void Camera::OnEnable() { GetScene().Service<CameraRegistry>().Add(this); }
void Camera::OnDisable() { GetScene().Service<CameraRegistry>().Remove(this); }

Camera* Camera::Main(const Scene& scene) {
    // Called many times a frame (every screen-anchored label): one flagged camera is the usual case.
    const CameraRegistry* registry = scene.FindService<CameraRegistry>();
    if (!registry || registry->Cameras().empty()) return nullptr;
    Camera* flagged = nullptr;
    int flaggedCount = 0;
    for (Camera* camera : registry->Cameras())
        if (camera->isMain) {
            flagged = camera;
            ++flaggedCount;
        }
    if (flaggedCount == 1) return flagged;
    // Ties and unflagged cameras go by the scene's order.
    Camera* first = nullptr;
    for (Camera* camera : scene.FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->isMain) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::Insets(const Scene& scene) {
    std::vector<Camera*> insets;
    const CameraRegistry* registry = scene.FindService<CameraRegistry>();
    if (!registry) return insets;
    const Camera* main = Main(scene);
    for (Camera* camera : registry->Cameras())
        if (camera != main && camera->IsInset()) insets.push_back(camera);
    return insets;
}

Rect Camera::PixelRect() const {
    const Platform& platform = GetScene().GetPlatform();
    const float w = static_cast<float>(platform.ScreenWidth()), h = static_cast<float>(platform.ScreenHeight());
    // Scene data may hold nonsense: NaN edges fall back to the screen's.
    const auto share = [](float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; };
    const float x0 = share(viewport.x, 0.0f), y0 = share(viewport.y, 0.0f);
    // Edges are clamped rather than sizes: x 0.5 with width 1 runs from 0.5 to 1, which is 500
    // pixels starting at 500 on a 1000 pixel screen. The max turns a negative width into an empty
    // rectangle.
    const float x1 = std::max(x0, share(viewport.x + viewport.width, 1.0f));
    const float y1 = std::max(y0, share(viewport.y + viewport.height, 1.0f));
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

bool Camera::IsInset() const {
    const Rect r = PixelRect();
    const Platform& platform = GetScene().GetPlatform();
    return r.x > 0.0f || r.y > 0.0f || r.XMax() < static_cast<float>(platform.ScreenWidth()) ||
           r.YMax() < static_cast<float>(platform.ScreenHeight());
}

// The range test has to come first, since shifting a 32-bit value by a negative count or by 32 and
// more is undefined.
bool Camera::SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }

float Camera::Aspect() const {
    const Rect r = PixelRect();
    if (r.width > 0.0f && r.height > 0.0f) return r.width / r.height;
    Platform& platform = GetScene().GetPlatform();
    return static_cast<float>(platform.ScreenWidth()) / static_cast<float>(platform.ScreenHeight());
}

float Camera::EffectiveFieldOfView() const {
    // Scene data may hold nonsense; a degenerate lens would turn every projection into inf or NaN.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
    const float aspect = Aspect();
    // The comparisons with 0 are negated so that NaN, which fails them, also ends here with the
    // plain fov.
    if (!(referenceAspect > 0.0f) || !std::isfinite(referenceAspect) || !(aspect > 0.0f) || !std::isfinite(aspect))
        return fov;
    const float fit = std::isfinite(widerFit) ? std::clamp(widerFit, 0.0f, 1.0f) : 0.5f;
    const float ratio = referenceAspect / aspect;
    // The tangent of the half angle is scaled because it, not the angle, is proportional to the
    // visible height. With 60 degrees and referenceAspect 2, a screen of aspect 1 gives ratio 2
    // and about 98 degrees; aspect 8 gives ratio 0.25, which a fit of 0.5 turns into 0.5 and about
    // 32 degrees.
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f) * (ratio > 1.0f ? ratio : std::pow(ratio, fit));
    return std::clamp(glm::degrees(2.0f * std::atan(tanHalf)), 0.01f, 179.0f);
}

Camera::Lens Camera::UsableLens() const {
    const float fov = EffectiveFieldOfView();
    const float nearPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.3f;
    // Keeps far strictly beyond near, since the projection divides by their difference: near 0.3
    // allows no far below about 0.3004.
    const float farPlane =
        std::isfinite(farClipPlane) ? std::max(farClipPlane, nearPlane * 1.001f + 1e-4f) : nearPlane + 1000.0f;
    return Lens{std::tan(glm::radians(fov) * 0.5f), Aspect(), nearPlane, farPlane};
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat3 toCamera = glm::mat3_cast(glm::conjugate(t.Rotation()));
    glm::mat4 view(toCamera);
    view[3] = glm::vec4(-(toCamera * t.Position()), 1.0f);
    // Camera space looks along +z; GL eye space looks along -z.
    const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flipZ * view;
}

glm::mat4 Camera::ProjectionMatrix() const {
    const Lens lens = UsableLens();
    return glm::perspectiveRH_NO(2.0f * std::atan(lens.tanHalfFov), lens.aspect, lens.nearPlane, lens.farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    // Through the very matrices the renderer draws with, so picking matches the picture.
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * eye;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const Rect r = PixelRect();
    const glm::vec2 pixels = glm::vec2(r.x, r.y) + (ndc * 0.5f + 0.5f) * glm::vec2(r.width, r.height);
    // Eye space looks down -z, so a point 5 units ahead has eye.z -5 and returns 5.
    return {pixels, -eye.z};
}

glm::vec3 Camera::ScreenToCameraSpace(const glm::vec2& screenPixels, float depth) const {
    const Lens lens = UsableLens();
    const Rect r = PixelRect();
    // An empty viewport maps every pixel to its middle rather than to inf.
    const glm::vec2 ndc(r.width > 0.0f ? 2.0f * (screenPixels.x - r.x) / r.width - 1.0f : 0.0f,
                        r.height > 0.0f ? 2.0f * (screenPixels.y - r.y) / r.height - 1.0f : 0.0f);
    // At depth 1 the view reaches tanHalfFov up and tanHalfFov * aspect sideways, growing in step
    // with depth. For tanHalfFov 1, aspect 2 and depth 10, ndc.x 0.5 lands 10 units to the right.
    return {ndc.x * lens.tanHalfFov * lens.aspect * depth, ndc.y * lens.tanHalfFov * depth, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * ScreenToCameraSpace(glm::vec2(screen), screen.z);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPixels) const {
    const Transform& t = GetTransform();
    const glm::vec3 onNearPlane = ScreenToCameraSpace(screenPixels, UsableLens().nearPlane);
    const glm::quat rotation = t.Rotation();
    // The offset from the camera to the near plane point doubles as the direction; nearPlane is at
    // least 0.0001, so normalize is not given a zero vector.
    return Ray{t.Position() + rotation * onNearPlane, glm::normalize(rotation * onNearPlane)};
}

}  // namespace Engine
