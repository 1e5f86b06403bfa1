/*
 * Keeps all preferences in memory and saves them as one text snapshot through the storage object.
 * The constructor reads that text and Decode fills the values, noting keys whose value is damaged.
 * Each change updates memory first and then, outside a batch, rewrites the whole snapshot through
 * Encode and Flush. When a write fails the values stay in memory and dirty stays set, so the next
 * successful write stores them too. If the first read failed, nothing is ever written.
 */
#include "engine/platform/SnapshotPreferenceStore.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Decode compares this exactly, newline included, so changing it makes every snapshot already
// stored count as foreign.
constexpr std::string_view kHeader = "fireworks-workshop prefs 1\n";

// Tabs and newlines separate fields and lines, so they must not appear raw inside a key or string.
// A tab becomes \x09, and a backslash becomes \x5c so that Unescape can tell it from the start of
// an escape.
void Escape(std::string_view in, std::string& out) {
    static const char* const hex = "0123456789abcdef";
    for (const char c : in) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
}

// Accepts lower case only, which is what Escape and Encode write; -1 marks anything else.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view in, std::string* out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            *out += in[i];
            continue;
        }
        // An escape takes four characters, backslash, x and two digits, so one cut off at the end
        // of the field is refused.
        if (in.size() < i + 4 || in[i + 1] != 'x') return false;
        const int high = HexDigit(in[i + 2]), low = HexDigit(in[i + 3]);
        if (high < 0 || low < 0) return false;
        *out += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes all four characters.
        i += 3;
    }
    return true;
}

// Decimal digits only, the whole field, within int.
bool ParseInt(std::string_view text, int* value) {
    // The longest int, -2147483648, has 11 characters, so 12 is enough and the 16-byte buffer
    // keeps room for the terminator that strtoll needs and a view lacks.
    if (text.empty() || text.size() > 12) return false;
    char buffer[16];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(buffer, &end, 10);
    // Stopping short of the end means stray characters, as in "12a", and the limits refuse numbers
    // that fit long long but not int.
    if (errno != 0 || end != buffer + text.size() || parsed < std::numeric_limits<int>::min() ||
        parsed > std::numeric_limits<int>::max())
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// A float is kept as its 32 bits in hex, so it comes back bit for bit (NaN too).
bool ParseFloatBits(std::string_view text, float* value) {
    // Exactly eight digits are needed to fill 32 bits; 1.0f, for example, is 3f800000.
    if (text.size() != 8) return false;
    std::uint32_t bits = 0;
    for (const char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        bits = bits * 16 + static_cast<std::uint32_t>(digit);
    }
    std::memcpy(value, &bits, sizeof bits);
    return true;
}

}  // namespace

SnapshotPreferenceStore::SnapshotPreferenceStore(std::unique_ptr<SnapshotStorage> backing)
    : storage(std::move(backing)) {
    std::optional<std::string> text;
    std::string reason;
    if (!storage->Read(&text, &reason)) {
        // Whatever the storage holds stays untouched: writing now would replace saves we could not read.
        readable = false;
        durable = false;
        failureReported = true;
        Log::Debug("Preferences: cannot read the browser's storage (" + reason +
                   "); playing on with values kept in memory only");
        return;
    }
    if (text) Decode(*text);
}

// After the header, each line is a kind letter, a tab, the escaped key, a tab and the value, so
// the int 250 under "coins" is "i", "coins" and "250" with tabs between. A later line for the same
// key replaces an earlier one.
void SnapshotPreferenceStore::Decode(std::string_view text) {
    if (text.substr(0, kHeader.size()) != kHeader) {
        // The foreign text is kept whole in memory, since the next successful save replaces it in
        // the storage.
        movedAside = std::string(text);
        Log::Debug("Preferences: the stored values are not ours (" + std::to_string(text.size()) +
                   " bytes); starting afresh");
        return;
    }
    text.remove_prefix(kHeader.size());
    std::string key, value;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack its newline; the rest of the text is then consumed and the loop
        // ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A line that does not parse is one damaged value: it reads as absent, the rest stands.
        const size_t tab1 = line.find('\t');
        if (line.size() < 2 || tab1 != 1) continue;
        const size_t tab2 = line.find('\t', 2);
        // Without a readable key there is no name to mark as damaged, so the line is skipped.
        if (tab2 == std::string_view::npos || !Unescape(line.substr(2, tab2 - 2), &key)) continue;
        if (!Unescape(line.substr(tab2 + 1), &value)) {
            // A good value from an earlier line for this key stays in values, and the reads prefer
            // it over the damage mark.
            damaged.insert(key);
            continue;
        }
        bool read = false;
        switch (line[0]) {
            case 'i': {
                int number = 0;
                if ((read = ParseInt(value, &number))) values.insert_or_assign(key, number);
                break;
            }
            case 'f': {
                float number = 0.0f;
                if ((read = ParseFloatBits(value, &number))) values.insert_or_assign(key, number);
                break;
            }
            case 's':
                values.insert_or_assign(key, value);
                read = true;
                break;
            default:
                break;
        }
        // The key is known but its value is not: damage, told apart from a key never stored.
        if (read)
            damaged.erase(key);
        else
            damaged.insert(key);
    }
}

