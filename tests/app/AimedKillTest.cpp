// The game stopped right after a deed that earns coins (a sale, a paid
// launch, which also makes a discovery), while the coins are still flying into
// the header: killed outright, or asked to quit as a phone or a desktop would
// (SIGTERM, SIGINT). Whatever the moment, the next start finds the deed, its
// coins and its page in the book all, or none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "content/ContentAssets.h"
#include "content/GameScene.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/data/DiscoveryBook.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/FinishLaunchScreen.h"
#include "game/stages/StagesManager.h"
#include "tests/content/GameSceneFixture.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::SaveData;
using Fireworks::StageStorageScreen;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlaces = 9;
constexpr int kSeededPlaces = 4;  // the store holds shelves in use
// How long after the deed the stop may come: the coins fly for about a second.
constexpr int kWindowMs = 1800;

enum class Deed { SALE, PAID_LAUNCH };

// What the child tells the parent just before the deed: the store as it
// stands, and what the deed will change in it.
struct BeforeDeed {
    std::int32_t money = 0;
    std::uint32_t shelves = 0;  // bit i: place i holds a record
    std::int32_t place = -1;    // the place the deed empties or fills
    std::int32_t gain = 0;
};

struct Stored {
    int money = 0;
    std::uint32_t shelves = 0;
    bool discovered = false;  // the book holds the paid launch's combination
};

// What the paid launch's one filling chooses: a combination no new player has found.
const TestSupport::FillingChoice kLaunched{1, 2, 3};

Stored ReadStore() {
    Stored stored;
    // Absent until the first change: a new player's balance.
    const auto* money = Tamber::Currency::CurrencyManager::Money();
    stored.money = Tamber::Save::SaveManager::GetKey("Money", money ? money->startValue : -1);
    for (int i = 0; i < kPlaces; ++i)
        if (!SaveData(StageStorageScreen::SaveKey(i)).IsEmpty()) stored.shelves |= 1u << i;
    Fireworks::DiscoveryBook book;
    book.Read(Tamber::Save::SaveManager::GetKey("Book", std::string()));
    stored.discovered = book.Has({kLaunched.form, kLaunched.colour, kLaunched.trail});
    return stored;
}

std::unique_ptr<Engine::Scene> StartGame(Engine::PreferenceStore& store) {
    auto scene = std::make_unique<Engine::Scene>(20261225);
    scene->MakeActive();
    scene->SetPreferences(&store);
    scene->GetPlatform().SetScreenSize(1080, 1920);
    Fireworks::Content::BuildGameScene(*scene);
    return scene;
}

volatile sig_atomic_t quitAsked = 0;
void AskQuit(int) { quitAsked = 1; }

// The program's loop, as the desktop front end runs it: a frame's saves in one
// batch; a quit request (SDL turns SIGTERM and SIGINT into one) ends the loop
// between frames and the game closes normally.
class Child {
public:
    Child(const std::string& path, int fd) : out(fd) {
        Engine::Log::SetSink([](std::string_view) {});
        store = Engine::SqlitePreferenceStore::Open(path);
        if (!store) _exit(2);
        scene = StartGame(*store);
        stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
    }

    void Frame() {
        if (quitAsked) {
            scene.reset();
            store.reset();
            _exit(0);
        }
        const auto began = std::chrono::steady_clock::now();
        {
            Engine::PreferenceBatch frameSaves(*store);
            scene->Tick(kFrame);
        }
        // After the deed the game runs at its real pace, so the stop lands while the coins fly.
        if (paced) std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Frame();
    }
    Engine::Button& Button(const std::string& name, Engine::GameObject* root = nullptr) {
        if (!root) {
            auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
            if (!screen) _exit(4);
            root = &screen->GetGameObject();
        }
        for (auto* button : root->GetComponentsInChildren<Engine::Button>(true))
            if (button->GetGameObject().Name() == name) return *button;
        _exit(5);
    }
    void Tap(const Engine::Button& button) {
        const glm::vec2 at = TestSupport::ScreenCenter(button.GetGameObject());
        scene->Events().PointerDown(at);
        Frame();
        scene->Events().PointerUp(at);
        Frame();
    }
    // Tells the parent, then taps: the parent's clock starts before the deed's frame.
    void Announce(const BeforeDeed& before) {
        if (write(out, &before, sizeof before) != static_cast<ssize_t>(sizeof before)) _exit(3);
        paced = true;
    }
    [[noreturn]] void PlayOn() {
        for (;;) Frame();
    }

