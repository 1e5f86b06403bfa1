/*
 * Shows one step's state by passing icon, caption, tick and background to whichever widgets are
 * assigned, and skips the missing ones. Start routes the button's click to SelectStep, which plays
 * the tap and raises onTap. A tap does not change the background by itself; that waits until a
 * listener calls SetSelect.
 */
#include "game/stages/FillingStepView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"

namespace Fireworks {

void FillingStepView::SetIcon(const Engine::Sprite* _icon) {
    if (icon) icon->sprite = _icon;
}

void FillingStepView::SetCaption(const std::string& _text) {
    if (caption) caption->text = _text;
}

void FillingStepView::SetComplete(bool _value) {
    if (completionIndicator) completionIndicator->SetActive(_value);
}

void FillingStepView::SetSelect(bool _value) {
    if (background) background->sprite = _value ? selectBackground : defaultBackground;
}

void FillingStepView::SelectStep() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    onTap.Invoke();
}

void FillingStepView::Start() {
    if (!buttonSelectStep) return;
    buttonSelectStep->onClick.Add(*this, [this] { SelectStep(); });
}

}  // namespace Fireworks
