/*
 * Keeps a two-way motion choice in the save store and mirrors it in the enabled flag of the
 * scene's CameraKick service, and on the label if there is one.
 */
#include "game/menus/MotionSetting.h"

#include "engine/camera/CameraKick.h"
#include "engine/core/Scene.h"
#include "framework/audio/AudioManager.h"
#include "framework/save/SaveManager.h"

namespace Fireworks {

bool MotionSetting::IsFull() { return Tamber::Save::SaveManager::GetKey(MOTION, 1) == 1; }

std::string MotionSetting::Caption(bool full) { return full ? "Motion: Full" : "Motion: Reduced"; }

void MotionSetting::Start() {
    Apply(IsFull());
    if (!button) return;
    button->onClick.Add(*this, [this] { ButtonMotion(); });
}

void MotionSetting::ButtonMotion() {
    Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON);
    // Flips what IsFull reads, not the raw number: a stored 5 counts as Reduced, so the next tap
    // stores 1.
    const bool full = !IsFull();
    Tamber::Save::SaveManager::SetKey(MOTION, full ? 1 : 0);
    Apply(full);
}

void MotionSetting::Apply(bool full) {
    GetScene().Service<Engine::CameraKick>().enabled = full;
    if (label) label->text = Caption(full);
}

}  // namespace Fireworks
