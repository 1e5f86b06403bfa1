#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The persistent key-value store behind every saved value. One key holds one
// kind at a time: writing another kind replaces the value, and reading a key
// through another kind than it holds returns the caller's default.
// Implementations: SqlitePreferenceStore (desktop), MemoryPreferenceStore
// (tests, and a fallback when no data directory can be used).
class PreferenceStore {
public:
    enum class Kind { NONE, INTEGER, FLOAT, STRING };
    // What a read found: the value, no such key, or a key whose value cannot be read as the
    // kind asked for (another kind, or a damaged value). Callers treat UNREADABLE as damage.
    enum class ReadStatus { FOUND, ABSENT, UNREADABLE };

    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // The kind the key holds now, NONE when absent.
    virtual Kind KindOf(std::string_view key) const = 0;
    bool HasKey(std::string_view key) const { return KindOf(key) != Kind::NONE; }
    // Reads that tell an absent key from an unreadable one; value is set only when FOUND. The
    // defaults build on KindOf and the getters, so an implementation whose KindOf reports a
    // present but damaged key as anything but NONE needs nothing more.
    virtual ReadStatus ReadInt(std::string_view key, int& value) const;
    virtual ReadStatus ReadString(std::string_view key, std::string& value) const;

    // Writes are durable when the call returns true. A failed write (disk
    // full, read-only folder) logs one line and returns false; what was
    // stored before is left intact on disk, and a store that keeps failed
    // writes (below) reads back the new value meanwhile.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    // Removes the key; absent keys are fine.
    virtual bool DeleteKey(std::string_view key) = 0;

    // Writes between BeginBatch and EndBatch land together: after a crash
    // either all of them are stored or none. Batches nest (the outermost
    // one commits). EndBatch returns false, after logging one line, when
    // the batch could not be committed; nothing of it is stored then (a
    // store that keeps failed writes keeps the batch whole for its retry).
    // The default keeps each write on its own, which is already all-or-none.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }

    // Writes that failed are kept by stores that can (reads see them) and written again, all in one
    // go, with the next write or a retry. True while some are kept; the default store keeps none.
    virtual bool HasUnsavedWrites() const { return false; }
    // Tries to store the kept writes now; true when none is left.
    virtual bool RetryUnsavedWrites() { return !HasUnsavedWrites(); }
    // Bad data was found in the store: keep a copy of it as it stands, once per store object,
    // so that what the game replaces can still be recovered. Returns where the copy went (empty
    // when this store keeps none, or it could not be made, after one log line).
    virtual std::string KeepDamagedCopy() { return {}; }
};

// Holds a batch open for its lifetime.
class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& batched) : store(batched) { store.BeginBatch(); }
    ~PreferenceBatch() { store.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& store;
};

}  // namespace Engine
