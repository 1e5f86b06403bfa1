/*
 * Runs the whole game scene on a real SQLite file and makes the disk fail beneath it. The fixture
 * connects the store before it builds the scene, and the test then changes the money before,
 * during and after the fault. It compares three views of the same amount: the currency in memory,
 * the counter on screen and a fresh read of the file.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/Text.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "tests/support/DiskFault.h"
#include "tests/support/SceneFixture.h"

namespace {

using TestSupport::DiskFault;

// The disk fills up, or the data folder turns read-only, while the game runs on the real store.
class DiskFaultGameTest : public TestSupport::SceneFixture, public testing::WithParamInterface<DiskFault::Kind> {
protected:
    DiskFaultGameTest() : path(dir.Path() + "/prefs.sqlite3"), store(Engine::SqlitePreferenceStore::Open(path)) {
        scene->SetPreferences(store.get());
        scene->GetPlatform().SetScreenSize(1080, 1920);
        Fireworks::Content::BuildGameScene(*scene);
    }
    // The scene was given a plain pointer to the store. It has to go first here, because the
    // members of this class are destroyed before those of the base class that holds the scene.
    ~DiskFaultGameTest() override { scene.reset(); }

    // What a fresh start would read from the file.
    int StoredMoney() const {
        // A second connection reads the file itself, not the running game's values. It gives -1
        // when the key is missing and -2 when the file can't be opened.
        auto reader = Engine::SqlitePreferenceStore::Open(path);
        return reader ? reader->GetInt(Tamber::Save::SaveManager::GetKeyProject() + "Money", -1) : -2;
    }

    // Members are initialised in the order declared: the path needs the folder and the store needs
    // the path, so these three can't be reordered.
    TestSupport::TempDir dir;
    std::string path;
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
};

TEST_P(DiskFaultGameTest, MoneyChangesInMemoryWhileWritesFailAndTheStoredValueStaysWhole) {
    ASSERT_TRUE(store);
    StepSeconds(2.0f);
    auto* money = Tamber::Currency::CurrencyManager::Money();
    ASSERT_NE(money, nullptr);
    money->AddWithoutAnimation(50);
    ASSERT_EQ(StoredMoney(), 250);
    auto* counter = scene->Find("MoneyText");
    ASSERT_NE(counter, nullptr);

    Engine::ScopedLogCapture log;
    {
        // The fault lasts as long as this block, so the change after it meets a working disk
        // again.
        DiskFault fault(GetParam(), dir.Path());
        if (!fault.Active()) GTEST_SKIP() << fault.Reason();
        money->Add(100);
        StepSeconds(3.5f);
        EXPECT_TRUE(money->Take(30));
        StepSeconds(2.0f);
        // 250 + 100 - 30 = 320, although neither change reached the file.
        EXPECT_EQ(money->CurrentValue(), 320) << "the game goes on with the values in memory";
        EXPECT_EQ(counter->GetComponent<Engine::Text>()->text, "320");
        int failures = 0;
        for (const std::string& line : log.Lines()) failures += line.find("cannot write") != std::string::npos;
        EXPECT_EQ(failures, 1) << "one line says so, however many writes fail";
        EXPECT_EQ(StoredMoney(), 250) << "what was stored before is still there";
    }
    money->AddWithoutAnimation(5);
    // The whole balance is written, not the last change: 320 + 5 = 325, where adding 5 to the
    // stored 250 would give 255.
    EXPECT_EQ(StoredMoney(), 325) << "the next change is stored once the disk takes writes again";
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultGameTest,
                         testing::Values(DiskFault::Kind::FULL_DISK, DiskFault::Kind::READ_ONLY),
                         [](const testing::TestParamInfo<DiskFault::Kind>& param) {
                             return std::string(DiskFault::Name(param.param));
                         });

}  // namespace
