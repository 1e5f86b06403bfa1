/*
 * Makes the disk under an open SQLite preference store fail, full or read-only, and checks that
 * failed writes are kept in memory, readable at once, and stored when writing works again. The
 * fault lasts as long as the DiskFault object, so the inner block holds what must fail and the
 * code after it what must recover. A second store on the same path shows what is really on disk.
 */
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/support/DiskFault.h"
#include "tests/support/SceneFixture.h"

namespace {

using TestSupport::DiskFault;

// SQLite's own verdict on the file, "ok" when sound.
std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Read-only, so the check itself cannot change the file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    // SQLite may hand out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close(db);
    return verdict;
}

class PreferenceStoreDiskFault : public testing::TestWithParam<DiskFault::Kind> {};

TEST_P(PreferenceStoreDiskFault, FailedWritesAreKeptWithOneLineAndStoredWholeWhenTheDiskRecovers) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path() + "/prefs.sqlite3";
    auto store = Engine::SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetInt("Money", 200));
    ASSERT_TRUE(store->SetString("Firework0Filling0", "EF3|EN1|EC0|TC2"));

    // 64 KiB needs new pages, so a full disk cannot take it into space the small file already has.
    const std::string big(64 * 1024, 'x');
    {
        DiskFault fault(GetParam(), dir.Path());
        if (!fault.Active()) GTEST_SKIP() << fault.Reason();
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(store->SetString("Firework1Filling0", big));
        EXPECT_FALSE(store->SetString("Note", big));
        // This key has a value on disk already, which must survive the failed overwrite.
        EXPECT_FALSE(store->SetString("Firework0Filling0", big));
        EXPECT_EQ(log.Lines().size(), 1u) << "one line for the whole stretch of failures";
        EXPECT_TRUE(log.Contains("cannot write"));
        EXPECT_EQ(store->GetString("Firework0Filling0", ""), big) << "reads see the kept value";
        EXPECT_TRUE(store->HasUnsavedWrites());
        EXPECT_FALSE(store->RetryUnsavedWrites());
        auto reader = Engine::SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetString("Firework0Filling0", ""), "EF3|EN1|EC0|TC2") << "the disk holds the old value";
    }
    // Checked before the retry, which could otherwise cover up a torn file.
    EXPECT_EQ(IntegrityOf(path), "ok");
    EXPECT_TRUE(store->RetryUnsavedWrites()) << "kept writes land once the fault is gone";
    EXPECT_FALSE(store->HasUnsavedWrites());
    store.reset();

    // A new store has nothing in memory, so these values come from disk.
    store = Engine::SqlitePreferenceStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetString("Firework0Filling0", ""), big);
    EXPECT_EQ(store->GetString("Firework1Filling0", ""), big);
    EXPECT_EQ(store->GetString("Note", ""), big);
}

INSTANTIATE_TEST_SUITE_P(Faults, PreferenceStoreDiskFault,
                         testing::Values(DiskFault::Kind::FULL_DISK, DiskFault::Kind::READ_ONLY),
                         [](const testing::TestParamInfo<DiskFault::Kind>& param) {
                             return std::string(DiskFault::Name(param.param));
                         });

}  // namespace