    [[noreturn]] void Sell(int place) {
        Seconds(2.0f);
        Tap(Button("ButtonStorage"));
        Seconds(2.5f);
        auto* storage = scene->FindFirstObjectOfType<StageStorageScreen>();
        Engine::GameObject& shelf = storage->storagePlaces[static_cast<std::size_t>(place)].shelfView->GetGameObject();
        Tap(*shelf.GetComponent<Engine::Button>());
        Seconds(0.5f);
        const Stored now = ReadStore();
        Announce({now.money, now.shelves, place, StageStorageScreen::kSellPrice});
        Tap(Button("ButtonSell", &shelf));
        PlayOn();
    }

    [[noreturn]] void PaidLaunch(bool multiply, bool restart) {
        Seconds(2.0f);
        // The crafting itself is not what is tried here: its last step is done on a Crimson tube.
        TestSupport::FinishCraftingOnCrimson(*scene, *stages, kLaunched);
        Seconds(2.5f);
        Tap(Button("ButtonLaunch"));
        Seconds(15.0f);
        if (multiply) Tap(Button("ButtonAd"));
        Seconds(0.5f);
        auto* finish = scene->FindFirstObjectOfType<Fireworks::FinishLaunchScreen>();
        const Stored now = ReadStore();
        if (finish->discoveryBonus <= 0) _exit(6);
        Announce({now.money, now.shelves, scene->FindFirstObjectOfType<StageStorageScreen>()->GetIndexEmptyPlace(),
                  finish->reward + finish->orderBonus + finish->discoveryBonus});
        Tap(Button(restart ? "ButtonRestart" : "ButtonMenu"));
        PlayOn();
    }

private:
    int out;
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
    std::unique_ptr<Engine::Scene> scene;
    Fireworks::StagesManager* stages = nullptr;
    bool paced = false;
};

struct Try {
    Deed deed;
    int signal;
    int delayMs;
    int variant;  // which shelf is sold, or how the finish is left
};

struct Outcome {
    bool landed = false;
    int coinsLost = 0;
    int fireworksLost = 0;
};

class AimedKillTest : public ::testing::Test {
protected:
    // Tries per kind of stop; FW_AIMED_KILL_TRIES asks for more (for measuring).
    static int TriesPerSignal() {
        const char* asked = std::getenv("FW_AIMED_KILL_TRIES");
        const int n = asked ? std::atoi(asked) : 0;
        return n > 0 ? n : 2;
    }

    std::vector<Try> Plan(Deed deed) const {
        std::vector<Try> tries;
        const int n = TriesPerSignal();
        int index = 0;
        for (int signal : {SIGKILL, SIGTERM, SIGINT})
            for (int i = 0; i < n; ++i, ++index)
                // Spread over the window, each kind of stop early and late.
                tries.push_back({deed, signal, (kWindowMs * (2 * i + (signal == SIGKILL ? 0 : 1))) / (2 * n), index});
        return tries;
    }

    // Runs the tries a few at a time, each on its own store, and checks each.
    // Only the waiting and the stopping run side by side: scenes are made on
    // this thread alone, and every fork comes before any waiter starts.
    void RunAll(const std::vector<Try>& tries) {
        constexpr std::size_t kAtOnce = 3;
        for (std::size_t first = 0; first < tries.size(); first += kAtOnce) {
            const std::size_t count = std::min(kAtOnce, tries.size() - first);
            std::vector<Running> batch(count);
            for (std::size_t i = 0; i < count; ++i) batch[i] = Start(tries[first + i], first + i);
            std::vector<std::thread> waiters;
            for (Running& running : batch) waiters.emplace_back([&running] { Stop(running); });
            for (std::thread& waiter : waiters) waiter.join();
            for (Running& running : batch) {
                const Try& t = running.what;
                SCOPED_TRACE(testing::Message() << (t.deed == Deed::SALE ? "sale" : "paid launch") << ", signal "
                                                << t.signal << " after " << t.delayMs << " ms");
                const Outcome outcome = Judge(running);
                EXPECT_TRUE(running.problem.empty()) << running.problem;
                EXPECT_EQ(outcome.coinsLost, 0);
                EXPECT_EQ(outcome.fireworksLost, 0);
                for (Tally* tally : {&total, &bySignal[t.signal == SIGKILL ? 0 : t.signal == SIGTERM ? 1 : 2]}) {
                    tally->tries++;
                    tally->landed += outcome.landed ? 1 : 0;
                    tally->coinsLost += outcome.coinsLost;
                    tally->fireworksLost += outcome.fireworksLost;
                }
            }
        }
    }

