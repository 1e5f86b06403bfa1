/*
 * Turns the filling texts of a record into entries, and the set of entries into one text and back.
 * Noting is the dry run followed by an insert, so both agree on what is new. The set is sorted and
 * free of duplicates, so two books with the same entries write the same text, whatever the order
 * of discovery.
 */
#include "game/data/DiscoveryBook.h"

#include <algorithm>
#include <charconv>

#include "game/data/FillingString.h"

namespace Fireworks {

namespace {

constexpr std::string_view kFormat = "B1";

// Accepts exactly three integers of at least -1, the first at least 0: "2,-1,4" passes, while
// "2,4", "2,4," and "-1,0,0" fail. out is written only on success.
bool ParseEntry(std::string_view text, DiscoveryBook::Entry& out) {
    std::int32_t values[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        if ((comma == std::string_view::npos) != (i == 2)) return false;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // from_chars stops at the first character it cannot use, so the end test is what rejects
        // "3x".
        if (error != std::errc() || end != part.data() + part.size()) return false;
        if (values[i] < -1) return false;
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    if (values[0] < 0) return false;
    out = {values[0], values[1], values[2]};
    return true;
}

}  // namespace

std::vector<DiscoveryBook::Entry> DiscoveryBook::NewIn(const SaveData& record) const {
    std::vector<Entry> found;
    for (const std::string& filling : record.fillings) {
        if (!FillingString::IsWellFormed(filling)) continue;
        const FillingString::Indices chosen = FillingString::Read(filling);
        // chosen[1], the number, is left out: fillings that differ only in it are the same
        // combination.
        const Entry entry{chosen[0], chosen[2], chosen[3]};
        if (entry.form < 0 || entry.colour < -1 || entry.trail < -1) continue;
        // Two fillings of one firework may share a combination: it is one discovery.
        if (!Has(entry) && std::find(found.begin(), found.end(), entry) == found.end()) found.push_back(entry);
    }
    return found;
}

std::vector<DiscoveryBook::Entry> DiscoveryBook::Note(const SaveData& record) {
    // Must come before the insert, after which nothing in the record would count as new.
    std::vector<Entry> found = NewIn(record);
    entries.insert(found.begin(), found.end());
    return found;
}

int DiscoveryBook::FoundOfForm(std::int32_t form) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [form](const Entry& e) { return e.form == form; }));
}

std::string DiscoveryBook::Write() const {
    std::string text(kFormat);
    for (const Entry& e : entries)
        text += ";" + std::to_string(e.form) + "," + std::to_string(e.colour) + "," + std::to_string(e.trail);
    return text;
}

bool DiscoveryBook::Read(std::string_view text) {
    entries.clear();
    if (text.substr(0, kFormat.size()) != kFormat) return false;
    text.remove_prefix(kFormat.size());
    while (!text.empty()) {
        if (text.front() != ';') return false;
        text.remove_prefix(1);
        const std::size_t next = text.find(';');
        Entry entry;
        if (!ParseEntry(text.substr(0, next), entry)) return false;
        entries.insert(entry);
        // The rest keeps its leading ';' for the next pass to check. A ';' at the very end
        // therefore fails as an empty entry.
        text = next == std::string_view::npos ? std::string_view() : text.substr(next);
    }
    return true;
}

}  // namespace Fireworks
