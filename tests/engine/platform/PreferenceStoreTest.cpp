/*
 * Pins down what a preference store promises, in three parts. A contract suite runs the same cases
 * against the in-memory and the SQLite store; SQLite-only tests then damage, lock or block the
 * file and check what is moved aside, logged, kept or refused; the last test kills a writing
 * process and inspects what survived. Files live in a TempDir of the test's own, and
 * ScopedLogCapture counts log lines, as staying silent on success and reporting a failure once is
 * part of the behaviour.
 */
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

namespace Engine {
namespace {

using Kind = PreferenceStore::Kind;

using TestSupport::TempDir;

// A file that does not exist reads as an empty string; the recovery test relies on that to tell
// whether there is a journal.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file is closed when the statement
// ends.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator's sequence is fixed by the standard, so a seed gives the same bytes in every run,
// and different seeds keep files apart.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Lists the names the store gives to files it moved aside, including a journal moved along with
// its database. The order is that of the directory and not defined, so callers that care must
// sort.
std::vector<std::string> DamagedFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0) names.push_back(name);
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// The behaviour every PreferenceStore shares, run against each implementation.

struct StoreMaker {
    const char* name;
    std::unique_ptr<PreferenceStore> (*make)(const TempDir& dir);
};

// Names the case in test output instead of dumping the struct's bytes.
void PrintTo(const StoreMaker& maker, std::ostream* out) { *out << maker.name; }

class PreferenceStoreContract : public testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        store = GetParam().make(dir);
        ASSERT_TRUE(store);
    }
    // None of these cases is a failure, so nothing may be logged.
    void TearDown() override { EXPECT_TRUE(log.Lines().empty()) << log.Lines().front(); }

    // Declared first and so destroyed last: the store closes its file before the folder goes.
    TempDir dir;
    ScopedLogCapture log;
    std::unique_ptr<PreferenceStore> store;
};

// Fallbacks that no case stores, so reading one back means that the store had nothing to give.
constexpr int kDefaultInt = -424242;
constexpr float kDefaultFloat = -1.5e30f;
constexpr std::string_view kDefaultString = "<default>";

// Tells whether a read as this kind falls back to the caller's default, as it should for keys that
// are absent or hold another kind. NONE cannot be read, so it answers false.
bool ReadsDefault(const PreferenceStore& store, std::string_view key, Kind kind) {
    switch (kind) {
        case Kind::INTEGER:
            return store.GetInt(key, kDefaultInt) == kDefaultInt;
        case Kind::FLOAT:
            return store.GetFloat(key, kDefaultFloat) == kDefaultFloat;
        case Kind::STRING:
            return store.GetString(key, kDefaultString) == kDefaultString;
        case Kind::NONE:
            break;
    }
    return false;
}

constexpr Kind kValueKinds[] = {Kind::INTEGER, Kind::FLOAT, Kind::STRING};

TEST_P(PreferenceStoreContract, AbsentKeysReadAsTheDefault) {
    ASSERT_TRUE(store->SetInt("volume", 3));
    // Near misses of the stored key: empty, other case, a prefix, a trailing space and a longer
    // name. A store that folds case, trims or matches by prefix would find one.
    for (std::string_view key : {"", "Volume", "volum", "volume ", "volume2"}) {
        SCOPED_TRACE(std::string(key));
        EXPECT_EQ(store->KindOf(key), Kind::NONE);
        EXPECT_FALSE(store->HasKey(key));
        for (Kind kind : kValueKinds) EXPECT_TRUE(ReadsDefault(*store, key, kind));
    }
}

TEST_P(PreferenceStoreContract, EveryIntRoundTrips) {
    const int values[] = {0, 1, -1, 1 << 30, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // All values are written before the first is read, so two keys that fall together would show
    // up as an overwritten value.
    for (int value : values) ASSERT_TRUE(store->SetInt("int" + std::to_string(value), value));
    for (int value : values) {
        const std::string key = "int" + std::to_string(value);
        EXPECT_EQ(store->KindOf(key), Kind::INTEGER);
        EXPECT_EQ(store->GetInt(key, kDefaultInt), value);
    }
}

TEST_P(PreferenceStoreContract, FloatsRoundTripBitForBit) {
    using Limits = std::numeric_limits<float>;
    // Values that are easily lost on the way: -0.0 equals 0.0 under ==, denorm_min may be flushed
    // to zero, and the infinities have no digits. 16777217 is 2^24 + 1, which a float cannot hold,
    // so the literal already is 16777216.
    const float values[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            Limits::denorm_min(),
                            Limits::min(),
                            Limits::max(),
                            Limits::lowest(),
                            Limits::infinity(),
                            -Limits::infinity(),
                            16777217.0f};
    for (size_t i = 0; i < std::size(values); ++i) ASSERT_TRUE(store->SetFloat("float" + std::to_string(i), values[i]));
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string key = "float" + std::to_string(i);
        EXPECT_EQ(store->KindOf(key), Kind::FLOAT);
        // Bits are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat(key, kDefaultFloat)), std::bit_cast<uint32_t>(values[i]))
            << "value " << static_cast<double>(values[i]);
    }
}

