/*
 * Wires the configured button to a tap sound, the scene's follow-up and the closing of a window.
 */
#include "framework/ui/UtilitCloseWindow.h"

#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

void UtilitCloseWindow::Start() {
    if (!buttonCloseWindow) return;
    buttonCloseWindow->onClick.Add(*this, [this] {
        Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON_BACK);
        onComplete.Invoke();
        // A window opened by the follow-up would be on top and close here.
        UIManager::HideWindow();
    });
}

}  // namespace Tamber::UI
