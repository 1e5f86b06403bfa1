#include "engine/platform/SqlitePreferenceStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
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

// FOREIGN: a sound database that holds more than our store (or that SQLite will not write), whose
// values may still be read.
enum class Verdict { SOUND, FRESH, FOREIGN, DAMAGED, FAILED };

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

bool IsLockedOut(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

constexpr const char* kLockedOut = "another program holds its lock (is the game already running with this folder?)";

Inspection Failure(sqlite3* db, int code) {
    if (IsLockedOut(code)) return {Verdict::FAILED, kLockedOut};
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
        return {Verdict::FOREIGN, "a file format this store can read but not write"};
    if (entries == 0) return {Verdict::FRESH, ""};
    if (!ourTable) return {Verdict::FOREIGN, "no preference table of ours"};
    if (!stranger.empty()) return {Verdict::FOREIGN, "unexpected " + stranger};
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

// What SQLite would only call "unable to open database file", said before it tries.
bool PathRefused(const std::string& path, std::string* error) {
    std::error_code failure;
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    if (failure && failure.value() == ELOOP) {
        *error = "the path is a loop of symbolic links";
        return true;
    }
    switch (failure ? std::filesystem::file_type::none : status.type()) {
        case std::filesystem::file_type::directory:
            *error = "it is a folder, not a file";
            return true;
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            *error = "it is a device, not a file";
            return true;
        case std::filesystem::file_type::fifo:
            *error = "it is a pipe, not a file";
            return true;
        case std::filesystem::file_type::socket:
            *error = "it is a socket, not a file";
            return true;
        default:
            break;
    }
    const std::string full = std::filesystem::absolute(path, failure).string();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // SQLite needs room for the full path and its own separator within mxPathname.
    if (vfs && !failure && full.size() + 2 > static_cast<size_t>(vfs->mxPathname)) {
        *error = "its full path is " + std::to_string(full.size()) + " characters long, and SQLite takes at most " +
                 std::to_string(vfs->mxPathname - 2) + "; use a shorter data folder path";
        return true;
    }
    const std::filesystem::path folder = std::filesystem::path(full).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, failure)) {
        *error = std::filesystem::exists(folder, failure) ? folder.string() + " is not a folder"
                                                          : "the folder " + folder.string() + " does not exist";
        return true;
    }
    return false;
}

