/*
 * Works out how many screen pixels a canvas unit covers and lays out the UI tree when that answer
 * may have changed. RefreshLayout records the screen and scaling settings it ran for; LateUpdate
 * compares the current ones with that record and runs it again on a difference. Enabling registers
 * the canvas with the scene's event system, which supplies the draw order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OrientationLayout.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Parents are added before their children, so the list runs from back to front. An inactive object
// cuts off its whole subtree unless includeInactive is set; a disabled graphic on an active object
// is still listed.
void Collect(const GameObject& go, bool includeInactive, std::vector<Graphic*>& out) {
    if (!includeInactive && !go.ActiveInHierarchy()) return;
    for (Graphic* g : go.GetComponents<Graphic>()) out.push_back(g);
    const Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i).GetGameObject(), includeInactive, out);
}

}  // namespace

float Canvas::ScaleFactor() const {
    const glm::vec2 screen = ScreenSize();
    const glm::vec2 reference = OrientedReference();
    // A zero size would divide by zero or take log2 of zero below, so the scale falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    if (scaleMode == EnScaleMode::EXPAND) return std::min(screen.x / reference.x, screen.y / reference.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screen.x / reference.x);
    const float byHeight = std::log2(screen.y / reference.y);
    // Blending in log space lets halving and doubling cancel out: a 540x3840 screen against
    // 1080x1920 gives -1 and 1, which at match 0.5 yield 0 and a factor of 1, where a plain
    // average would give 1.25.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

glm::vec2 Canvas::OrientedReference() const {
    // Swaps the axes when screen and reference differ in orientation: a 1920x1080 screen turns
    // 1080x1920 into 1920x1080. A square counts as portrait.
    const bool turned = followOrientation && IsLandscape() != (referenceResolution.x > referenceResolution.y);
    return turned ? glm::vec2(referenceResolution.y, referenceResolution.x) : referenceResolution;
}

bool Canvas::IsLandscape() const {
    const glm::vec2 screen = ScreenSize();
    return screen.x > screen.y;
}

glm::vec2 Canvas::ScreenSize() const {
    const Platform& platform = GetScene().GetPlatform();
    return {static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight())};
}

RectTransform* Canvas::Root() const { return RectTransform::Of(&GetTransform()); }

void Canvas::RefreshLayout() {
    laidOutScreen = ScreenSize();
    laidOutReference = referenceResolution;
    laidOutMatch = matchWidthOrHeight;
    laidOutMode = scaleMode;
    laidOutOrientation = followOrientation;
    // Layouts that differ by orientation go on first, so the pass below places them.
    const bool landscape = IsLandscape();
    for (OrientationLayout* layout : GetGameObject().GetComponentsInChildren<OrientationLayout>(true))
        layout->Follow(landscape);
    if (RectTransform* root = Root()) root->RefreshLayout();
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out, bool includeInactive) const {
    Collect(GetGameObject(), includeInactive, out);
}

std::vector<Canvas*> Canvas::InDrawOrder(Scene& scene) { return scene.Events().Canvases(); }

void Canvas::Awake() {
    if (!Root())
        Log::Debug("Canvas on '" + GetGameObject().Name() +
                   "' has no RectTransform to drive; create the object with CreateObject<RectTransform>");
}

void Canvas::OnEnable() {
    GetScene().Events().RegisterCanvas(*this);
    RefreshLayout();
}

// A whole-tree layout costs in proportion to the UI; only a new screen or scaling needs one.
void Canvas::LateUpdate() {
    if (ScreenSize() != laidOutScreen || referenceResolution != laidOutReference ||
        matchWidthOrHeight != laidOutMatch || scaleMode != laidOutMode || followOrientation != laidOutOrientation)
        RefreshLayout();
}

}  // namespace Engine
