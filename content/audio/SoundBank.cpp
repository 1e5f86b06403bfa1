/*
 * Ties each sound key to the function that synthesises its clip, and lays the finished clips out
 * as a bank an audio manager can take over. MakeSoundBank walks the recipe table in order, asks a
 * local SoundMaker for each clip by its index, and lets the recipe's slot decide whether it lands
 * in a default field, the named list or a group. Install then copies such a bank into a manager.
 * The table's order is shared: SoundMaker's slots and the sound cache address clips by the same
 * index.
 */
#include "content/audio/SoundBank.h"

#include <iterator>
#include <string>
#include <utility>

#include "content/audio/SoundMaker.h"

namespace Fireworks::Content::Sounds {

namespace {

using Tamber::Audio::AudioManager;

// Recipe::make is a plain function pointer without parameters, so the variant has to be part of
// the function itself: MakeExplosionVariant<2> is a function that calls MakeExplosion(2).
template <int Variant>
Clip MakeExplosionVariant() {
    return MakeExplosion(Variant);
}
template <int Variant>
Clip MakeDistantVariant() {
    return MakeDistantBurst(Variant);
}
template <int Variant>
Clip MakeCheerVariant() {
    return MakeCheer(Variant);
}

// The digits that end a group member's key must equal its place in the group, since EntryOf in
// SoundMaker.cpp reads them as an index: "Explosion2" less "Explosion" leaves 2, the third clip.
// Keys must be unique too, because lookups stop at the first match.
constexpr Recipe kRecipes[] = {
    {AudioManager::TAP_BUTTON, EnSlot::DEFAULT, {}, false, &MakeTapButton},
    {AudioManager::TAP_BUTTON_BACK, EnSlot::DEFAULT, {}, false, &MakeTapButtonBack},
    {AudioManager::ACTION_NOT_POSSIBLE, EnSlot::DEFAULT, {}, false, &MakeActionNotPossible},
    {AudioManager::SPENT_MONEY, EnSlot::DEFAULT, {}, false, &MakeSpentMoney},
    {AudioManager::SPAWN_MONEY, EnSlot::DEFAULT, {}, false, &MakeSpawnMoney},
    {AudioManager::ADD_MONEY, EnSlot::DEFAULT, {}, false, &MakeAddMoney},
    {AudioManager::NOT_ENOUGH_MONEY, EnSlot::DEFAULT, {}, false, &MakeNotEnoughMoney},
    {AudioManager::SPENT_CRYSTAL, EnSlot::DEFAULT, {}, false, &MakeSpentCrystal},
    {AudioManager::SPAWN_CRYSTAL, EnSlot::DEFAULT, {}, false, &MakeSpawnCrystal},
    {AudioManager::ADD_CRYSTAL, EnSlot::DEFAULT, {}, false, &MakeAddCrystal},
    {AudioManager::NOT_ENOUGH_CRYSTAL, EnSlot::DEFAULT, {}, false, &MakeNotEnoughCrystal},
    {TAKE, EnSlot::NAMED, {}, false, &MakeTake},
    {DROP, EnSlot::NAMED, {}, false, &MakeDrop},
    {PURCHASE, EnSlot::NAMED, {}, false, &MakePurchase},
    {POWDER, EnSlot::NAMED, {}, true, &MakePowder},
    {STIR, EnSlot::NAMED, {}, false, &MakeStir},
    {PUFF, EnSlot::NAMED, {}, false, &MakePuff},
    {MIXED, EnSlot::NAMED, {}, false, &MakeMixed},
    {ROCKET_FLY, EnSlot::NAMED, {}, false, &MakeRocketFly},
    {AMBIENT_MEADOW, EnSlot::NAMED, {}, true, &MakeAmbientMeadow},
    {AMBIENT_HARBOUR, EnSlot::NAMED, {}, true, &MakeAmbientHarbour},
    {AMBIENT_SNOW, EnSlot::NAMED, {}, true, &MakeAmbientSnow},
    {OOH, EnSlot::NAMED, {}, false, &MakeOoh},
    {SHOW_MUSIC, EnSlot::NAMED, {}, true, &MakeShowMusic},
    // A group's members in index order: MakeSoundBank appends them as they come.
    {"Explosion0", EnSlot::GROUP, EXPLOSION, false, &MakeExplosionVariant<0>},
    {"Explosion1", EnSlot::GROUP, EXPLOSION, false, &MakeExplosionVariant<1>},
    {"Explosion2", EnSlot::GROUP, EXPLOSION, false, &MakeExplosionVariant<2>},
    {"Explosion3", EnSlot::GROUP, EXPLOSION, false, &MakeExplosionVariant<3>},
    {"DistantBurst0", EnSlot::GROUP, DISTANT_BURST, false, &MakeDistantVariant<0>},
    {"DistantBurst1", EnSlot::GROUP, DISTANT_BURST, false, &MakeDistantVariant<1>},
    {"DistantBurst2", EnSlot::GROUP, DISTANT_BURST, false, &MakeDistantVariant<2>},
    {"DistantBurst3", EnSlot::GROUP, DISTANT_BURST, false, &MakeDistantVariant<3>},
    {"Cheer0", EnSlot::GROUP, CHEER, false, &MakeCheerVariant<0>},
    {"Cheer1", EnSlot::GROUP, CHEER, false, &MakeCheerVariant<1>},
    {"Cheer2", EnSlot::GROUP, CHEER, false, &MakeCheerVariant<2>},
};

// The bank's field for a default key; none for any other key.
Clip* DefaultField(SoundBank& bank, std::string_view key) {
    // Runs parallel to `keys` below: entry 7 is spentCrystal here and SPENT_CRYSTAL there. A new
    // default sound needs an entry at the same place in both arrays. The pointers lead into the
    // caller's bank and last only as long as it does.
    Clip* const fields[] = {&bank.tapButton,    &bank.tapButtonBack, &bank.actionNotPossible, &bank.spentMoney,
                            &bank.spawnMoney,   &bank.addMoney,      &bank.notEnoughMoney,    &bank.spentCrystal,
                            &bank.spawnCrystal, &bank.addCrystal,    &bank.notEnoughCrystal};
    const std::string_view keys[] = {
        AudioManager::TAP_BUTTON,       AudioManager::TAP_BUTTON_BACK,   AudioManager::ACTION_NOT_POSSIBLE,
        AudioManager::SPENT_MONEY,      AudioManager::SPAWN_MONEY,       AudioManager::ADD_MONEY,
        AudioManager::NOT_ENOUGH_MONEY, AudioManager::SPENT_CRYSTAL,     AudioManager::SPAWN_CRYSTAL,
        AudioManager::ADD_CRYSTAL,      AudioManager::NOT_ENOUGH_CRYSTAL};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        if (keys[i] == key) return fields[i];
    return nullptr;
}

}  // namespace

// The span views a static array, so a SoundMaker can hold on to it for its whole life.
std::span<const Recipe> Recipes() { return kRecipes; }

SoundBank MakeSoundBank() {
    // Made by a maker of its own, on its threads where there are any, then put in order.
    SoundMaker maker;
    // Without threads this starts nothing, and the Get calls below make the clips one by one.
    // UseCache is not called, so this maker neither reads nor writes a cache.
    maker.MakeInBackground(SoundMaker::BackgroundThreads());
    const std::span<const Recipe> recipes = Recipes();
    SoundBank bank;
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        // The threads follow SoundMaker::Order(), not the table, so clip i may be finished, in
        // hand or untouched. Get returns it, waits for it or makes it here, which keeps the bank
        // in table order whatever the timing.
        Clip clip = maker.Get(i);
        switch (recipe.slot) {
            case EnSlot::DEFAULT:
                if (Clip* field = DefaultField(bank, recipe.key)) *field = std::move(clip);
                break;
            case EnSlot::NAMED:
                bank.sounds.push_back({std::string(recipe.key), std::move(clip)});
                break;
            case EnSlot::GROUP:
                // Only the last group is compared, so a group's rows must stand together. "Cheer0"
                // after "DistantBurst3" opens a new group, and "Cheer1" joins it; a split group
                // would become two entries with one key.
                if (bank.groups.empty() || bank.groups.back().key != recipe.group)
                    bank.groups.push_back({std::string(recipe.group), {}});
                bank.groups.back().clips.push_back(std::move(clip));
                break;
        }
    }
    return bank;
}

// The bank is only read, so one bank can serve several managers. It brings its clips with it, so
// clipOnDemand is not set here, unlike in the overload that takes a SoundMaker.
void Install(const SoundBank& bank, AudioManager& manager) {
    manager.tapButton = bank.tapButton;
    manager.tapButtonBack = bank.tapButtonBack;
    manager.actionNotPossible = bank.actionNotPossible;
    manager.spentMoney = bank.spentMoney;
    manager.spawnMoney = bank.spawnMoney;
    manager.addMoney = bank.addMoney;
    manager.notEnoughMoney = bank.notEnoughMoney;
    manager.spentCrystal = bank.spentCrystal;
    manager.spawnCrystal = bank.spawnCrystal;
    manager.addCrystal = bank.addCrystal;
    manager.notEnoughCrystal = bank.notEnoughCrystal;
    manager.sounds = bank.sounds;
    manager.groups = bank.groups;
}

}  // namespace Fireworks::Content::Sounds
