#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/SaveData.h"

namespace Fireworks {

// The combinations of burst form, explosion colour and trail colour the
// player has made, each noted the first time a launched firework shows it.
class DiscoveryBook {
public:
    struct Entry {
        std::int32_t form = -1;
        std::int32_t colour = -1;
        std::int32_t trail = -1;
        friend auto operator<=>(const Entry&, const Entry&) = default;
    };

    // Coins paid once for each new combination.
    static constexpr std::int32_t kBonus = 25;

    // Notes every filling of the record whose combination is new and returns
    // those, in filling order. A filling without a form is no discovery.
    std::vector<Entry> Note(const SaveData& record);
    // What Note would return for the record, noting nothing.
    std::vector<Entry> NewIn(const SaveData& record) const;
    bool Has(const Entry& entry) const { return entries.count(entry) != 0; }
    // How many combinations of the form have been found.
    int FoundOfForm(std::int32_t form) const;
    int Size() const { return static_cast<int>(entries.size()); }
    const std::set<Entry>& Entries() const { return entries; }

    // The stored form: "B1" then ";form,colour,trail" for each entry.
    std::string Write() const;
    // Reads a stored book. Returns false for a damaged text and keeps the
    // entries read before the damage, so a bad entry costs only itself and
    // those after it.
    bool Read(std::string_view text);

private:
    std::set<Entry> entries;
};

}  // namespace Fireworks
