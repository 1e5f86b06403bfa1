#pragma once

#include "engine/core/Component.h"

namespace Engine {

class GameObject;

// Fades and gates a whole UI subtree. Values combine down the tree: alphas
// multiply, interactable and blocksRaycasts are ANDed, up to and including
// the first group that ignores its parents. Only enabled groups count.
// Interactable gates controls (Button); blocksRaycasts false lets the pointer
// through the subtree to whatever lies below. An alpha of 0 gates nothing.
class FadeGroup final : public Component {
public:
    // 1 by default; kept within [0, 1].
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    // True by default.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // True by default.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    // False by default: the groups above also apply.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    // The combined values at an object (from its own groups upwards).
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

    void OnEnable() override { RefreshControls(); }
    void OnDisable() override { RefreshControls(); }

private:
    // Controls below show their disabled look as soon as interactability changes.
    void RefreshControls() const;

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace Engine
