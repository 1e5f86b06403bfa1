/*
 * Puts a recorded firework on the launch site, flies it and ends with the finish screen.
 * SetFirework asks for a rebuild whose result arrives through a callback, and Launch does nothing
 * until that callback has filled fireworkForLaunch. The generation counter ties both asynchronous
 * parts, rebuild and flight, to the launch that began them, while the clip recorder runs from
 * Launch to FinishLaunch or a reset.
 */
#include "game/stages/StageLaunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/ui/UIManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/FireworkRebuild.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/FireworkLaunch.h"

namespace Fireworks {

void StageLaunch::SetFirework(std::shared_ptr<SaveData> _saveData, bool _isRepeat) {
    CurrentSaveData = std::move(_saveData);
    isRepeat = _isRepeat;
    // Raised even for an empty record, so a rebuild still under way is dropped. If two calls take
    // numbers 1 and 2, the first request's check compares 2 with 1 and fails.
    const std::uint32_t generation = ++launchGeneration;
    if (!CurrentSaveData) return;
    Engine::Ref<StageLaunch> self(this);
    auto wanted = [self, generation] { return self && self->launchGeneration == generation; };
    // The callback owns this copy, because CurrentSaveData may hold another record by the time the
    // tube arrives.
    const std::vector<std::string> fillings = CurrentSaveData->fillings;
    RebuildFirework(GetScene(), *CurrentSaveData, wanted, [self, fillings](FireworkCraftingData& firework) {
        Engine::Transform& tube = firework.GetTransform();
        if (self->launchPosition) {
            tube.SetPosition(self->launchPosition->Position());
            tube.SetRotation(self->launchPosition->Rotation());
        }
        firework.SetViewMode();
        firework.SetFillingSteps(fillings);
        // One firework on the site at a time: one not flown yet goes.
        if (FireworkCraftingData* previous = self->fireworkForLaunch.Get(); previous && previous != &firework)
            self->GetScene().Destroy(previous->GetGameObject());
        self->fireworkForLaunch = &firework;
        firework.SetLaunchMode();
        if (self->cameraSettings) self->cameraSettings->lookAt = &tube;
    });
}

// An object already marked for destruction can still be reached through the reference, so it is
// counted as gone here.
bool StageLaunch::HasFirework() const {
    const FireworkCraftingData* firework = fireworkForLaunch.Get();
    return firework && !firework->GetGameObject().IsDestroying();
}

void StageLaunch::Launch() {
    if (!HasFirework()) return;
    Engine::GameObject& rocket = fireworkForLaunch->GetGameObject();
    // The flight may sit on the firework's root or on one of its children.
    auto* flight = rocket.GetComponent<FireworkLaunch>();
    if (!flight) flight = rocket.GetComponentInChildren<FireworkLaunch>();
    if (!flight) {
        Engine::Log::Debug("Firework without a flight; it finishes where it stands");
        GetScene().Destroy(rocket);
        FinishLaunch();
        return;
    }
    // The flight is what a clip keeps: frames from lift-off to the finish screen.
    GetScene().GetPlatform().GetClipRecorder().Start();
    Engine::Ref<StageLaunch> self(this);
    const std::uint32_t generation = launchGeneration;
    flight->Launch([self, generation] {
        // A flight cut short by a reset (the menu) does not bring the finish screen back.
        if (self && self->launchGeneration == generation) self->FinishLaunch();
    });
}

void StageLaunch::FinishLaunch() {
    // Stopped ahead of the early return, so recording ends even when no finish screen is assigned.
    GetScene().GetPlatform().GetClipRecorder().Stop();
    if (!finishLaunchScreen) return;
    if (auto* finish = finishLaunchScreen->GetGameObject().GetComponent<FinishLaunchScreen>())
        finish->Init(kReward, isRepeat);
    Tamber::UI::UIManager::ShowScreen(finishLaunchScreen);
}

void StageLaunch::ResetData() {
    Stage::ResetData();
    // Cancels the pending rebuild and the flight's end together; otherwise a late tube would
    // appear on the site after the reset.
    ++launchGeneration;
    GetScene().GetPlatform().GetClipRecorder().Stop();
    if (FireworkCraftingData* firework = fireworkForLaunch.Get()) GetScene().Destroy(firework->GetGameObject());
    fireworkForLaunch = nullptr;
}

}  // namespace Fireworks
