/*
 * Cuts the query into name and value pairs and fills a PageOptions from them, in order. The
 * helpers parse into a local and write it out only on success, so a bad seed, steps or safe-area
 * leaves the field as it was, and of several good ones the last wins.
 */
#include "app/web/PageOptions.h"

#include <charconv>
#include <string>

namespace App::Web {

namespace {

template <class Number>
bool ParseNumber(std::string_view text, Number* value) {
    Number parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be the number: "12px" stops early and is refused, as is a value too
    // large for the type.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    *value = parsed;
    return true;
}

bool ParseInsets(std::string_view text, std::array<int, 4>* insets) {
    std::array<int, 4> parsed{};
    for (int side = 0; side < 4; ++side) {
        const size_t comma = text.find(',');
        // The first three sides need a comma after them and the last must have none: "0,44,0"
        // fails at side 2, "0,44,0,34,5" at side 3.
        if ((comma == std::string_view::npos) != (side == 3)) return false;
        if (!ParseNumber(text.substr(0, comma), &parsed[static_cast<size_t>(side)]) ||
            parsed[static_cast<size_t>(side)] < 0 || parsed[static_cast<size_t>(side)] > 10000)
            return false;
        text.remove_prefix(side == 3 ? text.size() : comma + 1);
    }
    *insets = parsed;
    return true;
}

}  // namespace

PageOptions ParsePageQuery(std::string_view query) {
    PageOptions options;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query.remove_prefix(amp == std::string_view::npos ? query.size() : amp + 1);
        const size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (name == "autoplay") {
            // A bare "autoplay" turns it on; a value other than "1" or "true" turns it off.
            options.autoplay = value.empty() || value == "1" || value == "true";
        } else if (name == "seed") {
            ParseNumber(value, &options.seed);
        } else if (name == "steps") {
            int steps = 0;
            // Parsed into a local first, so that a number out of range, such as 61, does not reach
            // the options.
            if (ParseNumber(value, &steps) && steps >= 0 && steps <= 60) options.steps = steps;
        } else if (name == "safe-area") {
            // %2C is how some tools write the commas.
            std::string plain(value);
            for (size_t at; (at = plain.find("%2C")) != std::string::npos;) plain.replace(at, 3, ",");
            ParseInsets(plain, &options.safeArea);
        }
    }
    return options;
}

}  // namespace App::Web
