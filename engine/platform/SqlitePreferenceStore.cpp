#include "engine/platform/SqlitePreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

// The kind column is part of the file format, so its codes are fixed here and not taken from the enum.
constexpr int kIntegerCode = 1;
constexpr int kFloatCode = 2;
constexpr int kStringCode = 3;

// SQLite keeps this text in the schema as "CREATE TABLE " + it, and Inspect compares it verbatim, so
// it must never be reformatted.
constexpr std::string_view kTableDefinition = "prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

// Long enough to ride out another instance's write, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kSidecarSuffixes[] = {"-journal", "-wal", "-shm"};

enum class Verdict { SOUND, FRESH, DAMAGED, FAILED };

struct Inspection {
    Verdict verdict;
    std::string detail;
};

// Resets a statement after use and drops its bindings, which point into the caller's strings.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* used) : statement(used) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

bool BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, and an empty string_view may carry one.
    const char* data = text.empty() ? "" : text.data();
    // The strings outlive the step and StatementUse clears them, so SQLite need not copy (SQLITE_STATIC).
    return sqlite3_bind_text64(statement, index, data, text.size(), nullptr, SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Used only on what reading the file's own schema and pages gives. There a plain SQLITE_ERROR
// comes from the file too ("unsupported file format" for a header that claims a schema format or
// encoding SQLite does not know), unlike busy, locked, I/O or memory failures.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

Inspection Failure(sqlite3* db, int code) {
    return {IsDamage(code) ? Verdict::DAMAGED : Verdict::FAILED, sqlite3_errmsg(db)};
}

Inspection Inspect(sqlite3* db, const std::string& path) {
    sqlite3_stmt* statement = nullptr;
    // integrity_check, not quick_check: only it compares the key index with the table, and a file
    // whose index has gone bad passes quick_check yet fails lookups by key. A store is small enough
    // for the full check to cost nothing noticeable.
    int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Failure(db, code);
    }
    code = sqlite3_step(statement);
    const std::string verdict = code == SQLITE_ROW ? ColumnText(statement, 0) : "";
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return Failure(db, code);
    if (verdict != "ok") return {Verdict::DAMAGED, verdict};

    // A sound database can still belong to someone else; only our exact table (and its key index) passes.
    code = sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Failure(db, code);
    }
    const std::string ourSql = "CREATE TABLE " + std::string(kTableDefinition);
    int entries = 0;
    bool ourTable = false;
    std::string stranger;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++entries;
        const std::string type = ColumnText(statement, 0), name = ColumnText(statement, 1);
        if (type == "table" && name == "prefs" && ColumnText(statement, 2) == ourSql)
            ourTable = true;
        else if (!(type == "index" && name.rfind("sqlite_autoindex_prefs_", 0) == 0))
            stranger = type + " " + name;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return Failure(db, code);
    // A header that claims a newer write format opens read-only whatever the file's permissions: a
    // file we may write but SQLite will not is as unusable as a damaged one, as every save would fail.
    if (sqlite3_db_readonly(db, "main") == 1 && access(path.c_str(), W_OK) == 0)
        return {Verdict::DAMAGED, "a file format this store can read but not write"};
    if (entries == 0) return {Verdict::FRESH, ""};
    if (!ourTable) return {Verdict::DAMAGED, "no preference table of ours"};
    if (!stranger.empty()) return {Verdict::DAMAGED, "unexpected " + stranger};
    return {Verdict::SOUND, ""};
}

sqlite3* OpenConnection(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing the last connection to a WAL file would checkpoint and delete it, changing a damaged
    // file before it is moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    return db;
}

