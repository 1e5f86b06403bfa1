/*
 * Plays the game from a finished firework onwards: the launch, its reward, the shelves, the sale
 * and the shelf show, and what becomes of them when the store on disk is damaged or cannot be
 * written. The fixture owns a temporary folder, a SQLite store in it and the game scene built over
 * that store. Build starts the game again on the same store object, while Reopen also opens the
 * file anew. Records are written first and reach the shelves at the next start, so a case that
 * needs them calls one of the two afterwards. Results are read from the screen, from the shelf
 * objects and from the stored rows.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <iostream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "content/ContentAssets.h"
#include "content/GameScene.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/currency/Currency.h"
#include "framework/currency/CurrencyManager.h"
#include "framework/save/SaveFailureNotice.h"
#include "framework/save/SaveManager.h"
#include "framework/ui/UIManager.h"
#include "game/data/DiscoveryBook.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/data/SaveData.h"
#include "game/menus/ShelfShow.h"
#include "game/menus/ShelfView.h"
#include "game/menus/StageStorageScreen.h"
#include "game/stages/RocketLaunch.h"
#include "game/stages/StagesManager.h"
#include "tests/content/GameSceneFixture.h"
#include "tests/support/DiskFault.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using Tamber::Audio::AudioManager;

using Fireworks::SaveData;
using Fireworks::StageStorageScreen;
using Tamber::UI::UIManager;

// The authored game over a store on disk, played through the pointer: a
// crafted firework enters the launch stage as the last crafting step hands it
// over; stored fireworks are written into the store before the game starts.
class LaunchSceneTest : public TestSupport::SceneFixture {
protected:
    // The store has to be open before Build, which hands its raw pointer to the scene.
    LaunchSceneTest() : store(Engine::SqlitePreferenceStore::Open(dir.Path() + "/prefs.sqlite3")) { Build(); }
    // The scene lives in the base class and would otherwise be destroyed after the store, whose
    // raw pointer it was given. Dropping it here ends the game while the store still exists.
    ~LaunchSceneTest() override { scene.reset(); }

    // A fresh program over the same store.
    void Build() {
        // The old scene goes before the new one is made; the assignment alone would construct the
        // second while the first was still alive.
        scene.reset();
        scene = std::make_unique<Engine::Scene>(kSeed);
        scene->MakeActive();
        // The store and the screen size are set before the game is built, so that whatever it
        // reads while being built comes from them.
        scene->SetPreferences(store.get());
        scene->GetPlatform().SetScreenSize(1080, 1920);
        Fireworks::Content::BuildGameScene(*scene);
        // Both pointers lead into the scene just built. Those of the previous scene died with it,
        // so a case must not keep its own copies across a Build.
        stages = scene->FindFirstObjectOfType<Fireworks::StagesManager>();
        storage = scene->FindFirstObjectOfType<StageStorageScreen>();
    }

    // Stored under the game's prefix, as the game itself would write it.
    void Store(int place, const SaveData& record) { record.Save(StageStorageScreen::SaveKey(place)); }
    // Needed when a case reads the store or the file directly: "Money" becomes
    // "FireworksWorkshop.Money".
    std::string Key(const std::string& key) const { return "FireworksWorkshop." + key; }

    // With no screen in front the result is an empty string, so a comparison with a screen name
    // fails cleanly instead of following a null pointer.
    std::string FrontScreen() const {
        const auto* screen = UIManager::CurrentScreen().Get();
        return screen ? screen->GetGameObject().Name() : "";
    }
    // Looks through hidden buttons too and returns the first with exactly this name, or null. A
    // result therefore does not mean that the button can be seen.
    static Engine::Button* Find(const Engine::GameObject& root, const std::string& name) {
        for (auto* button : root.GetComponentsInChildren<Engine::Button>(true))
            if (button->GetGameObject().Name() == name) return button;
        return nullptr;
    }
    // A missing button is recorded as a failure, and then the first button found in the scene is
    // returned, because a reference must refer to something. The case goes on, already marked as
    // failed.
    Engine::Button& On(const Engine::GameObject& root, const std::string& name) {
        Engine::Button* button = Find(root, name);
        EXPECT_NE(button, nullptr) << "no " << name << " under " << root.Name();
        return button ? *button : *scene->FindFirstObjectOfType<Engine::Button>();
    }
    // Searches under the front screen alone; a button in a window has to be tapped through On with
    // that window. The assertion leaves just this helper, not the calling case.
    void Tap(const std::string& button) {
        auto* screen = UIManager::CurrentScreen().Get();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(TestSupport::TapButton(*scene, On(screen->GetGameObject(), button)))
            << button << " on " << FrontScreen();
    }
    // An empty name taps the shelf itself, which brings up its buttons; a name taps that button
    // under the shelf. The place is used as an index unchecked, so it must be below the number of
    // storage places. Half a second then passes, too long for watching a quick effect of the tap.
    void TapOnShelf(int place, const std::string& button) {
        Engine::GameObject& shelf = storage->storagePlaces[static_cast<std::size_t>(place)].shelfView->GetGameObject();
        Engine::Button& target = button.empty() ? *shelf.GetComponent<Engine::Button>() : On(shelf, button);
        EXPECT_TRUE(TestSupport::TapButton(*scene, target)) << button << " on shelf " << place;
        StepSeconds(0.5f);
    }
    void Wait() { StepSeconds(2.5f); }

    // The last crafting step is done on a Crimson tube with the first cap.
    void FinishCrafting() {
        // Leaves the game on the launch screen, which LaunchAndWatch requires as its starting
        // point.
        TestSupport::FinishCraftingOnCrimson(*scene, *stages);
        Wait();
    }
    // Launch, and the flight to its end.
    void LaunchAndWatch() {
        ASSERT_EQ(FrontScreen(), "LaunchScreen");
        Tap("ButtonLaunch");
        // Fifteen seconds have to cover the whole flight, since the finish screen is asserted
        // straight after.
        StepSeconds(15.0f);
        ASSERT_EQ(FrontScreen(), "FinishLaunchScreen");
    }
    // Use it while the reward is on screen: the object found is followed without a check.
    std::string RewardText() const { return scene->Find("RewardText")->GetComponentInChildren<Engine::Text>()->text; }
    // Find passes over hidden objects, so false covers both a hidden object and one that does not
    // exist.
    bool Shown(const std::string& name) const { return scene->Find(name) != nullptr; }
    // Judges by the firework standing at the place, not by its saved record. A damaged record can
    // thus be in the store while this is false.
    bool Stored(int place) const {
        const auto& spot = *storage->storagePlaces[static_cast<std::size_t>(place)].parent;
        return spot.ChildCount() > 0;
    }
    int Money() const { return Tamber::Currency::CurrencyManager::Money()->CurrentValue(); }
    std::string Path() const { return dir.Path() + "/prefs.sqlite3"; }
    // SQL on the file as another program would run it, for rows the game itself never writes.
    void Sql(const std::string& sql) const {
        // Opens its own connection to the file, so the row changes without passing through the
        // store object's code.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
        // The error text belongs to the connection and must be read before it is closed.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // The raw row under the game's key in the file at path: kind, SQL type and value.
    std::string Row(const std::string& path, const std::string& key) const {
        // A file that does not open, a failed query and a missing row all give "none". An integer
        // row of kind 1 holding the text x gives "1 text 'x'": quote keeps text apart from numbers
        // and writes NULL out as a word.
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        std::string row = "none";
        // Read-only, so that looking at a file can neither create nor change it.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT kind || ' ' || typeof(value) || ' ' || quote(value) FROM prefs WHERE key = ?",
                               -1, &statement, nullptr) == SQLITE_OK) {
            const std::string full = Key(key);
            // SQLite makes its own copy of the key with this flag and does not depend on the
            // string's lifetime.
            sqlite3_bind_text(statement, 1, full.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW)
                row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        // Runs after a failure too: finalizing a null statement does nothing, and a connection
        // that failed to open still has to be closed. The statement goes first, because a
        // connection with a live statement refuses to close.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return row;
    }
    // The rfind from position 0 is a test for a prefix, so the store file itself does not match.
    // The directory gives its entries in no set order.
    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0)
                copies.push_back(entry.path().string());
        return copies;
    }
    // A new run of the program on a new store object, as after a restart.
    void Reopen() {
        // The scene must let go of the old store before the assignment below destroys it.
        scene.reset();
        store = Engine::SqlitePreferenceStore::Open(Path());
        ASSERT_TRUE(store);
        Build();
    }
    // The notice object may exist while its view is hidden, so the view must be active together
    // with all its parents.
    bool NoticeShown() const {
        auto* notice = scene->FindFirstObjectOfType<Tamber::Save::SaveFailureNotice>();
        return notice && notice->view && notice->view->ActiveInHierarchy();
    }

    // Declared before the store so that it is destroyed after it: the store closes its file before
    // the folder is cleared away.
    TestSupport::TempDir dir;
    std::unique_ptr<Engine::SqlitePreferenceStore> store;
    Fireworks::StagesManager* stages = nullptr;
    StageStorageScreen* storage = nullptr;
};

// Follows the money through one finish: the reward of 100 becomes 300 by the multiplier and, with
// the starting 200, makes 500. The ad button only changes the reward shown; the case looks for the
// payment after the menu button.
TEST_F(LaunchSceneTest, AFirstLaunchOffersARewardThatX3TriplesAndMenuPaysAndShelves) {
    Wait();
    FinishCrafting();
    LaunchAndWatch();
    EXPECT_EQ(RewardText(), "100");
    EXPECT_FALSE(Shown("Encore")) << "a first launch shows its reward instead";
    ASSERT_TRUE(Shown("ButtonAd"));
    EXPECT_EQ(scene->Find("Multiplier")->GetComponent<Engine::Text>()->text, "X3");
    Tap("ButtonAd");
    StepFrames(2);
    EXPECT_EQ(RewardText(), "300");
    EXPECT_FALSE(Shown("ButtonAd")) << "once per finish";

    Tap("ButtonMenu");
    // A short step instead of the full wait, to catch the coins in flight.
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown("Coin")) << "the reward flies into the header";
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_EQ(Money(), 200 + 300);
    EXPECT_TRUE(Stored(0));
    EXPECT_FALSE(Stored(1));
    // The fallback -9 is a value none of these records use; an emptied shelf stores -1. A missing
    // row therefore cannot pass for a stored one.
    EXPECT_EQ(store->GetInt(Key("Firework0TubeGroupIndex"), -9), 0);
    EXPECT_EQ(store->GetInt(Key("Firework0CapItemIndex"), -9), 1);
    EXPECT_EQ(store->GetInt(Key("Firework0FillingsNumber"), -9), 1);

    // Stored fireworks survive the program: the next start shows it on its shelf.
    Build();
    Wait();
    EXPECT_TRUE(Stored(0));
    EXPECT_FALSE(Stored(1));
    EXPECT_EQ(Money(), 500);
}

// Restart settles the first launch as the menu does, 200 + 100 = 300 and one shelf taken, and goes
// back to the pad. The second flight is then a repeat, so balance and shelves must stay as they
// are.
TEST_F(LaunchSceneTest, RestartPaysStoresAndRelaunchesAsARepeatWithoutReward) {
    Wait();
    FinishCrafting();
    LaunchAndWatch();
    Tap("ButtonRestart");
    Wait();
    EXPECT_TRUE(Stored(0));
    EXPECT_EQ(Money(), 300);
    LaunchAndWatch();
    EXPECT_FALSE(Shown("Reward"));
    EXPECT_FALSE(Shown("ButtonAd"));
    EXPECT_TRUE(Shown("Encore")) << "the middle of a repeat's finish is not empty";
    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(Money(), 300) << "a repeat pays nothing";
    EXPECT_FALSE(Stored(1)) << "and stores nothing";
}

// Shelf 0 is launched and shelf 1 is sold, so that each action can be seen to leave the other
// firework alone.
TEST_F(LaunchSceneTest, AShelfLaunchesItsFireworkAsARepeatAndSellsItFor100) {
    Store(0, SaveData({0, 1}, {"EF0|EN0|EC0|TC0"}, {0, 0}));
    Store(1, SaveData({2, 1}, {"EF1|EN0|EC1|TC1"}, {-1, -1}));
    Build();
    Wait();
    ASSERT_TRUE(Stored(0));
    ASSERT_TRUE(Stored(1));
    Tap("ButtonStorage");
    Wait();
    ASSERT_EQ(FrontScreen(), "StorageScreen");

    // The first tap selects the shelf, the second uses one of the buttons this brings up.
    TapOnShelf(0, "");
    TapOnShelf(0, "ButtonLaunch");
    Wait();
    LaunchAndWatch();
    EXPECT_FALSE(Shown("Reward"));
    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(Money(), 200 + Fireworks::DiscoveryBook::kBonus) << "no reward, only the one discovery it makes";
    EXPECT_TRUE(Stored(0)) << "the shelf keeps its firework";

    Tap("ButtonStorage");
    Wait();
    TapOnShelf(2, "");
    // The buttons may still be up for another shelf, so the failure is both together: buttons
    // shown and shelf 2 selected.
    EXPECT_FALSE(Shown("ContextButtons") && storage->indexCurrentShelfView == 2) << "an empty shelf has no buttons";
    TapOnShelf(1, "");
    TapOnShelf(1, "ButtonSell");
    Wait();
    // The sale adds 100 to the starting 200; the discovery bonus from the launch stays in the
    // balance.
    EXPECT_EQ(Money(), 300 + Fireworks::DiscoveryBook::kBonus);
    EXPECT_FALSE(Stored(1));
    // The record is overwritten with -1 rather than removed, since a removed row would give the
    // fallback -9.
    EXPECT_EQ(store->GetInt(Key("Firework1TubeGroupIndex"), -9), -1);
}

// The show of a full shelf: every stored firework goes up in turn, on the
// beat, from a row of pads, to its own music; it pays nothing and keeps every
// shelf; stopping it removes the fireworks not yet flown.
TEST_F(LaunchSceneTest, TheShowLaunchesEveryStoredFireworkOnTheBeatAndPaysNothing) {
    for (int place = 0; place < 9; ++place)
        Store(place, SaveData({0, place % 2}, {"EF" + std::to_string(place % 8) + "|EN0|EC0|TC0"}, {0, 0}));
    Build();
    Wait();
    Tap("ButtonStorage");
    Wait();
    auto* show = scene->FindFirstObjectOfType<Fireworks::ShelfShow>();
    ASSERT_NE(show, nullptr);
    const int money = Money();
    // Fireworks on the shelves carry this component as well, so their number before the show is
    // the baseline for finding leftovers after it.
    const std::size_t standing = scene->FindObjectsOfType<Fireworks::RocketLaunch>().size();  // on the shelves
    ASSERT_FALSE(show->hideDuringShow.empty());
    Engine::GameObject& shelfButtons = *show->hideDuringShow.front();
    scene->FindFirstObjectOfType<AudioManager>()->isDebug = true;
    Engine::ScopedLogCapture log;
    Tap("ButtonShow");
    ASSERT_TRUE(show->IsPlaying());
    EXPECT_EQ(show->Count(), 9);
    ASSERT_TRUE(show->buttonShowLabel);
    EXPECT_EQ(show->buttonShowLabel->text, "Stop");
    EXPECT_FALSE(shelfButtons.ActiveSelf()) << "the sky is clear of the shelf buttons";
    // Matches the start of a line, so text that follows the key does not matter, and neither do
    // lines about other sounds.
    auto played = [&log](const std::string& key) {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [&key](const std::string& line) { return line.rfind("Play " + key, 0) == 0; });
    };
    EXPECT_EQ(played("ShowMusic"), 1);
    // The first climb begins after the lead-in, then one every four beats.
    const float beat = show->beatSeconds;
    // A launch is counted launchLead seconds ahead of its beat. This step stops 0.05 seconds short
    // of the first one and the next, of 0.1, ends 0.05 past it, which pins the moment from both
    // sides.
    StepSeconds(beat * static_cast<float>(show->leadInBeats) - show->launchLead - 0.05f);
    EXPECT_EQ(show->Launched(), 0);
    StepSeconds(0.1f);
    EXPECT_EQ(show->Launched(), 1);
    StepSeconds(beat * static_cast<float>(show->beatsPerLaunch));
    EXPECT_EQ(show->Launched(), 2);
    // Two are up already and seven more intervals bring the rest: 2 + 7 = 9.
    StepSeconds(beat * static_cast<float>(show->beatsPerLaunch) * 7.0f);
    EXPECT_EQ(show->Launched(), 9);
    // Bounded at 1200 frames, so a show that does not end fails the check below instead of hanging
    // the run.
    for (int frame = 0; frame < 60 * 20 && show->IsPlaying(); ++frame) scene->Tick(kFrame);
    EXPECT_FALSE(show->IsPlaying()) << "it ends by itself after the last flight";
    EXPECT_TRUE(shelfButtons.ActiveSelf());
    Wait();
    EXPECT_EQ(Money(), money) << "a show pays nothing";
    for (int place = 0; place < 9; ++place) EXPECT_TRUE(Stored(place)) << place;
    EXPECT_EQ(FrontScreen(), "StorageScreen");

    // Stopped early, the fireworks still on their pads go and no more rise.
    Tap("ButtonShow");
    // The lead-in and one interval reach the beat of the second launch, while the third is still
    // an interval away.
    StepSeconds(beat * static_cast<float>(show->leadInBeats + show->beatsPerLaunch) + 0.1f);
    EXPECT_EQ(show->Launched(), 2);
    // The same button starts the show and stops it.
    Tap("ButtonShow");
    EXPECT_FALSE(show->IsPlaying());
    StepSeconds(8.0f);
    EXPECT_EQ(show->Launched(), 2);
    // Back to the baseline means that both the flown rockets and those still waiting on pads are
    // gone.
    EXPECT_EQ(scene->FindObjectsOfType<Fireworks::RocketLaunch>().size(), standing) << "no rocket left on a pad";
    EXPECT_EQ(Money(), money);
}

// Each stored firework goes up once, in shelf order, its climb starting on a
// beat of the track (and its burst on one, the climb being whole beats long),
// while the wide camera is live.
TEST_F(LaunchSceneTest, TheShowSendsEachShelfUpOnceInShelfOrderEachClimbOnABeat) {
    // The four fireworks differ in their form, 0 to 3 by place, so the form tells later which
    // shelf a rocket came from.
    constexpr int kStored = 4;
    for (int place = 0; place < kStored; ++place)
        Store(place, SaveData({0, 0}, {"EF" + std::to_string(place) + "|EN0|EC0|TC0"}, {0, 0}));
    Build();
    Wait();
    Tap("ButtonStorage");
    Wait();
    auto* show = scene->FindFirstObjectOfType<Fireworks::ShelfShow>();
    const auto* brain = scene->FindFirstObjectOfType<Engine::CameraBrain>();
    ASSERT_TRUE(show && brain && show->showCamera);
    // Remembered by address, so that the loop below can leave the shelf fireworks out and watch
    // the rockets the show adds.
    std::vector<const Fireworks::RocketLaunch*> standing;  // on the shelves, never flown
    for (const auto* rocket : scene->FindObjectsOfType<Fireworks::RocketLaunch>()) standing.push_back(rocket);
    Tap("ButtonShow");
    // Taken right after the tap; the climb times below are seconds from here.
    const double start = scene->GetTime().time;

    struct Seen {
        Engine::Ref<Fireworks::RocketLaunch> rocket;
        float padHeight;
        double rose = -1.0;  // seconds into the show its climb began
        int form;
    };
    std::vector<Seen> seen;
    const float beat = show->beatSeconds;
    // The last climb is due at the lead-in plus three intervals. Watching through a fourth
    // interval and one second more would reveal a rocket sent up twice or one too many.
    const float end = beat * static_cast<float>(show->leadInBeats + kStored * show->beatsPerLaunch) + 1.0f;
    while (scene->GetTime().time - start < end) {
        scene->Tick(kFrame);
        EXPECT_EQ(brain->ActiveVirtualCamera().Get(), show->showCamera.Get()) << "the wide view throughout";
        for (auto* rocket : scene->FindObjectsOfType<Fireworks::RocketLaunch>()) {
            if (std::find(standing.begin(), standing.end(), rocket) != standing.end()) continue;
            auto known = std::find_if(seen.begin(), seen.end(), [rocket](const Seen& s) { return s.rocket == rocket; });
            // The first sighting stores the height on the pad, from which the climb is measured,
            // and the form of the first filling, which stands for the shelf.
            if (known == seen.end()) {
                const auto* model = rocket->GetGameObject().GetComponent<Fireworks::FireworkCraftingData>();
                seen.push_back({rocket, rocket->GetTransform().Position().y, -1.0,
                                model->GetAllFillingData().front().indexExplosionForm});
                continue;
            }
            // Recorded once, on the first frame with the rocket more than a thousandth above its
            // pad; the margin keeps rounding from counting as a climb.
            if (known->rose < 0.0 && rocket->GetTransform().Position().y > known->padHeight + 1e-3f)
                known->rose = scene->GetTime().time - start;
        }
    }
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kStored)) << "each stored firework once";
    // The scene need not list rockets in launch order, so they are put in order of rising. One
    // that did not rise keeps -1, sorts to the front and fails the beat check.
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.rose < b.rose; });
    for (int i = 0; i < kStored; ++i) {
        const Seen& rocket = seen[static_cast<std::size_t>(i)];
        EXPECT_EQ(rocket.form, i) << "shelf order";
        // The rocket at index 2, for example, is due after the lead-in and two intervals.
        const double onBeat = beat * static_cast<float>(show->leadInBeats + i * show->beatsPerLaunch);
        // Practically no early start is allowed, but up to two and a half frames late is, as the
        // climb shows only at the end of a frame and after passing the margin.
        EXPECT_GE(rocket.rose, onBeat - 1e-4) << i;
        EXPECT_LE(rocket.rose, onBeat + 2.5 * kFrame) << i;
    }
    EXPECT_EQ(show->Launched(), kStored);
}

TEST_F(LaunchSceneTest, WithEveryShelfTakenStartOpensTheNoFreePlaceWindowThatLeadsToTheStorage) {
    for (int place = 0; place < 9; ++place) Store(place, SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}));
    Build();
    Wait();
    // Nine records fill the storage only if it has nine places, so the count is pinned here.
    ASSERT_EQ(storage->storagePlaces.size(), 9u);
    EXPECT_FALSE(storage->HasEmptyPlace());
    Tap("ButtonStart");
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");
    ASSERT_EQ(UIManager::GetCountWindowInStack(), 1);
    Engine::GameObject* window = scene->Find("NotPlaceWindow");
    ASSERT_NE(window, nullptr);
    // The button belongs to the window, while Tap would search the start screen beneath it.
    EXPECT_TRUE(TestSupport::TapButton(*scene, On(*window, "ButtonStorage")));
    Wait();
    EXPECT_EQ(UIManager::GetCountWindowInStack(), 0);
    EXPECT_EQ(FrontScreen(), "StorageScreen");
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStorageScreen");
}

// The disk fills up (or the folder turns read-only) while a firework is crafted, launched, paid and
// shelved, and frees up again later in the same session.
TEST_F(LaunchSceneTest, ADiskThatFillsAndEmptiesInOneSessionLosesNeitherShelfNorCoin) {
    using TestSupport::DiskFault;
    Wait();
    // Advances only for a fault that could be produced; a skipped kind stores no firework and must
    // not use up a shelf.
    int place = 0;
    for (DiskFault::Kind kind : {DiskFault::Kind::FULL_DISK, DiskFault::Kind::READ_ONLY}) {
        SCOPED_TRACE(DiskFault::Name(kind));
        const int money = Money();
        {
            // The fault lasts as long as this block, and the disk works again from its closing
            // brace on.
            DiskFault fault(kind, dir.Path());
            // Some systems cannot produce a fault, for instance because of the rights the test
            // runs with; that kind is reported and passed over.
            if (!fault.Active()) {
                std::cout << "skipped " << DiskFault::Name(kind) << ": " << fault.Reason() << "\n";
                continue;
            }
            EXPECT_FALSE(NoticeShown());
            FinishCrafting();
            LaunchAndWatch();
            Tap("ButtonMenu");
            Wait();
            // The running game carries on with the new firework and the reward although neither
            // has reached the disk.
            EXPECT_TRUE(Stored(place));
            EXPECT_EQ(Money(), money + 100);
            EXPECT_TRUE(NoticeShown()) << "the player is told while saves fail";
            // A separate store reads the file itself, so values the game merely holds in memory
            // cannot satisfy the check. The fallback -9 shows that no row was written.
            auto onDisk = Engine::SqlitePreferenceStore::Open(Path());
            ASSERT_TRUE(onDisk);
            EXPECT_EQ(onDisk->GetInt(Key("Firework" + std::to_string(place) + "TubeGroupIndex"), -9), -9);
            StepSeconds(3.0f);
            EXPECT_TRUE(NoticeShown()) << "retries fail while the disk is full";
        }
        // Nothing new is written meanwhile: the notice's retry stores what was kept.
        StepSeconds(2.5f);
        EXPECT_FALSE(NoticeShown());
        auto onDisk = Engine::SqlitePreferenceStore::Open(Path());
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->GetInt(Key("Firework" + std::to_string(place) + "TubeGroupIndex"), -9), 0);
        EXPECT_EQ(onDisk->GetInt(Key("Firework" + std::to_string(place) + "FillingsNumber"), -9), 1);
        // The reward is added to the balance at the start of this round: 200 becomes 300 in the
        // first round and, if both kinds run, 400 in the second.
        EXPECT_EQ(onDisk->GetInt(Key("Money"), -9), money + 100);
        ++place;
    }
    const int money = Money();
    // From here the file is the only source, so shelves and coins that return were really saved.
    Reopen();
    Wait();
    for (int i = 0; i < place; ++i) EXPECT_TRUE(Stored(i)) << i;
    EXPECT_FALSE(Stored(place));
    EXPECT_EQ(Money(), money);
}

// A balance that is there but does not read is damage, not a new player: the game starts from the
// start value, says so once, keeps a copy of the store and leaves the stored value as it was.
class BalanceDamage : public LaunchSceneTest, public testing::WithParamInterface<const char*> {};

TEST_P(BalanceDamage, IsKeptAsItWasAndReportedOnce) {
    // Both are closed before the row is written from outside, so that no running game can write
    // its own balance over it.
    scene.reset();
    store.reset();
    // The parameter fills two columns, kind and value. Among the values, 4294967936 is 2^32 + 640
    // and would pass for a plausible 640 if it were cut to 32 bits.
    Sql("INSERT OR REPLACE INTO prefs VALUES('" + Key("Money") + "', " + GetParam() + ")");
    // Read back instead of built from the parameter, because SQLite may convert a value to suit
    // its column on insertion.
    const std::string stored = Row(Path(), "Money");
    // Starts before Reopen, since the damage is reported while the game loads.
    Engine::ScopedLogCapture log;
    Reopen();
    StepSeconds(0.5f);
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(scene->Find("MoneyText")->GetComponent<Engine::Text>()->text, "200");
    const auto lines = std::count_if(log.Lines().begin(), log.Lines().end(),
                                     [](const std::string& line) { return line.find("Money") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.Contains("starting from 200"));
    EXPECT_EQ(Row(Path(), "Money"), stored) << "never overwritten by the default";
    const std::vector<std::string> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    // The copy must hold the damaged value too, not a repaired one.
    EXPECT_EQ(Row(copies[0], "Money"), stored);
}

// Kind code, then value: text, digits as text, a real, NULL, a blob, an unknown kind, a string, a
// float, negatives, too big for an int.
INSTANTIATE_TEST_SUITE_P(StoredAs, BalanceDamage,
                         testing::Values("1, 'x'", "1, '640'", "1, 640.5", "1, NULL", "1, x'0280'", "9, 640",
                                         "3, '640'", "2, 640.0", "1, -5", "1, -2147483648", "1, 4294967936"));

// Places 0 and 6 hold sound records, and each of the other six is broken in its own way. One bad
// record must cost its own place and nothing more.
TEST_F(LaunchSceneTest, DamagedRecordsLeaveTheirPlacesEmptyAndTheRestIntact) {
    Store(0, SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}));
    // Text where the game expects a number.
    store->SetString(Key("Firework1TubeGroupIndex"), "zero");
    // A first index of 99, far above those the sound records use.
    Store(2, SaveData({99, 0}, {}, {0, 0}));
    Store(3, SaveData({0, 0}, {}, {0, 0}));
    // The record has no fillings but now claims 2^30 of them, more than a billion, so the count
    // cannot simply be believed.
    store->SetInt(Key("Firework3FillingsNumber"), 1 << 30);
    // Three parts in the filling where the sound records have four.
    Store(4, SaveData({0, 1}, {"EF|EN|EC"}, {0, 0}));
    // Here an index of the last pair, 77, is out of line.
    Store(5, SaveData({0, 1}, {}, {0, 77}));
    // The sound record with two fillings shows that more than one is not taken for damage.
    Store(6, SaveData({1, 0}, {"EF1|EN0|EC1|TC1", "EF0|EN1|EC0|TC1"}, {1, 1}));
    Store(7, SaveData({0, 0}, {"EF0|EN0|EC0|TC0"}, {0, 0}));
    // A count the store holds as an integer row whose value is text.
    Sql("UPDATE prefs SET value = 'x' WHERE key = '" + Key("Firework7FillingsNumber") + "'");
    Engine::ScopedLogCapture log;
    scene.reset();
    Reopen();
    Wait();
    for (int place : {0, 6}) EXPECT_TRUE(Stored(place)) << place;
    for (int place : {1, 2, 3, 4, 5, 7}) EXPECT_FALSE(Stored(place)) << place;
    const auto damaged = std::count_if(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
        return line.find("damaged firework record") != std::string::npos;
    });
    // One line for each of the places 1, 2, 3, 4, 5 and 7.
    EXPECT_EQ(damaged, 6);
    const std::vector<std::string> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u) << "one copy of the store as it was, however many records are damaged";
    EXPECT_EQ(Row(copies[0], "Firework7FillingsNumber"), "1 text 'x'");
    // Place 0 is taken, so the first damaged place is also the first free one.
    EXPECT_EQ(storage->GetIndexEmptyPlace(), 1);

    // The game goes on: the next firework takes the first of those places.
    FinishCrafting();
    LaunchAndWatch();
    Tap("ButtonMenu");
    Wait();
    EXPECT_TRUE(Stored(1));
    // The new record has replaced the text "zero" with a proper index.
    EXPECT_EQ(store->GetInt(Key("Firework1TubeGroupIndex"), -9), 0);
}

TEST_F(LaunchSceneTest, TheLaunchScreensMenuLeavesMidShowKeepingAFirstFireworkAndPayingNothing) {
    Wait();
    FinishCrafting();
    // Taken after the crafting, so that the later comparison covers the abandoned launch alone.
    const int money = Money();
    Tap("ButtonLaunch");
    StepSeconds(3.0f);  // the rocket is up and bursting
    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_TRUE(Stored(0)) << "a first firework is not lost by leaving its show";
    // As long as LaunchAndWatch allows for a full flight, so a finish still pending would have
    // come up by now.
    StepSeconds(15.0f);
    EXPECT_EQ(FrontScreen(), "StartScreen") << "the abandoned show never brings up its finish";
    EXPECT_EQ(Money(), money) << "only a watched show pays";

    // A repeat from the shelf left before its launch stores nothing more.
    Tap("ButtonStorage");
    Wait();
    TapOnShelf(0, "");
    TapOnShelf(0, "ButtonLaunch");
    Wait();
    ASSERT_EQ(FrontScreen(), "LaunchScreen");
    Tap("ButtonMenu");
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_FALSE(Stored(1));
}

TEST_F(LaunchSceneTest, TheLaunchPadShowsTheFireworkUpCloseBeforeTheCameraPullsBack) {
    Wait();
    auto& assets = scene->Service<Fireworks::Content::ContentAssets>();
    // Builds the firework by hand and jumps to the last crafting step, so that starting the next
    // stage opens the launch. FinishCrafting would not do: its wait of 2.5 seconds would run past
    // most of the close view.
    auto* model =
        assets.library.Find("Tube/Crimson")->Spawn(*scene, nullptr).GetComponent<Fireworks::FireworkCraftingData>();
    model->SetTubeIndex(0, 0);
    model->SetCapIndex(0, 1);
    stages->SetCraftingData(model);
    stages->currentCraftingStep = model->GetStepsCount() - 1;
    stages->StartNextCraftingStage();
    const auto* brain = scene->FindFirstObjectOfType<Engine::CameraBrain>();
    const auto* camera = scene->FindFirstObjectOfType<Engine::Camera>();
    // The rocket's height on screen, in pixels of the 1920-high screen.
    const auto rocketPixels = [&] {
        // Projects two points 0.35 world units apart, one above the other, and takes the
        // difference in height. The result grows as the camera comes nearer.
        const Engine::Transform& rocket = scene->Find("LaunchPoint")->GetTransform();
        const glm::vec3 foot = camera->WorldToScreenPoint(rocket.Position());
        const glm::vec3 top = camera->WorldToScreenPoint(rocket.Position() + glm::vec3(0.0f, 0.35f, 0.0f));
        return top.y - foot.y;
    };
    // The close view is sampled at 1.4 seconds and the wide one at 2.6, so the change of camera
    // has to fall in between.
    StepSeconds(1.4f);
    ASSERT_NE(brain->ActiveVirtualCamera().Get(), nullptr);
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().Name(), "CameraLaunchPad");
    EXPECT_GT(rocketPixels(), 300.0f) << "the player's own firework, up close";
    StepSeconds(1.2f);
    EXPECT_EQ(brain->ActiveVirtualCamera()->GetGameObject().Name(), "CameraLaunch") << "then the view pulls back";
    EXPECT_EQ(FrontScreen(), "LaunchScreen");
    // Find returns hidden buttons as well, so that the button is active has to be checked
    // separately.
    EXPECT_TRUE(Find(UIManager::CurrentScreen()->GetGameObject(), "ButtonLaunch")->GetGameObject().ActiveSelf());
}

TEST_F(LaunchSceneTest, EachShelfShowsItsBurstsAndASaleLiftsTheFireworkAway) {
    // The icon checks below show how a filling reads: EF2 picks form 2 and EC1 picks colour 1 of
    // the catalogue.
    Store(0, SaveData({0, 1}, {"EF2|EN0|EC1|TC0"}, {0, 0}));
    Store(1, SaveData({1, 0}, {"EF1|EN0|EC3|TC1", "EF0|EN1|EC0|TC1"}, {1, 1}));
    Build();
    Wait();
    Tap("ButtonStorage");
    Wait();
    const auto& catalogue = Fireworks::ItemsDataBase::Instance();
    const auto badge = [&](int place) -> Engine::Transform& {
        return *storage->storagePlaces[static_cast<std::size_t>(place)].shelfView->GetTransform().Find("Badge");
    };
    // A burst's cell carries the colour in its own image and the form in a child called Form, so a
    // null part reads the colour.
    const auto icon = [&](int place, std::size_t burst, const char* part) -> const Engine::Sprite* {
        Engine::Transform& cell = badge(place).GetChild(burst);
        Engine::Transform* target = part ? cell.Find(part) : &cell;
        return target->GetGameObject().GetComponent<Engine::Image>()->sprite;
    };
    ASSERT_EQ(badge(0).ChildCount(), 1u);
    ASSERT_EQ(badge(1).ChildCount(), 2u) << "one burst per filling";
    EXPECT_EQ(badge(2).ChildCount(), 0u) << "an empty shelf shows nothing";
    EXPECT_EQ(icon(0, 0, "Form"), catalogue.fillExplosionForm[2].icon);
    EXPECT_EQ(icon(0, 0, nullptr), catalogue.fillExplosionColor[1].icon);
    EXPECT_EQ(icon(1, 0, "Form"), catalogue.fillExplosionForm[1].icon);
    EXPECT_EQ(icon(1, 1, nullptr), catalogue.fillExplosionColor[0].icon);

    TapOnShelf(1, "");
    // The reference turns false once the firework is destroyed, so it can be asked about
    // afterwards, which a plain pointer could not.
    Engine::Ref<Engine::Transform> firework(&storage->storagePlaces[1].parent->GetChild(0));
    const float height = firework->Position().y;
    Engine::Button& sell = On(storage->storagePlaces[1].shelfView->GetGameObject(), "ButtonSell");
    // Tapped directly, as TapOnShelf would let half a second go by and the hop has to be seen
    // after 0.15.
    ASSERT_TRUE(TestSupport::TapButton(*scene, sell));
    StepSeconds(0.15f);
    ASSERT_TRUE(firework) << "the sale is seen";
    EXPECT_GT(firework->Position().y, height + 0.05f) << "it hops off the shelf";
    // At 0.75 seconds after the tap the firework must be gone, along with its bursts on the badge;
    // shelf 0 keeps its own.
    StepSeconds(0.6f);
    EXPECT_FALSE(firework) << "and is gone";
    EXPECT_FALSE(Stored(1));
    EXPECT_EQ(badge(1).ChildCount(), 0u);
    EXPECT_EQ(badge(0).ChildCount(), 1u);
}

}  // namespace
