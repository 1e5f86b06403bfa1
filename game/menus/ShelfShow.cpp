/*
 * Launches the stored fireworks in turn to music. Play collects the filled places, then starts a
 * rebuild and a timer for each; a rocket goes up once both its model and its beat have arrived, in
 * either order. Finished counts the flights that end and calls Stop after the last, the same Stop
 * that the button and OnDisable use. Play and Stop both raise the generation number, so late
 * callbacks of an ended show do nothing.
 */
#include "game/menus/ShelfShow.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/FireworkRebuild.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/FireworkLaunch.h"

namespace Fireworks {

using Tamber::Audio::AudioManager;

void ShelfShow::Start() {
    ShowLabel();
    if (!buttonShow) return;
    buttonShow->onClick.Add(*this, [this] {
        AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
        if (playing) {
            Stop();
        } else {
            Play();
        }
    });
}

void ShelfShow::OnDisable() { Stop(); }

void ShelfShow::Play() {
    if (playing || !storage) return;
    std::vector<std::shared_ptr<SaveData>> records;
    for (const StoragePlace& place : storage->storagePlaces)
        if (!place.IsEmpty()) records.push_back(place.saveData);
    if (records.empty()) return;

    playing = true;
    const std::uint32_t show = ++generation;
    launched = finished = 0;
    // Sized before any rebuild or timer starts, since their callbacks find their slot by index.
    rockets.assign(records.size(), {});
    launchDue.assign(records.size(), false);
    for (const auto& hidden : hideDuringShow)
        if (hidden) hidden->SetActive(false);
    if (showCamera) showCamera->SetPriority(cameraPriority);
    music = AudioManager::Play(musicKey, AudioManager::EnAudioType::MUSIC, true);
    ShowLabel();

    // Callbacks can outlast this component or this show: the Ref covers the first case, the show
    // number the second.
    Engine::Ref<ShelfShow> self(this);
    const glm::vec3 middle = launchPosition ? launchPosition->Position() : glm::vec3(0.0f);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Pads from the middle outwards, left and right in turn, so the row stays centred.
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>((i + 1) / 2);
        // The sides run 0, -1, 1, -2, 2: i = 3 gives -1 * (4 / 2) = -2, so with a spacing of 3
        // that pad stands at x - 6.
        const glm::vec3 pad = middle + glm::vec3(side * padSpacing, 0.0f, 0.0f);
        // A copy for the callback to keep, which may run after the local records are gone.
        const std::vector<std::string> fillings = records[i]->fillings;
        RebuildFirework(
            GetScene(), *records[i], [self, show] { return self && self->generation == show; },
            [self, i, pad, fillings](FireworkCraftingData& firework) {
                firework.GetTransform().SetPosition(pad);
                firework.SetViewMode();
                firework.SetFillingSteps(fillings);
                firework.SetLaunchMode();
                if (i >= self->rockets.size()) return;
                self->rockets[i] = &firework;
                // A tube that arrives after its beat goes up at once.
                if (self->launchDue[i]) self->Launch(i);
            });
        // With 0.5 s beats, a lead-in of 4 and 2 beats per launch, i = 2 falls at 0.5 * (4 + 4) =
        // 4 s. The timer fires launchLead earlier, but never before 0.
        const float at = beatSeconds * static_cast<float>(leadInBeats + static_cast<int>(i) * beatsPerLaunch);
        Engine::Tweens::NewSequence(GetScene())
            .AppendInterval(std::max(0.0f, at - launchLead))
            .AppendCallback([self, show, i] {
                if (!self || self->generation != show) return;
                self->launchDue[i] = true;
                if (self->rockets[i]) self->Launch(i);
            });
    }
}

void ShelfShow::Launch(std::size_t index) {
    FireworkCraftingData* firework = rockets[index].Get();
    if (!firework || !launchDue[index]) return;
    // Cleared so that the same rocket cannot be launched twice.
    launchDue[index] = false;
    ++launched;
    Engine::GameObject& rocket = firework->GetGameObject();
    auto* flight = rocket.GetComponent<FireworkLaunch>();
    if (!flight) flight = rocket.GetComponentInChildren<FireworkLaunch>();
    Engine::Ref<ShelfShow> self(this);
    const std::uint32_t show = generation;
    if (!flight) {
        // No flight means no end callback, so the rocket is removed and counted here; otherwise
        // the total would never be reached.
        GetScene().Destroy(rocket);
        Finished();
        return;
    }
    flight->Launch([self, show] {
        if (self && self->generation == show) self->Finished();
    });
}

void ShelfShow::Finished() {
    if (++finished >= static_cast<int>(rockets.size())) Stop();
}

void ShelfShow::Stop() {
    // Lets Stop be called at any time: onEnd fires once per show, even when the object is disabled
    // after the last flight.
    if (!playing) return;
    playing = false;
    ++generation;
    // Rockets still standing or climbing go; their flights end without a word.
    for (const auto& rocket : rockets)
        if (rocket) GetScene().Destroy(rocket->GetGameObject());
    rockets.clear();
    launchDue.clear();
    if (music) AudioManager::Delete(music);
    music = {};
    if (showCamera) showCamera->SetPriority(0);
    for (const auto& hidden : hideDuringShow)
        if (hidden) hidden->SetActive(true);
    ShowLabel();
    // Comes last, when the state is already reset, so a listener that calls Play is not turned
    // away by the playing flag.
    onEnd.Invoke();
}

void ShelfShow::ShowLabel() {
    if (buttonShowLabel) buttonShowLabel->text = playing ? "Stop" : "Show";
}

}  // namespace Fireworks
