#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Fireworks {

// How big and bright a spawned burst is, for the crowd: its stars (and the
// sparks they may turn into) by their size and brightness, about 1 for a
// full peony. 0 for an object without particles.
float BreakStrength(const Engine::GameObject& _burst);

// The watchers of a launch area. Each break they hear excites them; breaks
// in quick succession (a volley) add up. Enough excitement draws a cheer,
// louder the more excited they are, and a lot of it an "ooh" as well.
// Nothing heard, nothing said.
class Crowd : public Engine::Component {
public:
    // Scene settings.
    float cheerAt = 0.3f;        // the least excitement that draws a cheer
    float oohAt = 2.5f;          // excitement that also draws an "ooh"
    float fullCheer = 3.0f;      // excitement of a cheer at full volume
    float memory = 1.5f;         // seconds over which excitement falls to 1/e; breaks this close share one cheer
    float reactionTime = 0.25f;  // from hearing a break to cheering
    float oohRest = 3.0f;        // seconds before another "ooh"
    std::string cheerGroup = "Cheer";
    std::string oohKey = "Ooh";

    // A break of _strength (BreakStrength) has just been heard here.
    void Hear(float _strength);
    // Now, with the fall since the last break.
    float Excitement() const;
    // What the crowd has done so far, for the finish and for tests.
    int CheerCount() const { return cheers; }
    int OohCount() const { return oohs; }
    // The volume the last cheer was asked to play at, 0..1.
    float CheerVolume() const { return cheerVolume; }

private:
    void Cheer(float volume);
    void Ooh();

    float excitement = 0.0f;
    double heardAt = 0.0;
    double lastOoh = -1e9;
    double cheeredAt = -1e9;
    float cheerVolume = 0.0f;
    int cheers = 0;
    int oohs = 0;
    Engine::Ref<Engine::AudioSource> cheering;
};

}  // namespace Fireworks