TEST_P(PreferenceStoreContract, NanStaysAFloat) {
    // SQLite turns a NaN bound as a number into NULL, so a store on top of it has to take care
    // that the value does not come back as missing or unreadable.
    ASSERT_TRUE(store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(store->KindOf("nan"), Kind::FLOAT);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0.0f)));
}

TEST_P(PreferenceStoreContract, StringsKeepEveryByte) {
    // The text with a NUL inside is built with its length, 3 + 1 + 6 = 10, as a plain literal
    // would end at the NUL. Quotes and the SQL fragment would break a statement that had values
    // pasted into it, and the 100000 characters outgrow a single database page.
    const std::string values[] = {
        "",
        "plain",
        "Фейерверк «Звезда» готов",
        "it's \"quoted\" \\ twice",
        "'); DROP TABLE prefs;--",
        std::string("nul\0inside", 10),
        "\xff\xfe not UTF-8 \x80",
        std::string(100000, 'x'),
    };
    for (size_t i = 0; i < std::size(values); ++i) ASSERT_TRUE(store->SetString("text" + std::to_string(i), values[i]));
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string key = "text" + std::to_string(i);
        EXPECT_EQ(store->KindOf(key), Kind::STRING) << key;
        EXPECT_EQ(store->GetString(key, kDefaultString), values[i]) << key;
    }
    // An empty string_view may carry a null pointer; it is still an empty string, not a missing one.
    ASSERT_TRUE(store->SetString("null-view", std::string_view()));
    EXPECT_EQ(store->GetString("null-view", kDefaultString), "");
}

TEST_P(PreferenceStoreContract, KeysAreMatchedByExactBytes) {
    // Several keys differ only in what a careless match would ignore: case, a trailing space, or
    // what follows a NUL, where the three-byte key must not meet plain "a". "%_*" is made of
    // wildcards for LIKE and GLOB.
    const std::string keys[] = {
        "",
        "volume",
        "Volume",
        "volume ",
        "громкость",
        "it's",
        "'); DROP TABLE prefs;--",
        "\" OR 1=1 --",
        "%_*",
        std::string("a\0b", 3),
        "a",
        std::string(10000, 'k'),
    };
    for (size_t i = 0; i < std::size(keys); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i)));
    ASSERT_TRUE(store->DeleteKey("'); DROP TABLE prefs;--"));
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i].substr(0, 40));
        if (keys[i] == "'); DROP TABLE prefs;--")
            EXPECT_FALSE(store->HasKey(keys[i]));
        else
            EXPECT_EQ(store->GetInt(keys[i], kDefaultInt), static_cast<int>(i));
    }
    // A default string_view may hold a null pointer and still names the empty key.
    EXPECT_EQ(store->GetInt(std::string_view(), kDefaultInt), 0);
}

TEST_P(PreferenceStoreContract, AWriteOfAnotherKindReplacesTheValue) {
    // The seed tells the two writes apart: seed 2 gives 42, 2.25 or "text2", so a value left from
    // the first write, with seed 1, cannot pass for the second.
    auto write = [this](Kind kind, int seed) {
        switch (kind) {
            case Kind::INTEGER:
                return store->SetInt("key", 40 + seed);
            case Kind::FLOAT:
                return store->SetFloat("key", 0.25f + static_cast<float>(seed));
            case Kind::STRING:
                return store->SetString("key", "text" + std::to_string(seed));
            case Kind::NONE:
                break;
        }
        return false;
    };
    for (Kind first : kValueKinds) {
        for (Kind second : kValueKinds) {
            SCOPED_TRACE(testing::Message()
                         << "first " << static_cast<int>(first) << ", then " << static_cast<int>(second));
            ASSERT_TRUE(write(first, 1));
            ASSERT_TRUE(write(second, 2));
            EXPECT_EQ(store->KindOf("key"), second);
            // Only the kind written last may be read; the others fall back to the default, so a
            // store must not convert 42 to 42.0 or "42".
            for (Kind read : kValueKinds) EXPECT_EQ(ReadsDefault(*store, "key", read), read != second);
            switch (second) {
                case Kind::INTEGER:
                    EXPECT_EQ(store->GetInt("key", 0), 42);
                    break;
                case Kind::FLOAT:
                    EXPECT_EQ(store->GetFloat("key", 0.0f), 2.25f);
                    break;
                case Kind::STRING:
                    EXPECT_EQ(store->GetString("key", ""), "text2");
                    break;
                case Kind::NONE:
                    break;
            }
        }
    }
}

