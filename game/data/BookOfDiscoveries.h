#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/DiscoveryBook.h"

namespace Fireworks {

class SaveData;

// The player's book of discoveries, stored whole as one text under saveKey.
// A launch notes its new combinations in the caller's store batch, so the
// bonus paid for them and the book land together, or neither does.
class BookOfDiscoveries : public Engine::Component {
public:
    // Scene settings.
    std::string saveKey = "Book";

    // The book, loaded on first use. A damaged stored book keeps what could be
    // read, says so in one line, and is written over only by a new discovery.
    const DiscoveryBook& Book();
    // The combinations the record would add, noting nothing.
    std::vector<DiscoveryBook::Entry> NewIn(const SaveData& record);
    // Notes the record's new combinations and stores the book when there are
    // any. Returns the bonus to pay, which the caller pays in the same batch.
    std::int32_t Note(const SaveData& record);

    static std::int32_t BonusFor(std::size_t discoveries) {
        return static_cast<std::int32_t>(discoveries) * DiscoveryBook::kBonus;
    }

private:
    void Load();

    bool loaded = false;
    DiscoveryBook book;
};

}  // namespace Fireworks
