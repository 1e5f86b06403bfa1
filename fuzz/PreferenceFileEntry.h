#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace FuzzEntry {

// The input becomes the preference file in an emptied folder `dir`. Opening
// it must give a store (a damaged file is moved aside), which must take a
// write, and must open again with every value it showed before and the new
// one, without moving anything aside the second time. Returns what went
// wrong, or an empty string.
inline std::string PreferenceFileChecks(const std::uint8_t* data, std::size_t size, const std::string& dir) {
    namespace fs = std::filesystem;
    using Engine::PreferenceStore;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
    const std::string path = dir + "/prefs.sqlite3";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    } else {
        return "cannot write " + path;
    }
    auto filesIn = [&] {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(dir, ignored)) count += entry.is_regular_file() ? 1 : 0;
        return count;
    };

    // The game's own keys, and the ones the seed files hold.
    static const char* const kKeys[] = {
        "Money", "Crystal", "Sound", "Music", "Shadow", "Firework0Filling0", "Firework0TubeGroupIndex",
        "f",     "s",       "i",     ""};
    struct Seen {
        PreferenceStore::Kind kind;
        int integer;
        float real;
        std::string text;
    };
    auto look = [](const PreferenceStore& store) {
        std::vector<Seen> seen;
        for (const char* key : kKeys)
            seen.push_back(
                {store.KindOf(key), store.GetInt(key, -7), store.GetFloat(key, -7.0f), store.GetString(key, "-7")});
        return seen;
    };
    auto same = [](const Seen& a, const Seen& b) {
        // A NaN float reads back as a NaN.
        const bool realSame = a.real == b.real || (a.real != a.real && b.real != b.real);
        return a.kind == b.kind && a.integer == b.integer && realSame && a.text == b.text;
    };

    std::vector<Seen> before;
    {
        auto store = Engine::SqlitePreferenceStore::Open(path);
        if (!store) return "the store did not open";
        before = look(*store);
        for (std::size_t k = 0; k < before.size(); ++k) {
            const Seen& s = before[k];
            using Kind = PreferenceStore::Kind;
            // A key reads through its own kind only; the others give the caller's default.
            if ((s.kind != Kind::INTEGER && s.integer != -7) || (s.kind != Kind::FLOAT && s.real != -7.0f) ||
                (s.kind != Kind::STRING && s.text != "-7"))
                return std::string("key '") + kKeys[k] + "' reads through a kind it does not hold";
        }
        if (!store->SetInt("FuzzProbe", 41) || store->GetInt("FuzzProbe", 0) != 41) return "the first write failed";
    }
    const std::size_t filesAfterFirstOpen = filesIn();
    auto again = Engine::SqlitePreferenceStore::Open(path);
    if (!again) return "the store did not open a second time";
    if (filesIn() != filesAfterFirstOpen) return "the second open moved the store aside";
    if (again->GetInt("FuzzProbe", 0) != 41) return "the write was lost";
    const std::vector<Seen> after = look(*again);
    for (std::size_t k = 0; k < before.size(); ++k)
        if (!same(before[k], after[k])) return std::string("key '") + kKeys[k] + "' changed across a reopen";
    return {};
}

// The checks above, with what the store logged on the way when one fails.
inline std::string PreferenceFile(const std::uint8_t* data, std::size_t size, const std::string& dir) {
    Engine::ScopedLogCapture log;
    std::string failure = PreferenceFileChecks(data, size, dir);
    if (!failure.empty())
        for (const std::string& line : log.Lines()) failure += "\n  log: " + line;
    return failure;
}

}  // namespace FuzzEntry
