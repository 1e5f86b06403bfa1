#pragma once

#include "engine/platform/PreferenceStore.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences in one SQLite file; every write is committed to disk before it returns.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens or creates the store at filePath. A file that is not a sound store of ours is renamed
    // to filePath.damaged-<time> (with its journal files), logged in one line, and replaced by a
    // fresh store. A store in a read-only folder opens for reading. Returns nullptr, after logging one
    // line, only when no store can be had there (folder missing, a new file that cannot be created,
    // file locked by another program, damaged file that cannot be moved aside).
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& filePath);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The stored value, or defaultValue when the key is absent, holds another kind or cannot be read.
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    // The kind the key holds now, NONE when absent or unreadable.
    Kind KindOf(std::string_view key) const override;

    // Stores the value durably, replacing any value of any kind under the key. On failure returns
    // false with the old value intact; the first failure after a success is logged.
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Removes the key durably; absent keys are fine. Fails like the setters.
    bool DeleteKey(std::string_view key) override;
    // One transaction for the whole batch; a write that fails inside it rolls the batch back.
    void BeginBatch() override;
    bool EndBatch() override;

private:
    struct Row;

    SqlitePreferenceStore(sqlite3* connection, std::string filePath);
    bool Prepare();
    Row Find(std::string_view key) const;
    bool RunWrite(sqlite3_stmt* statement, std::string_view key, bool valueBound = true);
    void ReportFailure(const char* what, std::string_view key, bool& alreadyReported) const;

    sqlite3* db;
    std::string path;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    // A failing disk fails every write; one line per stretch of failures is enough.
    bool writeFailureReported = false;
    mutable bool readFailureReported = false;
    int batchDepth = 0;
    bool batchOpen = false;    // the transaction began (it cannot on a read-only store)
    bool batchFailed = false;  // a write inside it failed
};

}  // namespace Engine