TEST_P(PreferenceStoreContract, DeleteRemovesOnlyThatKey) {
    ASSERT_TRUE(store->SetString("name", "Ada"));
    ASSERT_TRUE(store->SetFloat("name2", 2.0f));
    EXPECT_TRUE(store->DeleteKey("name"));
    EXPECT_FALSE(store->HasKey("name"));
    for (Kind kind : kValueKinds) EXPECT_TRUE(ReadsDefault(*store, "name", kind));
    EXPECT_EQ(store->GetFloat("name2", 0.0f), 2.0f);

    // Deleting what is not there counts as success, because the wanted state already holds.
    EXPECT_TRUE(store->DeleteKey("name"));
    EXPECT_TRUE(store->DeleteKey("never-written"));
    ASSERT_TRUE(store->SetInt("name", 5));
    EXPECT_EQ(store->GetInt("name", 0), 5);
}

TEST_P(PreferenceStoreContract, StatusReadsTellAbsentFromAnotherKind) {
    using Status = PreferenceStore::ReadStatus;
    ASSERT_TRUE(store->SetInt("count", 7));
    ASSERT_TRUE(store->SetString("name", "Ada"));
    ASSERT_TRUE(store->SetFloat("gamma", 2.2f));
    int number = -1;
    std::string text = "untouched";
    EXPECT_EQ(store->ReadInt("count", number), Status::FOUND);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(store->ReadString("name", text), Status::FOUND);
    EXPECT_EQ(text, "Ada");
    // Set back to marker values, so the checks at the end show that reads which find nothing
    // usable leave the output alone.
    number = -1;
    text = "untouched";
    EXPECT_EQ(store->ReadInt("missing", number), Status::ABSENT);
    // The key exists but holds a string, which is a different answer from ABSENT; GetInt would
    // return the default for both.
    EXPECT_EQ(store->ReadInt("name", number), Status::UNREADABLE);
    EXPECT_EQ(store->ReadInt("gamma", number), Status::UNREADABLE);
    EXPECT_EQ(store->ReadString("count", text), Status::UNREADABLE);
    EXPECT_EQ(store->ReadString("missing", text), Status::ABSENT);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(text, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract,
                         testing::Values(StoreMaker{"Memory",
                                                    [](const TempDir&) -> std::unique_ptr<PreferenceStore> {
                                                        return std::make_unique<MemoryPreferenceStore>();
                                                    }},
                                         StoreMaker{"Sqlite",
                                                    [](const TempDir& dir) -> std::unique_ptr<PreferenceStore> {
                                                        return SqlitePreferenceStore::Open(dir.File("prefs.sqlite3"));
                                                    }}),
                         [](const testing::TestParamInfo<StoreMaker>& maker) { return std::string(maker.param.name); });

// ---------------------------------------------------------------------------------------------
// What only the SQLite store does: keep values on disk and cope with a bad file or a failing disk.

// A connection of its own, as another program would hold one.
class OtherConnection {
public:
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed open
    // is recorded and the test runs on.
    explicit OtherConnection(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db);
    }
    ~OtherConnection() { sqlite3_close(db); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void Exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }

private:
    sqlite3* db = nullptr;
};

class SqlitePreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }
    std::unique_ptr<SqlitePreferenceStore> Open() const { return SqlitePreferenceStore::Open(path); }

    TempDir dir;
    // Initialised from dir, so it has to stay below it.
    const std::string path = dir.File("prefs.sqlite3");
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
    {
        // The block closes the store, so the second Open has nothing but the file to read from.
        auto store = Open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->SetInt("volume", 7));
        ASSERT_TRUE(store->SetFloat("gamma", 2.2f));
        ASSERT_TRUE(store->SetString("'); DROP TABLE prefs;--", "Салют 'ура'"));
        ASSERT_TRUE(store->SetInt("mode", 1));
        ASSERT_TRUE(store->SetString("mode", "night"));
        ASSERT_TRUE(store->SetInt("gone", 1));
        ASSERT_TRUE(store->DeleteKey("gone"));
    }
    ScopedLogCapture log;
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->GetInt("volume", 0), 7);
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("gamma", 0.0f)), std::bit_cast<uint32_t>(2.2f));
    EXPECT_EQ(store->GetString("'); DROP TABLE prefs;--", ""), "Салют 'ура'");
    EXPECT_EQ(store->KindOf("mode"), Kind::STRING);
    EXPECT_EQ(store->GetString("mode", ""), "night");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileOpensAsANewStore) {
    // SQLite takes a file of zero bytes as a new database, so this is neither damage nor worth a
    // log line.
    WriteAll(path, "");
    ScopedLogCapture log;
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(DamagedFiles(dir).empty());
    EXPECT_TRUE(store->SetInt("volume", 2));
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("volume", 0), 2);
}

TEST_F(SqlitePreferenceStoreTest, OpenFailsWithOneLineWhenNoStoreCanBeMadeThere) {
    WriteAll(dir.File("plain-file"), "x");
    std::filesystem::create_directory(dir.File("a-folder"));
    // The folder is missing, a plain file takes its place, or the target itself is a folder.
    for (const std::string& target :
         {dir.File("missing/prefs.sqlite3"), dir.File("plain-file/prefs.sqlite3"), dir.File("a-folder")}) {
        SCOPED_TRACE(target);
        ScopedLogCapture log;
        EXPECT_FALSE(SqlitePreferenceStore::Open(target));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(target));
    }
    // A folder in the way is not a damaged file: it stays where it is.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("a-folder")));
    EXPECT_TRUE(DamagedFiles(dir).empty());
}

struct Damage {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class SqlitePreferenceRecovery : public SqlitePreferenceStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(SqlitePreferenceRecovery, MovesTheFileAsideAndStartsEmpty) {
    GetParam().make(path);
    const std::string damaged = ReadAll(path);
    const std::string journal = ReadAll(path + "-journal");
    ASSERT_FALSE(damaged.empty());

    ScopedLogCapture log;
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(log.Lines().size(), 1u);
    std::vector<std::string> aside = DamagedFiles(dir);
    // A name sorts before the same name with a suffix, so aside[0] is the database and aside[1]
    // its journal.
    std::sort(aside.begin(), aside.end());
    ASSERT_EQ(aside.size(), journal.empty() ? 1u : 2u);
    EXPECT_EQ(ReadAll(dir.File(aside[0])), damaged);
    EXPECT_TRUE(log.Contains(path));
    EXPECT_TRUE(log.Contains(aside[0]));
    if (!journal.empty()) {
        // Left in place, the old journal would be played into the new file.
        EXPECT_EQ(aside[1], aside[0] + "-journal");
        EXPECT_EQ(ReadAll(dir.File(aside[1])), journal);
    }

