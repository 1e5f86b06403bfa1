#pragma once

#include <cstdint>

#include "engine/assets/AssetRef.h"
#include "game/data/IndexPair.h"

namespace Engine {
class Sprite;
}

namespace Fireworks {

// How a catalogue item is unlocked. Stored as an integer; see EffectiveLock.
enum class EnTypeLock : std::int32_t { FREE = 0, AD = 1, CURRENCY = 2 };

// One catalogue entry (a tube, a cap, a filling choice) and a model's own cap.
struct ItemData {
    const Engine::Sprite* icon = nullptr;  // shown in the item strip and on powder cups
    Engine::AssetRef model;                // the item's template
    EnTypeLock typeLock = EnTypeLock::FREE;
    std::int32_t price = 0;  // money price when locked with CURRENCY
    // The entry's own catalogue position, filled in by the screens that list it.
    IndexPair RealIndex{0, 0};

    // The lock that applies: any value other than AD or CURRENCY counts as FREE.
    EnTypeLock EffectiveLock() const {
        return typeLock == EnTypeLock::AD || typeLock == EnTypeLock::CURRENCY ? typeLock : EnTypeLock::FREE;
    }
};

}  // namespace Fireworks