    // The figures, for the record of a run (more of them with FW_AIMED_KILL_TRIES).
    void Report(const char* what) const {
        const char* names[] = {"SIGKILL", "SIGTERM", "SIGINT", "all"};
        const Tally* tallies[] = {&bySignal[0], &bySignal[1], &bySignal[2], &total};
        for (int i = 0; i < 4; ++i)
            std::printf(
                "aimed stops after a %s, %s: %d tries, %d with the deed landed, %d coins lost, %d fireworks lost\n",
                what, names[i], tallies[i]->tries, tallies[i]->landed, tallies[i]->coinsLost,
                tallies[i]->fireworksLost);
    }

    struct Tally {
        int tries = 0, landed = 0, coinsLost = 0, fireworksLost = 0;
    };
    TestSupport::TempDir dir;
    Tally total;
    Tally bySignal[3];

private:
    struct Running {
        Try what{};
        std::string path;
        pid_t pid = -1;
        int fd = -1;
        BeforeDeed before;
        std::string problem;
    };

    Running Start(const Try& t, std::size_t slot) {
        Running running;
        running.what = t;
        running.path = dir.Path() + "/prefs" + std::to_string(slot) + ".sqlite3";
        Seed(running.path);
        int fds[2];
        if (pipe(fds) != 0) {
            running.problem = "no pipe";
            return running;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            quitAsked = 0;
            signal(SIGTERM, AskQuit);
            signal(SIGINT, AskQuit);
            Child child(running.path, fds[1]);
            if (t.deed == Deed::SALE) child.Sell(t.variant % kSeededPlaces);
            child.PaidLaunch(t.variant % 3 == 1, t.variant % 3 == 2);
        }
        close(fds[1]);
        running.pid = pid;
        running.fd = fds[0];
        return running;
    }

    // Waits for the deed, lets the chosen time pass, stops the game and reaps it.
    static void Stop(Running& running) {
        if (running.pid <= 0) return;
        const bool told =
            read(running.fd, &running.before, sizeof running.before) == static_cast<ssize_t>(sizeof running.before);
        if (told) std::this_thread::sleep_for(std::chrono::milliseconds(running.what.delayMs));
        kill(running.pid, running.what.signal);
        int status = 0;
        waitpid(running.pid, &status, 0);
        close(running.fd);
        if (!told) {
            running.problem = "the game did not reach the deed, status " + std::to_string(status);
            return;
        }
        const bool asExpected =
            running.what.signal == SIGKILL ? WIFSIGNALED(status) : WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!asExpected) running.problem = "unexpected end, status " + std::to_string(status);
    }

    Outcome Judge(Running& running) const {
        Outcome outcome;
        if (!running.problem.empty()) return outcome;
        const BeforeDeed& before = running.before;
        const Stored after = Reopen(running.path);
        const std::uint32_t bit = before.place >= 0 ? 1u << before.place : 0u;
        const bool sale = running.what.deed == Deed::SALE;
        const std::uint32_t deedShelves = sale ? before.shelves & ~bit : before.shelves | bit;
        if (after.shelves == before.shelves && after.money == before.money) {  // stopped before it
            if (after.discovered) running.problem = "the book has the launch's discovery, the store not its coins";
            return outcome;
        }
        outcome.landed = after.shelves == deedShelves;
        if (!outcome.landed) {
            running.problem = "shelves " + std::to_string(after.shelves) + ", neither " +
                              std::to_string(before.shelves) + " nor " + std::to_string(deedShelves) + "; money " +
                              std::to_string(after.money);
            return outcome;
        }
        if (!sale && !after.discovered) running.problem = "the paid launch landed without its discovery in the book";
        outcome.coinsLost = before.money + before.gain - after.money;
        // A sale that landed without its price lost the firework for nothing.
        if (sale && outcome.coinsLost > 0) outcome.fireworksLost = 1;
        if (outcome.coinsLost < 0) running.problem = "paid more than earned: " + std::to_string(after.money);
        return outcome;
    }

    static void Seed(const std::string& path) {
        auto store = Engine::SqlitePreferenceStore::Open(path);
        auto scene = StartGame(*store);
        for (int i = 0; i < kSeededPlaces; ++i)
            SaveData({0, i % 2}, {"EF" + std::to_string(i) + "|EN0|EC1|TC1"}, {0, 0})
                .Save(StageStorageScreen::SaveKey(i));
    }
    static Stored Reopen(const std::string& path) {
        auto store = Engine::SqlitePreferenceStore::Open(path);
        if (!store) return {};
        auto scene = StartGame(*store);
        return ReadStore();
    }
};

TEST_F(AimedKillTest, RightAfterASaleTheShelfAndItsPriceLandTogether) {
    RunAll(Plan(Deed::SALE));
    Report("sale");
}

TEST_F(AimedKillTest, RightAfterAPaidLaunchTheShelfAndItsRewardLandTogether) {
    RunAll(Plan(Deed::PAID_LAUNCH));
    Report("paid launch");
}

}  // namespace