sqlite3* OpenSound(const std::string& path, std::string* error, bool* fresh, std::string* salvage,
                   std::string* salvageWhy) {
    sqlite3* db = nullptr;
    Inspection inspection{Verdict::DAMAGED, "not an SQLite database"};
    if (!PlainlyNotSqlite(path)) {
        db = OpenConnection(path, error);
        if (!db) return nullptr;
        inspection = Inspect(db, path);
    }
    if (inspection.verdict == Verdict::DAMAGED || inspection.verdict == Verdict::FOREIGN) {
        sqlite3_close(db);
        std::string target, moveError;
        if (!MoveAside(path, &target, &moveError)) {
            *error = "file is damaged (" + inspection.detail + ") and could not be moved aside: " + moveError;
            return nullptr;
        }
        if (inspection.verdict == Verdict::FOREIGN) {
            *salvage = target;
            *salvageWhy = inspection.detail;
        } else {
            Log::Debug("Preferences: " + path + " was damaged (" + inspection.detail + "); moved it to " + target +
                       " and started an empty store");
        }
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

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::string& filePath, std::string* error) {
    std::string why, salvage, salvageWhy;
    bool fresh = false;
    sqlite3* db = PathRefused(filePath, &why) ? nullptr : OpenSound(filePath, &why, &fresh, &salvage, &salvageWhy);
    if (db && !Configure(db, fresh || !salvage.empty(), &why)) {
        sqlite3_close(db);
        db = nullptr;
    }
    // A store another program is writing would fail every save of ours for as long as it holds on.
    if (db) {
        const int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (IsLockedOut(code)) {
            why = kLockedOut;
            sqlite3_close(db);
            db = nullptr;
        }
    }
    std::unique_ptr<SqlitePreferenceStore> store;
    if (db) {
        store.reset(new SqlitePreferenceStore(db, filePath));
        if (!store->Prepare()) {
            why = sqlite3_errmsg(db);
            store.reset();
        }
    }
    if (store && !salvage.empty()) {
        std::string importError;
        size_t count = 0;
        const bool imported = store->Import(salvage, &importError, &count);
        Log::Debug("Preferences: " + filePath + " held more than a store of ours (" + salvageWhy + "); moved it to " +
                   salvage +
                   (imported ? " and kept its " + std::to_string(count) + " values"
                             : " and started an empty store, as its values could not be read: " + importError));
    }
    if (!store) {
        if (error)
            *error = "cannot open " + filePath + ": " + why;
        else
            Log::Debug("Preferences: cannot open " + filePath + ": " + why);
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* connection, std::string filePath)
    : db(connection), path(std::move(filePath)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!unsaved.empty() && !Flush())
        Log::Debug("Preferences: " + std::to_string(unsaved.size()) + " values could not be saved in " + path);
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

// Rows go in as they were, kind and value untouched: one that does not read is still damage to report.
bool SqlitePreferenceStore::Import(const std::string& fromPath, std::string* error, size_t* count) {
    sqlite3* old = nullptr;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool done = sqlite3_open_v2(fromPath.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(old, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert,
                                   nullptr) == SQLITE_OK;
    if (!done) *error = old ? sqlite3_errmsg(old) : "out of memory";
    int code = SQLITE_DONE;
    if (done) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
            if (sqlite3_column_type(rows, 0) != SQLITE_TEXT) continue;
            sqlite3_bind_value(insert, 1, sqlite3_column_value(rows, 0));
            sqlite3_bind_value(insert, 2, sqlite3_column_value(rows, 1));
            sqlite3_bind_value(insert, 3, sqlite3_column_value(rows, 2));
            const bool put = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            if (!put) {
                code = SQLITE_ERROR;
                *error = sqlite3_errmsg(db);
                break;
            }
            ++*count;
        }
        if (code != SQLITE_DONE && error->empty()) *error = sqlite3_errmsg(old);
        done = code == SQLITE_DONE && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!done) {
            if (error->empty()) *error = sqlite3_errmsg(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(rows);
    sqlite3_close(old);
    return done;
}

SqlitePreferenceStore::Row SqlitePreferenceStore::Find(std::string_view key) const {
    if (auto kept = unsaved.find(key); kept != unsaved.end()) return kept->second;
    Row row;
    StatementUse use(selectStatement);
    const int code = BindText(selectStatement, 1, key) ? sqlite3_step(selectStatement) : SQLITE_TOOBIG;
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        ReportFailure("read", key, readFailureReported);
        return row;
    }
    readFailureReported = false;
    if (code == SQLITE_DONE) return row;
    // A row whose value does not fit its kind (edited by hand, or written by something else) is damage.
    row.damaged = true;
    const int type = sqlite3_column_type(selectStatement, 1);
    switch (sqlite3_column_int(selectStatement, 0)) {
        case kIntegerCode: {
            const sqlite3_int64 value = sqlite3_column_int64(selectStatement, 1);
            if (type == SQLITE_INTEGER && value >= std::numeric_limits<int>::min() &&
                value <= std::numeric_limits<int>::max()) {
                row = {Kind::INTEGER, false, static_cast<int>(value), 0.0f, {}};
            }
            break;
        }
        case kFloatCode:
            // SQLite stores a NaN as NULL.
            if (type == SQLITE_FLOAT || type == SQLITE_NULL) {
                row = {Kind::FLOAT,
                       false,
                       0,
                       type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(sqlite3_column_double(selectStatement, 1)),
                       {}};
            }
            break;
        case kStringCode:
            if (type == SQLITE_TEXT) {
                row = {Kind::STRING, false, 0, 0.0f, {}};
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

PreferenceStore::ReadStatus SqlitePreferenceStore::ReadInt(std::string_view key, int& value) const {
    const Row row = Find(key);
    if (row.kind == Kind::INTEGER) {
        value = row.integer;
        return ReadStatus::FOUND;
    }
    return row.kind == Kind::NONE && !row.damaged ? ReadStatus::ABSENT : ReadStatus::UNREADABLE;
}

PreferenceStore::ReadStatus SqlitePreferenceStore::ReadString(std::string_view key, std::string& value) const {
    Row row = Find(key);
    if (row.kind == Kind::STRING) {
        value = std::move(row.text);
        return ReadStatus::FOUND;
    }
    return row.kind == Kind::NONE && !row.damaged ? ReadStatus::ABSENT : ReadStatus::UNREADABLE;
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    return Keep(key, {Kind::INTEGER, false, value, 0.0f, {}});
}

bool SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    return Keep(key, {Kind::FLOAT, false, 0, value, {}});
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Keep(key, {Kind::STRING, false, 0, 0.0f, std::string(value)});
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) { return Keep(key, {}); }

bool SqlitePreferenceStore::Keep(std::string_view key, Row row) {
    if (auto kept = unsaved.find(key); kept != unsaved.end())
        kept->second = std::move(row);
    else
        unsaved.emplace(std::string(key), std::move(row));
    if (batchDepth > 0) {
        batchWrote = true;
        return true;
    }
    return Flush();
}

bool SqlitePreferenceStore::StepWrite(std::string_view key, const Row& row) {
    sqlite3_stmt* statement = row.kind == Kind::NONE ? deleteStatement : upsertStatement;
    StatementUse use(statement);
    bool bound = BindText(statement, 1, key);
    switch (row.kind) {
        case Kind::INTEGER:
            sqlite3_bind_int(statement, 2, kIntegerCode);
            sqlite3_bind_int(statement, 3, row.integer);
            break;
        case Kind::FLOAT:
            sqlite3_bind_int(statement, 2, kFloatCode);
            // Every float is exactly a double, so the value comes back bit for bit.
            sqlite3_bind_double(statement, 3, static_cast<double>(row.real));
            break;
        case Kind::STRING:
            sqlite3_bind_int(statement, 2, kStringCode);
            bound = bound && BindText(statement, 3, row.text);
            break;
        case Kind::NONE:
            break;
    }
    return bound && sqlite3_step(statement) == SQLITE_DONE;
}

// Every kept write in one transaction, so the file goes from one whole state to the next however many
// frames the disk refused; on any failure the transaction is rolled back and everything stays kept.
bool SqlitePreferenceStore::Flush() {
    if (unsaved.empty()) return true;
    const bool wasFailing = writeFailureReported;
    std::string failedKey;
    bool written = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (written) {
        for (const auto& [key, row] : unsaved) {
            if (!StepWrite(key, row)) {
                failedKey = key;
                written = false;
                break;
            }
        }
        written = written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // SQLite may have rolled back by itself (a full disk does that); then this is a harmless no-op.
        if (!written) {
            ReportFailure("write", failedKey.empty() ? unsaved.begin()->first : failedKey, writeFailureReported);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            failing = true;
            return false;
        }
    } else {
        ReportFailure("write", unsaved.begin()->first, writeFailureReported);
        failing = true;
        return false;
    }
    if (wasFailing)
        Log::Debug("Preferences: saving works again; stored the " + std::to_string(unsaved.size()) +
                   " values kept meanwhile in " + path);
    writeFailureReported = false;
    failing = false;
    unsaved.clear();
    return true;
}

bool SqlitePreferenceStore::RetryUnsavedWrites() {
    if (batchDepth == 0) return Flush();
    // Within a batch the retry goes with it, at its end.
    batchWrote = batchWrote || !unsaved.empty();
    return unsaved.empty();
}

void SqlitePreferenceStore::BeginBatch() {
    if (batchDepth++ == 0) batchWrote = false;
}

bool SqlitePreferenceStore::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return true;
    // A batch that wrote nothing leaves earlier kept writes to the next write or retry, so a failing
    // disk is not tried on every frame.
    if (!batchWrote) return unsaved.empty();
    batchWrote = false;
    return Flush();
}

std::string SqlitePreferenceStore::KeepDamagedCopy() {
    if (!damagedCopy.empty()) return damagedCopy;
    const std::string base = path + ".damaged-" + Timestamp();
    std::string target = base;
    for (int counter = 2; !NameIsFree(target) && counter < 1000; ++counter)
        target = base + "-" + std::to_string(counter);
    std::error_code failure;
    // Between transactions the file on disk is whole: no batch is ever left open across frames.
    if (!NameIsFree(target) || !std::filesystem::copy_file(path, target, failure)) {
        Log::Debug("Preferences: cannot keep a copy of " + path + ": " +
                   (failure ? failure.message() : "no free name like " + base));
        return {};
    }
    damagedCopy = target;
    return damagedCopy;
}

void SqlitePreferenceStore::ReportFailure(const char* what, std::string_view key, bool& alreadyReported) const {
    if (alreadyReported) return;
    alreadyReported = true;
    constexpr size_t kShownKeyLength = 80;
    Log::Debug("Preferences: cannot " + std::string(what) + " '" + std::string(key.substr(0, kShownKeyLength)) +
               "' in " + path + ": " + sqlite3_errmsg(db) + " (further failures unlogged until one succeeds)");
}

}  // namespace Engine
