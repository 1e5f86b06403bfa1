/*
 * Combines the fade groups on an object and its ancestors by walking the parent links on each
 * query, so a changed alpha shows at the next query with no notification. Changes that can alter
 * interactability are also pushed to the buttons below through RefreshState.
 */
#include "engine/ui/FadeGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Engine {

namespace {

// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const FadeGroup* group : t->GetGameObject().GetComponents<FadeGroup>()) {
            if (!group->Enabled()) continue;
            visit(*group);
            // Tested after the visit, so a group that ignores its parents still counts itself;
            // later groups on the same object are skipped too.
            if (group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

void FadeGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

void FadeGroup::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    RefreshControls();
}

void FadeGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups == value) return;
    ignoreParentGroups = value;
    RefreshControls();
}

float FadeGroup::AlphaAt(const GameObject& object) {
    // Starts at 1, so an object with no enabled group keeps its full alpha; groups of 0.5 and 0.4
    // give 0.2.
    float product = 1.0f;
    ForEachGroup(object, [&](const FadeGroup& g) { product *= g.alpha; });
    return product;
}

bool FadeGroup::InteractableAt(const GameObject& object) {
    bool all = true;
    ForEachGroup(object, [&](const FadeGroup& g) { all = all && g.interactable; });
    return all;
}

bool FadeGroup::BlocksRaycastsAt(const GameObject& object) {
    bool all = true;
    ForEachGroup(object, [&](const FadeGroup& g) { all = all && g.blocksRaycasts; });
    return all;
}

void FadeGroup::RefreshControls() const {
    for (Button* button : GetGameObject().GetComponentsInChildren<Button>(true)) button->RefreshState();
}

}  // namespace Engine
