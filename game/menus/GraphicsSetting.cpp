/*
 * Keeps the graphics choice in the save store and copies it to the scene's GraphicsQuality
 * service. A tap reads the store, not the label or the service, steps to the next value, writes it
 * and then applies it.
 */
#include "game/menus/GraphicsSetting.h"

#include "engine/core/Scene.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"

namespace Fireworks {

Engine::EnGraphicsQuality GraphicsSetting::Stored() {
    const int stored = Tamber::Save::SaveManager::GetKey(GRAPHICS, 0);
    return stored == 1   ? Engine::EnGraphicsQuality::LOW
           : stored == 2 ? Engine::EnGraphicsQuality::HIGH
                         : Engine::EnGraphicsQuality::AUTO;
}

std::string GraphicsSetting::Caption(Engine::EnGraphicsQuality quality) {
    switch (quality) {
        case Engine::EnGraphicsQuality::LOW:
            return "Graphics: Low";
        case Engine::EnGraphicsQuality::HIGH:
            return "Graphics: High";
        case Engine::EnGraphicsQuality::AUTO:
            break;
    }
    return "Graphics: Auto";
}

void GraphicsSetting::Start() {
    Apply(Stored());
    if (!button) return;
    button->onClick.Add(*this, [this] { ButtonGraphics(); });
}

void GraphicsSetting::ButtonGraphics() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    // Stored() has already turned a stray number into Auto, so the sum starts from a known choice:
    // High, 2, gives 3 % 3 = 0, Auto. This step and the cast below rely on the enum's values
    // matching the stored 0, 1 and 2.
    const int next = (static_cast<int>(Stored()) + 1) % 3;
    Tamber::Save::SaveManager::SetKey(GRAPHICS, next);
    Apply(static_cast<Engine::EnGraphicsQuality>(next));
}

void GraphicsSetting::Apply(Engine::EnGraphicsQuality quality) {
    GetScene().Service<Engine::GraphicsQuality>().quality = quality;
    if (label) label->text = Caption(quality);
}

}  // namespace Fireworks
