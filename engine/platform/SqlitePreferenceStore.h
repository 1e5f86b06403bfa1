#pragma once

#include "engine/platform/PreferenceStore.h"

#include <functional>
#include <map>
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
    // fresh store; when it is a sound database that merely holds more than ours (another table or
    // index, a newer write format), the values its preference table still gives are copied into
    // the fresh store. A store in a read-only folder opens for reading. Returns nullptr only when
    // no store can be had there, saying why in *error (or, without error, in one log line): the
    // folder is missing, the path is a folder, device, pipe or link loop, or longer than SQLite
    // takes, a new file cannot be created, another program holds the file's lock, or a damaged
    // file cannot be moved aside.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::string& filePath, std::string* error = nullptr);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // The stored value (or one kept from a failed write), or defaultValue when the key is absent,
    // holds another kind or cannot be read.
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    // The kind the key holds now, NONE when absent or unreadable.
    Kind KindOf(std::string_view key) const override;
    // UNREADABLE also for a row whose value does not fit its kind, or of a kind this store does not know.
    ReadStatus ReadInt(std::string_view key, int& value) const override;
    ReadStatus ReadString(std::string_view key, std::string& value) const override;

    // Stores the value durably, replacing any value of any kind under the key. On failure returns
    // false with the old value intact on disk and the new one kept (reads see it) until a later
    // write or RetryUnsavedWrites stores it, with every other kept write, in one transaction. The
    // first failure after a success is logged, and so is the retry that ends the stretch. Inside
    // a batch a write is only kept until EndBatch, which gives the outcome; it returns true.
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Removes the key durably; absent keys are fine. Fails like the setters.
    bool DeleteKey(std::string_view key) override;
    // One transaction for the whole batch, written at the outermost EndBatch together with any
    // writes kept from earlier failures; a batch that fails is kept whole for the next try.
    void BeginBatch() override;
    bool EndBatch() override;

    // True from a failed write until the kept writes are stored (not for a batch still open).
    bool HasUnsavedWrites() const override { return failing && !unsaved.empty(); }
    size_t UnsavedWriteCount() const { return unsaved.size(); }
    bool RetryUnsavedWrites() override;
    // Copies the file as it is on disk to filePath.damaged-<time>, once per store object.
    std::string KeepDamagedCopy() override;

private:
    struct Row {
        Kind kind = Kind::NONE;  // NONE: absent (or, kept, a deletion)
        bool damaged = false;    // present, but its value does not fit its kind or its kind is unknown
        int integer = 0;
        float real = 0.0f;
        std::string text;
    };

    SqlitePreferenceStore(sqlite3* connection, std::string filePath);
    bool Prepare();
    Row Find(std::string_view key) const;
    bool Keep(std::string_view key, Row row);
    bool Flush();
    bool StepWrite(std::string_view key, const Row& row);
    bool Import(const std::string& fromPath, std::string* error, size_t* count);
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
    bool batchWrote = false;  // the open batch holds writes of its own, so its end writes
    // Writes not yet known to be on disk, by key; a deletion is a row of kind NONE.
    std::map<std::string, Row, std::less<>> unsaved;
    bool failing = false;  // the last attempt to store the kept writes failed
    std::string damagedCopy;
};

}  // namespace Engine
