// The game killed at random moments while the scripted player plays (on a
// store with shelves in use) and the store is being written: every restart
// finds the store whole, the money and the shelves as some frame had left
// them, and the game plays on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "content/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "game/data/SaveData.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/support/SceneFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlaces = 9;

// The saved money and every shelf's record, read from the store.
std::string StoredState() {
    auto* money = Tamber::Currency::CurrencyManager::Money();
    std::string state = "money " + std::to_string(money ? Tamber::Save::SaveManager::GetKey(money->SaveKey(), -1) : -1);
    for (int i = 0; i < kPlaces; ++i) {
        Fireworks::SaveData record;
        const bool whole = record.Load(Fireworks::StageStorageScreen::SaveKey(i));
        state += " | " + std::string(whole ? "" : "damaged ") + std::to_string(record.tubeIndex.group) + "." +
                 std::to_string(record.tubeIndex.item);
        for (const std::string& filling : record.fillings) state += " " + filling;
        state += " cap " + std::to_string(record.capIndex.group) + "." + std::to_string(record.capIndex.item);
    }
    return state;
}

std::unique_ptr<Engine::Scene> StartGame(Engine::PreferenceStore& store) {
    auto scene = std::make_unique<Engine::Scene>(20261223);
    scene->MakeActive();
    scene->SetPreferences(&store);
    scene->GetPlatform().SetScreenSize(1080, 1920);
    Fireworks::Content::BuildGameScene(*scene);
    return scene;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, at, size);
        if (put <= 0) return false;
        at += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got <= 0) return false;
        at += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// Plays for ever as the program does, a frame's saves in one batch, and
// announces each new stored state before its frame is committed.
[[noreturn]] void PlayForever(const std::string& path, std::uint64_t seed, int fd) {
    Engine::Log::SetSink([](std::string_view) {});
    auto store = Engine::SqlitePreferenceStore::Open(path);
    if (!store) _exit(2);
    auto scene = StartGame(*store);
    App::AutoPlayer player(seed);
    std::string last;
    for (;;) {
        Engine::PreferenceBatch frameSaves(*store);
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
        const std::string state = StoredState();
        if (state != last) {
            const std::uint32_t size = static_cast<std::uint32_t>(state.size());
            if (!WriteAll(fd, &size, sizeof size) || !WriteAll(fd, state.data(), size)) _exit(3);
            last = state;
        }
    }
}

TEST(KillTest, AKilledGameRestartsWithAStateItHadReached) {
    TestSupport::TempDir dir;
    const std::string path = dir.Path() + "/prefs.sqlite3";
    {
        // Every shelf in use from the start: the first thing played is the
        // storage (sold or launched again), then a firework crafted for the
        // freed shelf, so kills come while records are emptied and stored.
        auto store = Engine::SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store);
        auto scene = StartGame(*store);
        for (int i = 0; i < kPlaces; ++i)
            Fireworks::SaveData({0, i % 2}, {"EF" + std::to_string(i) + "|EN0|EC1|TC1"}, {0, 0})
                .Save(Fireworks::StageStorageScreen::SaveKey(i));
    }
    std::mt19937 random(424242);
    std::vector<std::string> reached;  // every state announced, over all runs
    for (int run = 0; run < 6; ++run) {
        const int playMs = std::uniform_int_distribution<int>(1500, 9000)(random);
        SCOPED_TRACE(testing::Message() << "run " << run << ", killed after " << playMs << " ms");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            PlayForever(path, 100 + static_cast<std::uint64_t>(run), fds[1]);
        }
        close(fds[1]);
        ASSERT_GT(pid, 0);
        // The clock starts once the game is up (its first frame announced), however slow the machine.
        std::vector<std::string> announced;
        if (std::uint32_t size = 0; ReadAll(fds[0], &size, sizeof size)) {
            std::string state(size, '\0');
            if (ReadAll(fds[0], state.data(), size)) announced.push_back(std::move(state));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(playMs));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;
        for (std::uint32_t size = 0; ReadAll(fds[0], &size, sizeof size);) {
            std::string state(size, '\0');
            if (!ReadAll(fds[0], state.data(), size)) break;
            announced.push_back(std::move(state));
        }
        close(fds[0]);
        reached.insert(reached.end(), announced.begin(), announced.end());

        Engine::ScopedLogCapture log;
        auto store = Engine::SqlitePreferenceStore::Open(path);
        ASSERT_TRUE(store);
        auto scene = StartGame(*store);
        const std::string stored = StoredState();
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("damaged"), std::string::npos) << line;
        EXPECT_EQ(stored.find("damaged"), std::string::npos) << stored;
        // The frame being committed when the kill came may or may not have landed.
        ASSERT_FALSE(reached.empty());
        const bool lastOrBefore =
            stored == reached.back() || (reached.size() > 1 && stored == reached[reached.size() - 2]);
        EXPECT_TRUE(lastOrBefore) << "stored: " << stored << "\nlast announced: " << reached.back();

        // And it plays on from there.
        App::AutoPlayer player(7);
        auto* stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
        bool crafting = false;
        for (int frame = 0; frame < 60 * 30 && !crafting; ++frame) {
            player.BeforeTick(*scene);
            scene->Tick(kFrame);
            crafting = stages->GetCurrentStageName() == "StageSelectTube";
        }
        EXPECT_TRUE(crafting) << player.LastAction();
        scene.reset();
        // The run above wrote too; the next kill's states start from here.
        store.reset();
        auto reopened = Engine::SqlitePreferenceStore::Open(path);
        auto again = StartGame(*reopened);
        reached.push_back(StoredState());
    }
}

}  // namespace
