/*
 * Gives the menu tests a small working game around their screens: assets, audio and stages. The
 * constructor builds them in that order and leaves the screens to the derived fixtures, which add
 * panels and buttons and then step frames. The asset library belongs to the fixture while the
 * scene only points at it, which settles the order of destruction. Ambiences lets a test see what
 * is playing without counting tap sounds.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioManager.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StageSelectTube.h"
#include "game/stages/StageStartScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PointerDriver.h"

namespace MenusTests {

using Tamber::Audio::AudioManager;

// A canvas, the audio manager with sound and music mixers (each with its
// "Default" and "Mute" snapshots), a tap sound and three looping ambiences
// "Ambient0" .. "Ambient2", and the stage machine with its start, tube and
// storage stages. Nothing has ticked yet.
class MenusFixture : public UiTests::UiFixture {
protected:
    MenusFixture() {
        scene->Assets().SetLibrary(&library);
        auto& audioObject = Create("Audio");
        // Kept inactive until the mixers and clips are set, so the manager doesn't wake with empty
        // fields.
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<AudioManager>();
        audio->soundMixer = &Mixer("SoundMixer");
        audio->musicMixer = &Mixer("MusicMixer");
        audio->tapButton = Clip("TapButton");
        for (int i = 0; i < 3; ++i) {
            const std::string key = "Ambient" + std::to_string(i);
            audio->sounds.push_back({key, Clip(key)});
        }
        audioObject.SetActive(true);

        stages = &Create("Stages").AddComponent<Fireworks::StagesManager>();
        stages->startScreenStage = &Stage<Fireworks::StageStartScreen>("StageStartScreen");
        stages->selectTube = &Stage<Fireworks::StageSelectTube>("StageSelectTube");
        // Also kept as a member, because tests fill its places to make the storage free or full.
        storage = &Stage<Fireworks::StageStorageScreen>("StageStorageScreen");
        stages->storageScreenStage = storage;
    }
    // Members of this class go before those of the base, so without this the library would be
    // destroyed while the scene still points at it.
    ~MenusFixture() override { scene.reset(); }

    Engine::Button& ButtonAt(const std::string& name, Engine::Rect area, Engine::Transform* parent = nullptr) {
        return Panel(name, area, parent).GetGameObject().AddComponent<Engine::Button>();
    }
    // The keys of the playing ambiences, oldest first (taps left out).
    std::vector<std::string> Ambiences() const {
        std::vector<std::string> keys;
        for (const auto& pair : audio->playingSources)
            if (pair.key.rfind("Ambient", 0) == 0) keys.push_back(pair.key);
        return keys;
    }

    template <class T>
    T& Stage(const std::string& name) {
        return Create(name).AddComponent<T>();
    }

    Engine::AssetLibrary library;
    AudioManager* audio = nullptr;
    Fireworks::StagesManager* stages = nullptr;
    Fireworks::StageStorageScreen* storage = nullptr;

private:
    Engine::AudioMixer& Mixer(const std::string& name) {
        auto& mixer = Create(name).AddComponent<Engine::AudioMixer>();
        mixer.AddSnapshot("Default");
        // Muting is done by volume: the snapshot turns the master group down to silence and the
        // sources go on playing.
        mixer.AddSnapshot("Mute").SetVolume(mixer.Master(), Engine::AudioMixer::kSilenceDecibels);
        return mixer;
    }
    static AudioManager::Clip Clip(const std::string& name) {
        // At 48000 samples a second, 480 samples last 10 milliseconds. An ambience therefore has
        // to loop to be still playing some frames later.
        return Engine::AudioClip::Create(name, std::vector<float>(480, 0.1f), 1, 48000);
    }
};

}  // namespace MenusTests
