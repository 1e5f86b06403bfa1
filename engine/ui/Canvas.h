#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Graphic;
class RectTransform;
class Scene;

// The root of a UI tree: put it on a root object made with
// CreateObject<RectTransform>. It sizes that RectTransform to the screen in
// canvas units, so the UI below lays out in reference pixels whatever the
// window, and places it so that world positions below are screen pixels.
// A Canvas below another RectTransform drives nothing; its UI belongs to the
// canvas above.
class Canvas final : public Component {
public:
    // The screen the UI is authored for (portrait phone).
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // How the reference resolution meets the screen.
    enum class EnScaleMode {
        MATCH_WIDTH_OR_HEIGHT,  // a blend of the two ratios by matchWidthOrHeight
        EXPAND,                 // the smaller ratio: the whole reference fits, so nothing authored inside it leaves
    };
    EnScaleMode scaleMode = EnScaleMode::MATCH_WIDTH_OR_HEIGHT;
    // Blend between following the width (0) and the height (1); 0.5 by default. MATCH_WIDTH_OR_HEIGHT only.
    float matchWidthOrHeight = 0.5f;
    // When set, a screen wider than tall scales against the reference turned on its side,
    // so a unit is the same share of the short side either way. false by default.
    bool followOrientation = false;
    // Canvases draw and take hits in ascending order: a higher order is on top. 0 by default.
    int sortOrder = 0;

    // Canvas units to screen pixels: exp2(lerp(log2(w / refW), log2(h / refH), match)),
    // or min(w / refW, h / refH) in EXPAND, against OrientedReference().
    float ScaleFactor() const;
    // The reference resolution, turned to the screen's orientation when followOrientation is set.
    glm::vec2 OrientedReference() const;
    // Whether the screen is wider than it is tall.
    bool IsLandscape() const;
    // The screen in pixels and in canvas units.
    glm::vec2 ScreenSize() const;
    glm::vec2 SizeInUnits() const { return ScreenSize() / ScaleFactor(); }
    // The RectTransform it drives, or nullptr when its object is not a UI object.
    RectTransform* Root() const;

    // Puts each OrientationLayout below on for the screen's orientation, then
    // places every RectTransform below on the current screen. Runs when the
    // canvas is enabled, in a LateUpdate after the screen or the scaling
    // settings changed, and before pointer events are hit-tested; changes to
    // a RectTransform lay out its own subtree at once.
    void RefreshLayout();
    // The graphics below, in draw order: depth first, later siblings on top.
    void CollectGraphics(std::vector<Graphic*>& out, bool includeInactive = false) const;
    // The scene's live canvases in draw order (ascending sort order, then root order).
    static std::vector<Canvas*> InDrawOrder(Scene& scene);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // What the last full layout was made for.
    glm::vec2 laidOutScreen{-1.0f};
    glm::vec2 laidOutReference{-1.0f};
    float laidOutMatch = -1.0f;
    EnScaleMode laidOutMode = EnScaleMode::MATCH_WIDTH_OR_HEIGHT;
    bool laidOutOrientation = false;
};

}  // namespace Engine
