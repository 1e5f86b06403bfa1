/*
 * Forwards a tap on one entry's select button to the area screen, which calls UpdateView back on
 * the entries to show which is current.
 */
#include "game/menus/AreaView.h"

#include "framework/audio/AudioManager.h"
#include "game/menus/AreaScreen.h"

namespace Fireworks {

void AreaView::Start() {
    if (!buttonSelect) return;
    buttonSelect->onClick.Add(*this, [this] { ButtonSelect(); });
}

void AreaView::UpdateView(bool _isSelect) {
    // Hides the button's whole object, so the current area cannot be tapped again.
    if (buttonSelect) buttonSelect->GetGameObject().SetActive(!_isSelect);
    if (selecting) selecting->SetActive(_isSelect);
}

void AreaView::ButtonSelect() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    if (areaScreen) areaScreen->SelectArea(*this);
}

}  // namespace Fireworks
