/*
 * Turns the command line into a ParsedOptions and holds the usage text. ParseOptions walks argv
 * once, left to right, and passes numeric values to the two helpers above it, which write their
 * result only when the whole text is good. The first problem met ends the walk with a one-line
 * error. The one rule that spans two options is checked after the walk, so their order does not
 * matter.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string_view>

namespace App {

namespace {

// The error messages in ParseOptions spell these limits out as text, so a change here needs the
// same change there.
constexpr long kMaxFrames = 100'000'000;
constexpr long kMinSide = 64;
constexpr long kMaxSide = 16384;
constexpr long kMaxInset = 8192;

// A whole decimal number in [low, high], nothing else.
bool ParseWhole(std::string_view text, long low, long high, long& out) {
    // strtol by itself would skip leading spaces and take a sign, so " 5", "+5" and "-5" are
    // turned away by their first character.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    // strtol needs a terminating NUL, which a view into "540x960" does not have after 540.
    const std::string copy(text);
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    const long value = std::strtol(copy.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

// Four whole numbers separated by commas: left, top, right, bottom.
bool ParseInsets(std::string_view text, AppOptions::Insets& out) {
    long values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        // The first three rounds must find a comma and the last must not: "1,2,3" fails in the
        // third round, "1,2,3,4,5" in the fourth.
        if ((i < 3) == (comma == std::string_view::npos)) return false;
        // In the last round comma is npos, so substr takes all that remains. An empty piece, as in
        // "1,,3,4", is refused by ParseWhole.
        if (!ParseWhole(text.substr(0, comma), 0, kMaxInset, values[i])) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view();
    }
    out = {static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
           static_cast<int>(values[3])};
    return true;
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
    ParsedOptions parsed;
    AppOptions& o = parsed.options;
    // Returns a copy of parsed as it stands, so options read before the error stay filled in;
    // check Ok() before using them.
    const auto fail = [&](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    // Which of two copies of one option counts is a guess; a refusal is plainer.
    std::set<std::string_view> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Both spellings of help share one name, so "-h --help" counts as a repeat.
        const std::string_view name = arg == "-h" ? "--help" : arg;
        if (name.rfind("--", 0) == 0 && !seen.insert(name).second)
            return fail(std::string(name) + " is given twice; give each option once");
        // Help does not end the walk: a bad option after it is still an error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (arg != "--size" && arg != "--data-dir" && arg != "--frames" && arg != "--screenshot" &&
            arg != "--safe-area" && arg != "--os" && arg != "--clips-dir")
            return fail("unknown option \"" + std::string(arg) + "\"");
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        // Stepping i here keeps the loop from reading the value as the next option.
        const std::string_view value = argv[++i];
        // "--data-dir --frames 3" forgot the folder; it must not make one named --frames. (The numeric
        // options refuse a '-' with their own message.)
        const bool takesText = arg == "--data-dir" || arg == "--screenshot" || arg == "--os" || arg == "--clips-dir";
        if (takesText && !value.empty() && value.front() == '-')
            return fail(std::string(arg) + " needs a value, not \"" + std::string(value) +
                        "\" (a value cannot begin with '-'; write ./" + std::string(value) + " for such a path)");
        if (arg == "--size") {
            // Splits at the first 'x'; "540x960x2" leaves "960x2" for the height, which ParseWhole
            // refuses.
            const std::size_t x = value.find('x');
            long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), kMinSide, kMaxSide, w) ||
                !ParseWhole(value.substr(x + 1), kMinSide, kMaxSide, h))
                return fail("--size needs WIDTHxHEIGHT, each 64 to 16384, not \"" + std::string(value) + "\"");
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (arg == "--frames") {
            if (!ParseWhole(value, 1, kMaxFrames, o.frames))
                return fail("--frames needs a whole number from 1 to 100000000, not \"" + std::string(value) + "\"");
        } else if (arg == "--safe-area") {
            if (!ParseInsets(value, o.safeArea))
                return fail("--safe-area needs LEFT,TOP,RIGHT,BOTTOM, each 0 to 8192 pixels, not \"" +
                            std::string(value) + "\"");
        } else if (value.empty()) {
            // An empty string in AppOptions stands for "not given", so an empty value could not be
            // told apart from a missing option.
            return fail(std::string(arg) + " needs a non-empty value");
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--os") {
            o.os = value;
        } else if (arg == "--clips-dir") {
            o.clipsDir = value;
        } else {
            // Only --screenshot is left here, because the name check above let nothing else
            // through. A new option with a value needs its own branch, or its value lands in this
            // field.
            o.screenshot = value;
        }
    }
    // --frames accepts nothing below 1, so 0 means it was not given.
    if (!o.help && !o.screenshot.empty() && o.frames == 0) return fail("--screenshot needs --frames");
    return parsed;
}

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: fireworks [--size WxH] [--data-dir DIR] [--frames N [--screenshot FILE]] [--autoplay]\n"
        "                 [--safe-area L,T,R,B] [--os TEXT] [--clips-dir DIR] [--help]\n"
        "  --size WxH         window size (default 540x960)\n"
        "  --data-dir DIR     folder of the save store (default: $XDG_DATA_HOME/fireworks-workshop)\n"
        "  --frames N         draw N frames of 1/60 s as fast as possible, then quit\n"
        "  --screenshot FILE  with --frames: write the last frame to FILE as PNG\n"
        "  --autoplay         a scripted player crafts and launches fireworks by itself\n"
        "  --safe-area L,T,R,B  pixels a phone's notch and corners cut from each edge (default 0,0,0,0)\n"
        "  --os TEXT          the system description the game sees, e.g. \"Android OS 8.1 / API-27\"\n"
        "  --clips-dir DIR    where \"Save clip\" writes (default: the pictures folder, XDG_PICTURES_DIR);\n"
        "                     with --autoplay, the scripted player saves a clip of each launch there\n"
        "  --help             this text\n"
        "Each option may be given once; a FILE, DIR or TEXT may not begin with '-'.\n"
        "Without a display, set SDL_VIDEODRIVER=offscreen (useful with --frames and --screenshot).\n"
        "Exit status: 0 done, 1 data folder, save store or screenshot unusable (or saves that could not be\n"
        "written at exit), 2 bad usage, 3 no window or OpenGL 3.3, 4 the game already runs with that data folder.\n",
        out);
}

}  // namespace App
