/*
 * Builds a red strip of text, hidden at first, inside a full-size rect that carries the notch
 * component, and gives that same rect the component that controls the strip.
 */
#include "content/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/notch/NotchClient.h"
#include "framework/save/SaveFailureNotice.h"

namespace Fireworks::Content {

void BuildSaveNotice(Engine::Scene& scene, Engine::Transform& canvasRoot, const UiArt& art) {
    Engine::RectTransform& safe = UiFill(scene, "SaveNotice", canvasRoot);
    safe.GetGameObject().AddComponent<Tamber::Notch::NotchClient>();
    // Above the title bars, beside the money counter: the one band every screen leaves free.
    Engine::RectTransform& panel =
        UiBox(scene, "SaveNoticePanel", safe, {0.0f, 1.0f}, {0.0f, 1.0f}, {680, 96}, {16, -30});
    auto& back = panel.GetGameObject().AddComponent<Engine::Image>();
    back.sprite = art.white;
    back.SetColor({0.55f, 0.08f, 0.06f, 0.88f});
    back.raycastTarget = false;
    Label(scene, "SaveNoticeText", panel, "Can't save right now - retrying", 36, kCream);
    // Only the panel is switched off. The notice component goes on the parent, which stays active;
    // on the panel it would be switched off together with the very thing it has to show.
    panel.GetGameObject().SetActive(false);
    safe.GetGameObject().AddComponent<Tamber::Save::SaveFailureNotice>().view = &panel.GetGameObject();
}

}  // namespace Fireworks::Content
