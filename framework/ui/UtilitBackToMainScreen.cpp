/*
 * Wires the configured button to a tap sound and a return to the main screen.
 */
#include "framework/ui/UtilitBackToMainScreen.h"

#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"

namespace Tamber::UI {

void UtilitBackToMainScreen::Start() {
    if (!buttonBackToMainScreen) return;
    // The inner callback waits for the transition, during which this component may be destroyed.
    Engine::Ref<UtilitBackToMainScreen> self(this);
    buttonBackToMainScreen->onClick.Add(*this, [self] {
        Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON_BACK);
        UIManager::BackToMainScreen([self] {
            if (self) self->onComplete.Invoke();
        });
    });
}

}  // namespace Tamber::UI
