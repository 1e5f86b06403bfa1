#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/PreferenceStore.h"

namespace Engine {

// Where a SnapshotPreferenceStore keeps its text: one slot that is read once
// and replaced whole (the browser's localStorage in the web build).
class SnapshotStorage {
public:
    virtual ~SnapshotStorage() = default;
    // The stored text; nullopt when nothing is stored. Fails (false, with a
    // reason) when the storage cannot be read at all (blocked).
    virtual bool Read(std::optional<std::string>* text, std::string* reason) = 0;
    // Replaces the stored text in one step; false, with a reason, when it
    // could not (full, blocked), leaving what was there.
    virtual bool Write(std::string_view text, std::string* reason) = 0;
};

// A preference store over a storage that can only be written whole: every
// value lives in memory and the whole set is written as one text after each
// write, or once at the end of a batch, so a batch lands whole or not at all.
// When the storage fails the game plays on from memory: one log line until a
// write succeeds again, and each later write tries to store everything.
// Damaged text reads as the desktop store reads a damaged file: a value that
// does not fit its kind is absent, and a text that is not ours at all is kept
// aside (MovedAside) and the store starts empty.
class SnapshotPreferenceStore final : public PreferenceStore {
public:
    explicit SnapshotPreferenceStore(std::unique_ptr<SnapshotStorage> storage);

    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    Kind KindOf(std::string_view key) const override;
    // A key whose stored line was ours but whose value could not be read is UNREADABLE until written.
    ReadStatus ReadInt(std::string_view key, int& value) const override;
    ReadStatus ReadString(std::string_view key, std::string& value) const override;

    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool DeleteKey(std::string_view key) override;

    void BeginBatch() override { ++batchDepth; }
    bool EndBatch() override;
    // Values the storage refused are kept in memory and written whole by the next write or a retry.
    bool HasUnsavedWrites() const override { return dirty && !durable; }
    bool RetryUnsavedWrites() override { return batchDepth > 0 || !dirty || Flush(); }

    // Every key held now, in order.
    std::vector<std::string> Keys() const;
    // False while the storage refuses writes (the values are in memory only).
    bool Durable() const { return durable; }
    // The unreadable text found at start, if any, for whoever wants to keep it.
    const std::string& MovedAside() const { return movedAside; }

    // The text form: a header line, then one line per key ("i", "f" or "s",
    // a tab, the key, a tab, the value), bytes outside printable ASCII escaped.
    static std::string Encode(const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values);

private:
    using Value = std::variant<int, float, std::string>;

    bool Changed();
    bool Flush();
    void Decode(std::string_view text);

    std::unique_ptr<SnapshotStorage> storage;
    std::map<std::string, Value, std::less<>> values;
    std::string movedAside;
    std::set<std::string, std::less<>> damaged;
    int batchDepth = 0;
    bool dirty = false;
    bool readable = true;
    bool durable = true;
    bool failureReported = false;
};

}  // namespace Engine