    // Nothing is salvaged from these files, not even where a table holds a row with this key.
    EXPECT_FALSE(store->HasKey("volume"));
    ASSERT_TRUE(store->SetInt("volume", 5));
    store.reset();
    log.Clear();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(store->GetInt("volume", 0), 5);
    EXPECT_EQ(DamagedFiles(dir).size(), aside.size());
}

void Truncate(const std::string& path) {
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("volume", 3));
    // Enough rows for many pages, so half the file cuts through the table.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(1000, 'v')));
    // Closed before cutting, so that the store does not write to the file afterwards.
    store.reset();
    // The header survives in the first half, so the damage lies deeper than in the garbage files.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

void FillWithGarbage(const std::string& path) { WriteAll(path, RandomBytes(8192, 7)); }

void FillWithGarbageAndJournal(const std::string& path) {
    WriteAll(path, RandomBytes(8192, 8));
    WriteAll(path + "-journal", RandomBytes(1024, 9));
}

void MakeForeignDatabase(const std::string& path) {
    // A valid SQLite file whose contents belong to something else; the temporary connection closes
    // at the end of the statement.
    OtherConnection(path).Exec(
        "CREATE TABLE scores(player TEXT, points INTEGER);"
        "INSERT INTO scores VALUES('ada', 10);");
}

void MakePrefsTableOfAnotherShape(const std::string& path) {
    // The table name fits but the kind column is missing, so its rows are not taken over: volume
    // must read as absent afterwards.
    OtherConnection(path).Exec("CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('volume', '3');");
}

INSTANTIATE_TEST_SUITE_P(Damages, SqlitePreferenceRecovery,
                         testing::Values(Damage{"Truncated", Truncate}, Damage{"Garbage", FillWithGarbage},
                                         Damage{"GarbageWithItsJournal", FillWithGarbageAndJournal},
                                         Damage{"ForeignTables", MakeForeignDatabase},
                                         Damage{"PrefsTableOfAnotherShape", MakePrefsTableOfAnotherShape}),
                         [](const testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

// A sound database with more in it than our store: its preference values are kept, the file itself goes aside.
class SqlitePreferenceForeign : public SqlitePreferenceStoreTest, public testing::WithParamInterface<Damage> {};

TEST_P(SqlitePreferenceForeign, KeepsTheValuesItCanReadAndTheFileAside) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // Two values here and the Crystal row below make the three that the log line counts,
        // though Crystal cannot be read as a number.
        ASSERT_TRUE(store->SetInt("Money", 640));
        ASSERT_TRUE(store->SetString("Firework0Filling0", "EF3|EN1|EC0|TC2"));
    }
    // A row that does not read stays as it is, for the reader to report.
    OtherConnection(path).Exec("INSERT INTO prefs VALUES('Crystal', 1, 'x')");
    // The store and the extra connection are both closed by now, so the bytes read next are the
    // file's final state before Open.
    GetParam().make(path);
    const std::string original = ReadAll(path);

    ScopedLogCapture log;
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("kept its 3 values")) << log.Lines().front();
    const std::vector<std::string> aside = DamagedFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(dir.File(aside[0])), original);
    EXPECT_EQ(store->GetInt("Money", 0), 640);
    EXPECT_EQ(store->GetString("Firework0Filling0", ""), "EF3|EN1|EC0|TC2");
    int crystal = 0;
    // The odd row was carried over as it was. Dropping it would turn UNREADABLE into ABSENT, and
    // the reader could not tell a spoiled value from one never written.
    EXPECT_EQ(store->ReadInt("Crystal", crystal), PreferenceStore::ReadStatus::UNREADABLE);
    EXPECT_TRUE(store->SetInt("Money", 740));
    store.reset();

    log.Clear();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(store->GetInt("Money", 0), 740);
}

void AddForeignTable(const std::string& path) { OtherConnection(path).Exec("CREATE TABLE extra(x)"); }
// This index is on the store's own table, and still it is enough to make the file foreign.
void AddForeignIndex(const std::string& path) { OtherConnection(path).Exec("CREATE INDEX byKind ON prefs(kind)"); }
void AddColumnToPrefs(const std::string& path) {
    OtherConnection(path).Exec("ALTER TABLE prefs ADD COLUMN written INTEGER");
}
// Header byte 18 is the write format: a newer one leaves the file readable and not writable.
void ClaimNewerWriteFormat(const std::string& path) {
    // Opened for reading and writing without truncation, so that just the one byte changes.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18);
    file.put(static_cast<char>(3));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SqlitePreferenceForeign,
                         testing::Values(Damage{"AnotherTable", AddForeignTable},
                                         Damage{"AnotherIndex", AddForeignIndex},
                                         Damage{"AnotherColumn", AddColumnToPrefs},
                                         Damage{"NewerWriteFormat", ClaimNewerWriteFormat}),
                         [](const testing::TestParamInfo<Damage>& damage) { return std::string(damage.param.name); });

TEST_F(SqlitePreferenceStoreTest, UnreadableRowsOfEveryKindAreToldFromAbsentOnes) {
    using Status = PreferenceStore::ReadStatus;
    ASSERT_TRUE(Open());
    // Columns are key, kind and value. Kind 1 is an integer, 2 a float and 3 a string. 'digits'
    // holds text that looks like a number, and 'huge' is 2^32, one step past what 32 bits can
    // hold; cut down to an int it would read as 0.
    OtherConnection(path).Exec(
        "INSERT INTO prefs VALUES('text', 1, 'x'), ('digits', 1, '640'), ('real', 1, 640.0), ('null', 1, NULL),"
        "('blob', 1, x'0102'), ('huge', 1, 4294967296), ('unknownKind', 9, 640), ('textAsString', 3, 12),"
        "('floatKind', 2, 640.0), ('good', 1, 640), ('negative', 1, -5)");
    auto store = Open();
    ASSERT_TRUE(store);
    for (const char* key : {"text", "digits", "real", "null", "blob", "huge", "unknownKind", "floatKind"}) {
        SCOPED_TRACE(key);
        int value = 1;
        EXPECT_EQ(store->ReadInt(key, value), Status::UNREADABLE);
        EXPECT_EQ(value, 1);
        // The plain read has no status to give, so it returns the default.
        EXPECT_EQ(store->GetInt(key, 1), 1);
    }
    std::string text;
    EXPECT_EQ(store->ReadString("textAsString", text), Status::UNREADABLE);
    int value = 0;
    EXPECT_EQ(store->ReadInt("good", value), Status::FOUND);
    EXPECT_EQ(value, 640);
    EXPECT_EQ(store->ReadInt("negative", value), Status::FOUND) << "the reader judges the range";
    EXPECT_EQ(value, -5);
    EXPECT_EQ(store->ReadInt("absent", value), Status::ABSENT);
}

