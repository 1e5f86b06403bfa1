#include "game/data/FillingString.h"

#include <cctype>
#include <limits>

namespace Fireworks::FillingString {

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Decimal with an optional sign and surrounding blanks; nothing else.
std::int32_t ParseIndex(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return -1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return -1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string Write(const FillingData& filling) {
    return "EF" + std::to_string(filling.indexExplosionForm) + "|EN" + std::to_string(filling.indexExplosionNumber) +
           "|EC" + std::to_string(filling.indexExplosionColor) + "|TC" + std::to_string(filling.indexTrailColor);
}

Indices Read(std::string_view text) {
    Indices indices{-1, -1, -1, -1};
    std::size_t start = 0;
    for (std::size_t part = 0; part < indices.size() && start <= text.size(); ++part) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (piece.size() > 2) indices[part] = ParseIndex(piece.substr(2));
        start = end + 1;
    }
    return indices;
}

}  // namespace Fireworks::FillingString
