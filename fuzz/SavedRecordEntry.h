#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/Scene.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "framework/ui/UIManager.h"
#include "game/data/ItemsDataBase.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"

namespace FuzzEntry {

// The save store as a damaged or hand-edited file may leave it: the input
// writes the shelves' record keys ("Firework<place>" followed by a field) with
// random kinds and values. The authored game starts on that store, loads every
// shelf, and launches each stored firework again (the rebuild of a model from
// its record). It must not break; every record left on a shelf must be usable,
// and loading must not change the stored keys. Returns what went wrong, or an
// empty string.
inline std::string SavedRecord(const std::uint8_t* data, std::size_t size) {
    static const char* const kFields[] = {"TubeGroupIndex", "TubeItemIndex", "FillingsNumber",
                                          "CapGroupIndex",  "CapItemIndex",  "Filling"};
    const std::string prefix = "FireworksWorkshop.";  // the authored scene's project prefix

    // Each entry: a byte of place, field and kind, a byte of filling index, then the value:
    // a small integer (1 byte), any integer or a float (4 bytes), or a string (length, bytes).
    Engine::MemoryPreferenceStore store;
    std::vector<std::string> keys;
    std::size_t at = 0;
    auto take = [&](std::size_t count) {
        const std::uint8_t* begin = data + at;
        at += count;
        return begin;
    };
    while (at + 2 <= size) {
        const std::uint8_t head = *take(1), index = *take(1);
        const int field = (head >> 3) % 6;
        std::string key = prefix + "Firework" + std::to_string(head & 7) + kFields[field];
        if (field == 5) key += std::to_string(index % 8);
        keys.push_back(key);
        switch (head >> 6) {
            case 0:
                if (at + 1 > size) return {};
                store.SetInt(key, static_cast<std::int8_t>(*take(1)));
                break;
            case 1:
            case 2: {
                if (at + 4 > size) return {};
                std::uint32_t bits = 0;
                std::memcpy(&bits, take(4), 4);
                if ((head >> 6) == 1) {
                    store.SetInt(key, static_cast<int>(bits));
                } else {
                    float value = 0.0f;
                    std::memcpy(&value, &bits, 4);
                    store.SetFloat(key, value);
                }
                break;
            }
            default: {
                if (at + 1 > size) return {};
                const std::size_t length = *take(1);
                if (at + length > size) return {};
                store.SetString(key, std::string(reinterpret_cast<const char*>(take(length)), length));
                break;
            }
        }
    }
    struct Stored {
        Engine::PreferenceStore::Kind kind;
        int integer;
        std::string text;
    };
    std::vector<Stored> before;
    for (const std::string& key : keys)
        before.push_back({store.KindOf(key), store.GetInt(key, 0), store.GetString(key, "")});

    Engine::Scene scene(12345);
    scene.MakeActive();
    scene.SetPreferences(&store);
    scene.GetPlatform().SetScreenSize(1080, 1920);
    Fireworks::Content::BuildGameScene(scene);
    for (int f = 0; f < 120; ++f) scene.Tick(1.0f / 60.0f);

    auto* storage = scene.FindFirstObjectOfType<Fireworks::StageStorageScreen>();
    if (!storage) return "no storage";
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (store.KindOf(keys[k]) != before[k].kind || store.GetInt(keys[k], 0) != before[k].integer ||
            store.GetString(keys[k], "") != before[k].text)
            return "loading the shelves changed " + keys[k];
    const auto& catalogue = Fireworks::ItemsDataBase::Instance();
    for (std::size_t p = 0; p < storage->storagePlaces.size(); ++p) {
        const auto& place = storage->storagePlaces[p];
        if (!place.IsEmpty() && !place.saveData->IsUsable(catalogue))
            return "place " + std::to_string(p) + " holds a record that names nothing";
    }
    for (std::size_t p = 0; p < storage->storagePlaces.size(); ++p) {
        if (storage->storagePlaces[p].IsEmpty()) continue;
        storage->LaunchFirework(static_cast<int>(p));
        for (int f = 0; f < 150; ++f) scene.Tick(1.0f / 30.0f);
    }
    for (int f = 0; f < 60; ++f) scene.Tick(1.0f / 60.0f);
    const auto* stages = scene.FindFirstObjectOfType<Fireworks::StagesManager>();
    if (!stages || stages->GetCurrentStageName().empty()) return "no stage is current";
    if (!Tamber::UI::UIManager::CurrentScreen()) return "no screen is shown";
    return {};
}

}  // namespace FuzzEntry