// The map is sorted, so equal contents give identical text. Only values are written; lines that
// were damaged are not carried over into the new snapshot.
std::string SnapshotPreferenceStore::Encode(const std::map<std::string, Value, std::less<>>& all) {
    std::string out(kHeader);
    for (const auto& [key, value] : all) {
        if (const int* i = std::get_if<int>(&value)) {
            out += "i\t";
            Escape(key, out);
            out += '\t';
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, f, sizeof bits);
            char hex[9];
            // Zero padding keeps the field at the eight digits ParseFloatBits insists on; the
            // ninth char holds the terminator.
            std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(bits));
            out += "f\t";
            Escape(key, out);
            out += '\t';
            out += hex;
        } else {
            out += "s\t";
            Escape(key, out);
            out += '\t';
            Escape(std::get<std::string>(value), out);
        }
        out += '\n';
    }
    return out;
}

int SnapshotPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values.find(key);
    const int* stored = it == values.end() ? nullptr : std::get_if<int>(&it->second);
    return stored ? *stored : defaultValue;
}

float SnapshotPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values.find(key);
    const float* stored = it == values.end() ? nullptr : std::get_if<float>(&it->second);
    return stored ? *stored : defaultValue;
}

std::string SnapshotPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values.find(key);
    const std::string* stored = it == values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return stored ? *stored : std::string(defaultValue);
}

PreferenceStore::ReadStatus SnapshotPreferenceStore::ReadInt(std::string_view key, int& value) const {
    // KindOf answers NONE for a damaged key, which the base read would report as ABSENT, so damage
    // is checked first. A value set since then wins over the old mark.
    if (values.find(key) == values.end() && damaged.find(key) != damaged.end()) return ReadStatus::UNREADABLE;
    return PreferenceStore::ReadInt(key, value);
}

PreferenceStore::ReadStatus SnapshotPreferenceStore::ReadString(std::string_view key, std::string& value) const {
    if (values.find(key) == values.end() && damaged.find(key) != damaged.end()) return ReadStatus::UNREADABLE;
    return PreferenceStore::ReadString(key, value);
}

PreferenceStore::Kind SnapshotPreferenceStore::KindOf(std::string_view key) const {
    const auto it = values.find(key);
    if (it == values.end()) return Kind::NONE;
    if (std::holds_alternative<int>(it->second)) return Kind::INTEGER;
    if (std::holds_alternative<float>(it->second)) return Kind::FLOAT;
    return Kind::STRING;
}

// Keys come out sorted, and those known only as damaged are left out.
std::vector<std::string> SnapshotPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    return keys;
}

bool SnapshotPreferenceStore::SetInt(std::string_view key, int value) {
    // Memory changes before the save is tried, so reads see the new value even when this returns
    // false.
    values.insert_or_assign(std::string(key), value);
    return Changed();
}

bool SnapshotPreferenceStore::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), value);
    return Changed();
}

bool SnapshotPreferenceStore::SetString(std::string_view key, std::string_view value) {
    values.insert_or_assign(std::string(key), std::string(value));
    return Changed();
}

bool SnapshotPreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    // Clearing the mark makes a deleted damaged key read as ABSENT instead of UNREADABLE.
    if (const auto bad = damaged.find(key); bad != damaged.end()) damaged.erase(bad);
    return Changed();
}

bool SnapshotPreferenceStore::Changed() {
    dirty = true;
    // Inside a batch the write waits for its end; its outcome is EndBatch's.
    return batchDepth > 0 || Flush();
}

bool SnapshotPreferenceStore::EndBatch() {
    // An unmatched call and the end of an inner batch both return true without writing; only the
    // step from depth 1 to 0 goes on to save.
    if (batchDepth == 0 || --batchDepth > 0) return true;
    // dirty may also be left from an earlier failed write, so even an empty batch tries that save
    // again.
    return !dirty || Flush();
}

bool SnapshotPreferenceStore::Flush() {
    if (!readable) return false;
    std::string reason;
    // The snapshot holds every value, so one success also stores all changes whose own writes
    // failed.
    if (storage->Write(Encode(values), &reason)) {
        dirty = false;
        durable = true;
        failureReported = false;
        return true;
    }
    durable = false;
    // One line is logged per run of failures; a success resets the flag, so a new run is reported
    // again.
    if (!failureReported) {
        failureReported = true;
        Log::Debug("Preferences: cannot save to the browser's storage (" + reason +
                   "); playing on with values kept in memory (further failures unlogged until one succeeds)");
    }
    return false;
}

}  // namespace Engine
