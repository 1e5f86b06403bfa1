#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "framework/audio/AudioManager.h"

// Every sound of the game, synthesised in code (SoundMaker.h makes them once the game is up): the audio
// manager's eleven default sounds, the named sounds the game plays by key and
// the explosion group. Clips are 48 kHz; one-shots and the powder loop are
// mono, the area ambiences stereo.
namespace Fireworks::Content::Sounds {

using Clip = Tamber::Audio::AudioManager::Clip;

inline constexpr int kSampleRate = 48000;

// Named sounds other parts of the game play.
inline constexpr std::string_view TAKE = "Take";
inline constexpr std::string_view DROP = "Drop";
inline constexpr std::string_view PURCHASE = "Purchase";
inline constexpr std::string_view POWDER = "Powder";
inline constexpr std::string_view STIR = "Stir";
inline constexpr std::string_view PUFF = "Puff";    // a cup's powder lands in the container
inline constexpr std::string_view MIXED = "Mixed";  // the stirring is done
inline constexpr std::string_view ROCKET_FLY = "RocketFly";
inline constexpr std::string_view AMBIENT_MEADOW = "AmbientMeadow";
inline constexpr std::string_view AMBIENT_HARBOUR = "AmbientHarbour";
inline constexpr std::string_view AMBIENT_SNOW = "AmbientSnow";
// A group: members answer to "Explosion0" .. "Explosion3".
inline constexpr std::string_view EXPLOSION = "Explosion";
inline constexpr int EXPLOSION_VARIANTS = 4;
// A group: the same bursts heard from far off or off the hills ("DistantBurst0" ..).
inline constexpr std::string_view DISTANT_BURST = "DistantBurst";
// A group: the crowd cheering ("Cheer0" .. "Cheer2"), and its "ooh" at the biggest breaks.
inline constexpr std::string_view CHEER = "Cheer";
inline constexpr int CHEER_VARIANTS = 3;
inline constexpr std::string_view OOH = "Ooh";
// The shelf show's looping track.
inline constexpr std::string_view SHOW_MUSIC = "ShowMusic";

enum class EnSlot {
    DEFAULT,  // one of the audio manager's default clip fields, by its key
    NAMED,    // an entry of `sounds`
    GROUP,    // the next member of the group `group`
};

// How one clip is made and where it goes. `key` is what the audio manager
// answers to: for a group member the formed key ("Explosion2").
struct Recipe {
    std::string_view key;
    EnSlot slot;
    std::string_view group;
    bool loop;
    Clip (*make)();
};

// Every clip of the bank, defaults first, in a fixed order.
std::span<const Recipe> Recipes();

// The clips laid out the way the audio manager holds them, for the scene
// builder to copy in.
struct SoundBank {
    Clip tapButton, tapButtonBack, actionNotPossible;
    Clip spentMoney, spawnMoney, addMoney, notEnoughMoney;
    Clip spentCrystal, spawnCrystal, addCrystal, notEnoughCrystal;
    std::vector<Tamber::Audio::AudioManager::Atributes> sounds;
    std::vector<Tamber::Audio::AudioManager::SoundsGroup> groups;
};

// Synthesises every clip; the same bank on every call.
SoundBank MakeSoundBank();
// Copies the bank into the manager's settings, replacing its clips and lists.
// Do it while the manager's object is inactive, like any scene setting.
void Install(const SoundBank& bank, Tamber::Audio::AudioManager& manager);

// The recipes, one per clip.
Clip MakeTapButton();
Clip MakeTapButtonBack();
Clip MakeActionNotPossible();
Clip MakeSpentMoney();
Clip MakeSpawnMoney();
Clip MakeAddMoney();
Clip MakeNotEnoughMoney();
Clip MakeSpentCrystal();
Clip MakeSpawnCrystal();
Clip MakeAddCrystal();
Clip MakeNotEnoughCrystal();
Clip MakeTake();
Clip MakeDrop();
Clip MakePurchase();
Clip MakePowder();
Clip MakeStir();
Clip MakePuff();
Clip MakeMixed();
Clip MakeRocketFly();
Clip MakeExplosion(int variant);
Clip MakeDistantBurst(int variant);
Clip MakeCheer(int variant);
Clip MakeOoh();
Clip MakeShowMusic();
Clip MakeAmbientMeadow();
Clip MakeAmbientHarbour();
Clip MakeAmbientSnow();

}  // namespace Fireworks::Content::Sounds