bool Configure(sqlite3* db, bool fresh, std::string* error) {
    // Rollback journal rather than WAL: WAL must create its -shm file even to read, so a folder that
    // turned read-only would lose reads too. synchronous=EXTRA syncs journal and file on every commit
    // and the folder once the journal is unlinked; under FULL a power cut right after a commit can
    // bring the journal back and roll the returned write back. Best effort: a read-only file refuses it.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // IF NOT EXISTS: another instance may have created the table since Inspect looked.
    const std::string create = "CREATE TABLE IF NOT EXISTS " + std::string(kTableDefinition);
    if (sqlite3_exec(db, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr) != SQLITE_OK ||
        (fresh && sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "unknown-time";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

bool NameIsFree(const std::string& target) {
    if (Exists(target)) return false;
    for (const char* suffix : kSidecarSuffixes)
        if (Exists(target + suffix)) return false;
    return true;
}

// Renames the file and its sidecars to an unused name beside it; never replaces an existing file.
bool MoveAside(const std::string& path, std::string* target, std::string* error) {
    const std::string base = path + ".damaged-" + Timestamp();
    *target = base;
    for (int counter = 2; !NameIsFree(*target); ++counter) {
        if (counter > 999) {
            *error = "no free name like " + base;
            return false;
        }
        *target = base + "-" + std::to_string(counter);
    }
    std::error_code failure;
    std::filesystem::rename(path, *target, failure);
    // A journal left behind would be played into the fresh file as if it were its own.
    for (const char* suffix : kSidecarSuffixes)
        if (!failure && Exists(path + suffix)) std::filesystem::rename(path + suffix, *target + suffix, failure);
    if (failure) *error = failure.message();
    return !failure;
}

bool StartsWith(const std::string& path, const void* prefix, size_t size) {
    unsigned char head[16] = {};
    if (size > sizeof head) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const size_t got = file ? std::fread(head, 1, size, file) : 0;
    if (file) std::fclose(file);
    return got == size && std::memcmp(head, prefix, size) == 0;
}

// A non-empty file without SQLite's header is judged before SQLite opens it: SQLite would discard a
// journal beside such a file as junk, and that journal has to go aside with it. A real journal is
// left to SQLite, as playing it back is what repairs a first page torn by a crash.
bool PlainlyNotSqlite(const std::string& path) {
    static constexpr unsigned char kJournalMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    return !failure && size > 0 && !StartsWith(path, "SQLite format 3", 16) &&
           !StartsWith(path + "-journal", kJournalMagic, sizeof kJournalMagic);
}

sqlite3* OpenSound(const std::string& path, std::string* error, bool* fresh) {
    sqlite3* db = nullptr;
    Inspection inspection{Verdict::DAMAGED, "not an SQLite database"};
    if (!PlainlyNotSqlite(path)) {
        db = OpenConnection(path, error);
        if (!db) return nullptr;
        inspection = Inspect(db, path);
    }
    if (inspection.verdict == Verdict::DAMAGED) {
        sqlite3_close(db);
        std::string target, moveError;
        if (!MoveAside(path, &target, &moveError)) {
            *error = "file is damaged (" + inspection.detail + ") and could not be moved aside: " + moveError;
            return nullptr;
        }
        Log::Debug("Preferences: " + path + " was damaged (" + inspection.detail + "); moved it to " + target +
                   " and started an empty store");
        db = OpenConnection(path, error);
        if (!db) return nullptr;
        inspection = Inspect(db, path);
    }
    if (inspection.verdict != Verdict::SOUND && inspection.verdict != Verdict::FRESH) {
        *error = inspection.detail;
        sqlite3_close(db);
        return nullptr;
    }
    *fresh = inspection.verdict == Verdict::FRESH;
    return db;
}

}  // namespace

struct SqlitePreferenceStore::Row {
    Kind kind = Kind::NONE;
    int integer = 0;
    float real = 0.0f;
    std::string text;
};

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& filePath) {
    std::string error;
    bool fresh = false;
    sqlite3* db = OpenSound(filePath, &error, &fresh);
    if (db && !Configure(db, fresh, &error)) {
        sqlite3_close(db);
        db = nullptr;
    }
    std::unique_ptr<SqlitePreferenceStore> store;
    if (db) {
        store.reset(new SqlitePreferenceStore(db, filePath));
        if (!store->Prepare()) {
            error = sqlite3_errmsg(db);
            store.reset();
        }
    }
    if (!store) Log::Debug("Preferences: cannot open " + filePath + ": " + error);
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* connection, std::string filePath)
    : db(connection), path(std::move(filePath)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(selectStatement);
    sqlite3_finalize(upsertStatement);
    sqlite3_finalize(deleteStatement);
    sqlite3_close(db);
}

bool SqlitePreferenceStore::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT kind, value FROM prefs WHERE key = ?1", &selectStatement) &&
           prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &upsertStatement) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &deleteStatement);
}

