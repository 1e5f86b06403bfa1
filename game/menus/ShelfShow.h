#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Engine {
class Button;
class GameObject;
class Text;
class VirtualCamera;
}  // namespace Engine

namespace Fireworks {

class FireworkCraftingData;
class SaveData;
class StageStorageScreen;

// A show of the shelf: every stored firework stands on a pad of its own in a
// row at the launch site and goes up in shelf order, one every few beats of
// a music track, each burst landing on a beat, seen by a wide camera. The
// player can stop it; it ends by itself after the last flight. It replays
// what was already paid for, so it pays nothing and changes no shelf.
class ShelfShow : public Engine::Component {
public:
    // Scene settings.
    Engine::Ref<StageStorageScreen> storage;                      // whose records are shown
    Engine::Ref<Engine::Transform> launchPosition;                // the middle of the row of pads
    Engine::Ref<Engine::VirtualCamera> showCamera;                // the wide view, live while the show runs
    Engine::Ref<Engine::Button> buttonShow;                       // starts the show, or stops a running one
    Engine::Ref<Engine::Text> buttonShowLabel;                    // "Show" / "Stop"
    std::vector<Engine::Ref<Engine::GameObject>> hideDuringShow;  // what would cover the sky
    std::string musicKey = "ShowMusic";
    float beatSeconds = 0.5f;  // the track's beat (120 a minute)
    int beatsPerLaunch = 4;
    int leadInBeats = 4;      // the music plays this long before the first climb
    float padSpacing = 4.0f;  // metres between pads
    // The flight's wait and climb: launches are started this early, so a
    // climb begins on a beat and (for a climb a whole number of beats long) its burst lands on one.
    float launchLead = 0.3f;
    int cameraPriority = 100;  // above every stage camera

    // Raised when a show ends, stopped or not.
    Engine::Event<> onEnd;

    // Starts the show of the stored fireworks; none stored, or already running: nothing.
    void Play();
    // Stops a running show: fireworks not yet flown are removed, the music
    // ends, the camera gives way. Bursts already in the sky play out.
    void Stop();
    bool IsPlaying() const { return playing; }
    // Fireworks of this show that have been launched so far.
    int Launched() const { return launched; }
    int Count() const { return static_cast<int>(rockets.size()); }

    void Start() override;
    void OnDisable() override;

private:
    void Launch(std::size_t index);
    void Finished();
    void ShowLabel();

    bool playing = false;
    std::uint32_t generation = 0;
    int launched = 0;
    int finished = 0;
    std::vector<Engine::Ref<FireworkCraftingData>> rockets;
    std::vector<bool> launchDue;
    Engine::Ref<Engine::AudioSource> music;
};

}  // namespace Fireworks
