/*
 * Converts the four chosen indices of a filling to labelled text and back. Reading and the form
 * check share one splitter and one number parser, so they agree on what counts as a number.
 * Reading turns whatever it cannot parse into -1, which is also a legal stored value, so a caller
 * that must tell the two apart has to run the form check as well.
 */
#include "game/data/FillingString.h"

#include <cctype>
#include <limits>

namespace Fireworks::FillingString {

namespace {

// isspace is undefined for negative values other than EOF, and a plain char from damaged text may
// be negative, hence the cast.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Decimal with an optional sign and surrounding blanks; nothing else.
bool TryParseIndex(std::string_view text, std::int32_t& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // One past the maximum is let through because -2147483648 needs it; the test after the
        // sign rejects it when positive. Stopping here also keeps a long run of digits from
        // overflowing the 64-bit value.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return false;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

std::int32_t ParseIndex(std::string_view text) {
    std::int32_t value = -1;
    return TryParseIndex(text, value) ? value : -1;
}

// Calls part(i, piece) for each of the first four '|'-separated parts; returns how many there were.
template <class F>
std::size_t ForEachPart(std::string_view text, F&& part) {
    std::size_t start = 0;
    std::size_t count = 0;
    // With <=, an empty text still yields one empty part, and "a|" yields two, the second empty.
    for (; count < 4 && start <= text.size(); ++count) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        part(count, text.substr(start, end - start));
        start = end + 1;
    }
    return count;
}

}  // namespace

std::string Write(const FillingData& filling) {
    return "EF" + std::to_string(filling.indexExplosionForm) + "|EN" + std::to_string(filling.indexExplosionNumber) +
           "|EC" + std::to_string(filling.indexExplosionColor) + "|TC" + std::to_string(filling.indexTrailColor);
}

Indices Read(std::string_view text) {
    Indices indices{-1, -1, -1, -1};
    ForEachPart(text, [&](std::size_t i, std::string_view piece) {
        // "EF3" gives 3; a bare "EF" has nothing after the label and keeps the -1 set above.
        if (piece.size() > 2) indices[i] = ParseIndex(piece.substr(2));
    });
    return indices;
}

bool IsWellFormed(std::string_view text) {
    bool sound = true;
    const std::size_t parts = ForEachPart(text, [&](std::size_t, std::string_view piece) {
        std::int32_t ignored = 0;
        if (piece.size() <= 2 || !TryParseIndex(piece.substr(2), ignored)) sound = false;
    });
    return sound && parts == 4;
}

}  // namespace Fireworks::FillingString
