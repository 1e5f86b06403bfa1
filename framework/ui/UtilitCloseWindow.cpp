#include "framework/ui/UtilitCloseWindow.h"

#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

void UtilitCloseWindow::Start() {
    if (!buttonCloseWindow) return;
    Engine::Ref<UtilitCloseWindow> self(this);
    buttonCloseWindow->onClick.Add([self] {
        Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON_BACK);
        if (self) self->onComplete.Invoke();
        UIManager::HideWindow();
    });
}

}  // namespace Tamber::UI