SqlitePreferenceStore::Row SqlitePreferenceStore::Find(std::string_view key) const {
    Row row;
    StatementUse use(selectStatement);
    const int code = BindText(selectStatement, 1, key) ? sqlite3_step(selectStatement) : SQLITE_TOOBIG;
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        ReportFailure("read", key, readFailureReported);
        return row;
    }
    readFailureReported = false;
    if (code == SQLITE_DONE) return row;
    // A row whose value does not fit its kind (edited by hand) reads as absent.
    const int type = sqlite3_column_type(selectStatement, 1);
    switch (sqlite3_column_int(selectStatement, 0)) {
        case kIntegerCode: {
            const sqlite3_int64 value = sqlite3_column_int64(selectStatement, 1);
            if (type == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                value <= std::numeric_limits<int>::max()) {
                row.kind = Kind::INTEGER;
                row.integer = static_cast<int>(value);
            }
            break;
        }
        case kFloatCode:
            // SQLite stores a NaN as NULL.
            if (type == SQLITE_FLOAT || type == SQLITE_NULL) {
                row.kind = Kind::FLOAT;
                row.real = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                               : static_cast<float>(sqlite3_column_double(selectStatement, 1));
            }
            break;
        case kStringCode:
            if (type == SQLITE_TEXT) {
                row.kind = Kind::STRING;
                // column_bytes after column_text, so the length is that of the text form.
                const unsigned char* text = sqlite3_column_text(selectStatement, 1);
                if (text)
                    row.text.assign(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(sqlite3_column_bytes(selectStatement, 1)));
            }
            break;
        default:
            break;
    }
    return row;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Row row = Find(key);
    return row.kind == Kind::INTEGER ? row.integer : defaultValue;
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Row row = Find(key);
    return row.kind == Kind::FLOAT ? row.real : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Row row = Find(key);
    return row.kind == Kind::STRING ? std::move(row.text) : std::string(defaultValue);
}

PreferenceStore::Kind SqlitePreferenceStore::KindOf(std::string_view key) const { return Find(key).kind; }

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    StatementUse use(upsertStatement);
    sqlite3_bind_int(upsertStatement, 2, kIntegerCode);
    sqlite3_bind_int(upsertStatement, 3, value);
    return RunWrite(upsertStatement, key);
}

bool SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    StatementUse use(upsertStatement);
    sqlite3_bind_int(upsertStatement, 2, kFloatCode);
    // Every float is exactly a double, so the value comes back bit for bit.
    sqlite3_bind_double(upsertStatement, 3, static_cast<double>(value));
    return RunWrite(upsertStatement, key);
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    StatementUse use(upsertStatement);
    sqlite3_bind_int(upsertStatement, 2, kStringCode);
    return RunWrite(upsertStatement, key, BindText(upsertStatement, 3, value));
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    StatementUse use(deleteStatement);
    return RunWrite(deleteStatement, key);
}

// Outside a transaction each step commits on its own, so a failed one leaves nothing half-written.
bool SqlitePreferenceStore::RunWrite(sqlite3_stmt* statement, std::string_view key, bool valueBound) {
    if (valueBound && BindText(statement, 1, key) && sqlite3_step(statement) == SQLITE_DONE) {
        if (batchDepth == 0) writeFailureReported = false;
        return true;
    }
    if (batchDepth > 0) batchFailed = true;
    ReportFailure("write", key, writeFailureReported);
    return false;
}

void SqlitePreferenceStore::BeginBatch() {
    if (batchDepth++ > 0) return;
    batchFailed = false;
    // IMMEDIATE takes the write lock now, so the commit cannot lose a race for it.
    batchOpen = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePreferenceStore::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return true;
    if (!batchOpen) return !batchFailed;
    batchOpen = false;
    if (!batchFailed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        writeFailureReported = false;
        return true;
    }
    if (!batchFailed) ReportFailure("commit a batch of writes", "", writeFailureReported);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SqlitePreferenceStore::ReportFailure(const char* what, std::string_view key, bool& alreadyReported) const {
    if (alreadyReported) return;
    alreadyReported = true;
    constexpr size_t kShownKeyLength = 80;
    Log::Debug("Preferences: cannot " + std::string(what) + " '" + std::string(key.substr(0, kShownKeyLength)) +
               "' in " + path + ": " + sqlite3_errmsg(db) + " (further failures unlogged until one succeeds)");
}

}  // namespace Engine