TEST_F(SqlitePreferenceStoreTest, KeepsOneCopyOfADamagedStorePerSession) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Money", 640));
    const std::string copy = store->KeepDamagedCopy();
    ASSERT_FALSE(copy.empty());
    // A second call hands back the first copy, so a reader that meets several bad values does not
    // fill the folder.
    EXPECT_EQ(store->KeepDamagedCopy(), copy);
    EXPECT_EQ(DamagedFiles(dir).size(), 1u);
    EXPECT_EQ(ReadAll(copy), ReadAll(path));
    ASSERT_TRUE(store->SetInt("Money", 300));
    auto kept = SqlitePreferenceStore::Open(copy);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetInt("Money", 0), 640);
}

struct Refusal {
    const char* name;
    std::string (*make)(const TempDir& dir);  // the store path to try
    const char* says;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class SqlitePreferenceRefusal : public SqlitePreferenceStoreTest, public testing::WithParamInterface<Refusal> {};

TEST_P(SqlitePreferenceRefusal, NamesTheCauseAndTouchesNothing) {
    const std::string target = GetParam().make(dir);
    std::string error;
    ScopedLogCapture log;
    // With an error string the cause goes to the caller and nothing is logged; without one, the
    // store logs it itself.
    EXPECT_FALSE(SqlitePreferenceStore::Open(target, &error));
    EXPECT_TRUE(log.Lines().empty()) << "the caller says it";
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_TRUE(DamagedFiles(dir).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SqlitePreferenceRefusal,
    testing::Values(Refusal{"Folder",
                            [](const TempDir& dir) {
                                std::filesystem::create_directory(dir.File("prefs.sqlite3"));
                                return dir.File("prefs.sqlite3");
                            },
                            "is a folder"},
                    Refusal{"Device", [](const TempDir&) { return std::string("/dev/null"); }, "is a device"},
                    Refusal{"Pipe",
                            [](const TempDir& dir) {
                                // A reader that opens a pipe with no writer waits, so a plain open
                                // could hang the test here.
                                mkfifo(dir.File("prefs.sqlite3").c_str(), 0600);
                                return dir.File("prefs.sqlite3");
                            },
                            "is a pipe"},
                    Refusal{"LinkLoop",
                            [](const TempDir& dir) {
                                // A link may be made before its target exists, so the two can
                                // point at each other.
                                std::filesystem::create_symlink(dir.File("b"), dir.File("prefs.sqlite3"));
                                std::filesystem::create_symlink(dir.File("prefs.sqlite3"), dir.File("b"));
                                return dir.File("prefs.sqlite3");
                            },
                            "loop of symbolic links"},
                    Refusal{"LongPath",
                            [](const TempDir& dir) {
                                std::string folder = dir.Path();
                                // Built folder by folder, 61 characters at a time, because each
                                // name has its own limit, while it is the whole path that has to
                                // be too long.
                                while (folder.size() < 600) {
                                    folder += "/" + std::string(60, 'd');
                                    std::filesystem::create_directory(folder);
                                }
                                return folder + "/prefs.sqlite3";
                            },
                            "characters long"},
                    Refusal{"MissingFolder", [](const TempDir& dir) { return dir.File("missing/prefs.sqlite3"); },
                            "does not exist"},
                    Refusal{"LockedByAnotherProgram",
                            [](const TempDir& dir) {
                                const std::string path = dir.File("prefs.sqlite3");
                                // Makes a sound store and closes it at once, so the lock is the
                                // sole reason to refuse.
                                SqlitePreferenceStore::Open(path);
                                // Leaked on purpose: the lock has to outlive this function; the test process ends soon.
                                static sqlite3* holder = nullptr;
                                // Closing null does nothing the first time; when the test is
                                // repeated in one process it drops the previous lock.
                                sqlite3_close(holder);
                                sqlite3_open(path.c_str(), &holder);
                                // Takes the write lock at once, without having to write anything.
                                sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                                return path;
                            },
                            "another program holds its lock"}),
    [](const testing::TestParamInfo<Refusal>& refusal) { return std::string(refusal.param.name); });

TEST_F(SqlitePreferenceStoreTest, RepeatedDamageKeepsEveryDamagedFile) {
    std::vector<std::string> garbage;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        garbage.push_back(RandomBytes(4096, seed));
        WriteAll(path, garbage.back());
        // The store that Open returns is dropped at the end of the statement, so the next round
        // overwrites a closed file.
        ASSERT_TRUE(Open());
    }
    // Usually all within one second, so the names differ only by their counter.
    std::vector<std::string> kept;
    for (const std::string& name : DamagedFiles(dir)) kept.push_back(ReadAll(dir.File(name)));
    // Directory order is undefined, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    std::sort(garbage.begin(), garbage.end());
    EXPECT_EQ(kept, garbage);
}

TEST_F(SqlitePreferenceStoreTest, ADamagedFileThatCannotBeMovedIsLeftAlone) {
    const std::string garbage = RandomBytes(4096, 11);
    WriteAll(path, garbage);
    // Renaming a file needs write permission on its folder, which 0500 takes away.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
    ScopedLogCapture log;
    auto store = Open();
    // Permissions do not stop root, so Open may succeed and there is nothing to test.
    if (store && geteuid() == 0) GTEST_SKIP() << "root renames inside a read-only folder";
    EXPECT_FALSE(store);
    EXPECT_EQ(log.Lines().size(), 1u);
    // With no way to move the file aside, its bytes must not be overwritten by a new store.
    EXPECT_EQ(ReadAll(path), garbage);
}

TEST_F(SqlitePreferenceStoreTest, FailedWritesAreKeptAndStoredTogetherOnceWritesWorkAgain) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("volume", 3));
    ASSERT_TRUE(store->SetString("name", "Ada"));
    ASSERT_TRUE(store->SetInt("gone", 1));
    OtherConnection other(path);
    // Holding the write lock makes every write of ours fail with SQLITE_BUSY, as root or not.
    other.Exec("BEGIN IMMEDIATE");

    ScopedLogCapture log;
    EXPECT_FALSE(store->SetInt("volume", 4));
    EXPECT_FALSE(store->SetString("name", "Bea"));
    EXPECT_FALSE(store->DeleteKey("gone"));
    {
        // The batch ends with the block, so its attempt to store both records fails before the
        // checks below.
        PreferenceBatch batch(*store);
        store->SetString("record.a", "A");
        store->SetString("record.b", "B");
    }
    EXPECT_TRUE(store->HasUnsavedWrites());
    EXPECT_FALSE(store->RetryUnsavedWrites());
    ASSERT_EQ(log.Lines().size(), 1u) << "one line for the whole stretch of failures";
    EXPECT_TRUE(log.Contains(path));
    // Reads see what the game wrote, not what the disk still holds.
    EXPECT_EQ(store->GetInt("volume", 0), 4);
    EXPECT_EQ(store->GetString("name", ""), "Bea");
    EXPECT_FALSE(store->HasKey("gone"));

    other.Exec("ROLLBACK");
    EXPECT_TRUE(store->RetryUnsavedWrites());
    EXPECT_FALSE(store->HasUnsavedWrites());
    // Coming back is worth a line as well, the second after the failure.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("saving works again"));
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store->SetInt("volume", 6));
    EXPECT_EQ(log.Lines().size(), 3u) << "a failure after a success is news again";
    other.Exec("ROLLBACK");
    // The next write takes the kept one with it.
    EXPECT_TRUE(store->SetInt("other", 1));

    // A fresh store shows that the kept writes, the delete and the batch all reached the disk.
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("volume", 0), 6);
    EXPECT_EQ(store->GetString("name", ""), "Bea");
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetString("record.a", ""), "A");
    EXPECT_EQ(store->GetString("record.b", ""), "B");
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFolderFailsWritesButStillReads) {
    auto store = Open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("volume", 3));
    // SQLite has to create its journal beside the database, so a folder without write permission
    // stops writes even though the file itself is writable.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);

    ScopedLogCapture log;
    const bool wrote = store->SetInt("volume", 4);
    if (wrote && geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(store->SetString("name", "Ada"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(store->GetInt("volume", 0), 3);

    store.reset();
    log.Clear();
    // Opening must not depend on being able to write, and being unable to is no sign of damage.
    store = Open();
    ASSERT_TRUE(store) << "a store in a read-only folder must still open for reading";
    EXPECT_EQ(store->GetInt("volume", 0), 3);
    EXPECT_FALSE(store->SetInt("volume", 4));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(DamagedFiles(dir).empty());
}

// ---------------------------------------------------------------------------------------------
// A writer killed at a random moment loses at most the write it was in.

// Writes 1, 2, 3... under "counter", sending each number down fd once SetInt has returned,
// and after each the same number into a batch of three keys, which must never be seen torn.
[[noreturn]] void WriteCounterForever(const std::string& path, int fd) {
    auto store = SqlitePreferenceStore::Open(path);
    // The exit codes tell the steps apart in the status that the test prints. _exit skips the exit
    // handlers and the stream buffers that the child inherited from the test process.
    if (!store) _exit(2);
    for (int value = 1;; ++value) {
        if (!store->SetInt("counter", value)) _exit(3);
        // Sent only after SetInt returned, so a number that arrives is one that must be on disk. A
        // write this small to a pipe is atomic, so the reader cannot get half a number.
        if (write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
        // Ends with the loop body, so batch N is complete before counter N + 1 is written.
        PreferenceBatch batch(*store);
        if (!store->SetInt("batch.first", value) || !store->SetString("batch.text", std::to_string(value)) ||
            !store->SetInt("batch.last", value))
            _exit(5);
    }
}

// Blocks until a number arrives and returns false at end of file, which comes once every write end
// is closed. A read interrupted by a signal is tried again.
bool ReadValue(int fd, int* value) {
    for (;;) {
        const ssize_t got = read(fd, value, sizeof *value);
        if (got >= 0 || errno != EINTR) return got == static_cast<ssize_t>(sizeof *value);
    }
}

// Kills and reaps the child even when an assertion leaves the test early.
class ChildProcess {
public:
    explicit ChildProcess(pid_t started) : pid(started) {}
    ~ChildProcess() { KillAndReap(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int KillAndReap() {
        int status = 0;
        // The guard matters when fork failed or the child is already reaped: kill with -1 signals
        // every process it may, and with 0 the caller's own group.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            // Marks the child as reaped, so the destructor does not signal a pid that may by then
            // belong to another process.
            pid = 0;
        }
        return status;
    }

private:
    pid_t pid;
};

TEST(SqlitePreferenceStoreCrash, AKilledWriterLosesAtMostTheWriteInFlightAndNeverHalfABatch) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayMs(5, 60);
    for (int round = 0; round < 8; ++round) {
        const int delay = delayMs(random);
        SCOPED_TRACE(testing::Message() << "round " << round << ", killed after " << delay << " ms");
        TempDir dir;
        ASSERT_FALSE(dir.Path().empty());
        const std::string path = dir.File("prefs.sqlite3");

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            // The child keeps just the write end. WriteCounterForever does not return, so the
            // child cannot run on into the test.
            close(fds[0]);
            WriteCounterForever(path, fds[1]);
        }
        // Without this the parent would hold a write end itself, and the reading loop after the
        // kill would not see the end of the pipe.
        close(fds[1]);
        ChildProcess child(pid);
        ASSERT_GT(pid, 0);

        int reported = 0;
        // Waits for the first number, so that the delay counts from a running writer and not from
        // the fork.
        const bool started = ReadValue(fds[0], &reported);
        if (started) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const int status = child.KillAndReap();
        // Numbers sent before the kill are still in the pipe; the last is the highest write known
        // to have returned.
        for (int value = 0; ReadValue(fds[0], &value);) reported = value;
        close(fds[0]);
        ASSERT_TRUE(started) << "the writer failed before its first write, status " << status;
        // The writer must have died by our signal; an exit code would mean that one of its steps
        // failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        ScopedLogCapture log;
        auto store = SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        EXPECT_TRUE(DamagedFiles(dir).empty());
        const int stored = store->GetInt("counter", -1);
        // If 41 was reported last, the counter is 41, or 42 when the kill fell between the write
        // and its report.
        EXPECT_LE(reported, stored);
        EXPECT_LE(stored, reported + 1);
        // The batch of a number follows its counter write: it is the counter's or the one before (0: none yet).
        const int first = store->GetInt("batch.first", 0);
        // The three keys must agree: text and last match first, or all are missing.
        EXPECT_EQ(store->GetString("batch.text", ""), first == 0 ? "" : std::to_string(first));
        EXPECT_EQ(store->GetInt("batch.last", 0), first);
        // With the counter at 42 the batch is 42 or still 41.
        EXPECT_GE(first, stored - 1);
        EXPECT_LE(first, stored);
    }
}

}  // namespace
}  // namespace Engine
