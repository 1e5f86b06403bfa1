// Many fireworks in a row, played by the scripted player with a fixed frame
// time: nothing may pile up from round to round.
#include <malloc.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"
#include "tests/content/GameSceneFixture.h"

namespace {

// What one round may leave behind, read with the player back at the main menu.
struct Census {
    int launches = 0;
    std::size_t objects = 0;  // apart from the fireworks on the shelves, their badges and the loader's prototypes
    std::size_t tweens = 0;
    std::size_t routines = 0;
    std::size_t sources = 0;
    std::size_t heapInUse = 0;
};

std::size_t ObjectsUnder(const Engine::Transform& root) {
    std::size_t count = 1;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) count += ObjectsUnder(root.GetChild(i));
    return count;
}

class SoakTest : public TestSupport::GameSceneFixture {
protected:
    Census Take(const App::AutoPlayer& player) {
        Census census;
        census.launches = player.Launches();
        census.objects = scene->ObjectCount();
        // The shelves hold whichever tubes were crafted, and the loader keeps one prototype per template
        // it has read (bounded by the catalogue); neither is a leak.
        for (const Engine::Transform* spot : StorageSpots())
            for (std::size_t i = 0; i < spot->ChildCount(); ++i) census.objects -= ObjectsUnder(spot->GetChild(i));
        for (const Engine::Transform* root : scene->Roots())
            if (root->GetGameObject().Name() == "(prototypes)") census.objects -= ObjectsUnder(*root);
        // Each shelf slot's badge shows one mark per filling of its firework: it follows the shelves too.
        for (const Engine::Transform* root : scene->Roots())
            for (const auto* t : root->GetGameObject().GetComponentsInChildren<Engine::Transform>(true))
                if (t->GetGameObject().Name() == "Badge")
                    for (std::size_t i = 0; i < t->ChildCount(); ++i) census.objects -= ObjectsUnder(t->GetChild(i));
        // Each shelf slot's badge shows one mark per filling of its firework: it follows the shelves too.
        for (const auto* t : scene->FindObjectsOfType<Engine::Transform>())
            if (t->GetGameObject().Name() == "Badge")
                for (std::size_t i = 0; i < t->ChildCount(); ++i) census.objects -= ObjectsUnder(t->GetChild(i));
        census.tweens = scene->Tweens().ActiveCount();
        census.routines = scene->Routines().Count();
        census.sources = scene->FindObjectsOfType<Engine::AudioSource>().size();
        census.heapInUse = mallinfo2().uordblks;
        return census;
    }
    std::vector<const Engine::Transform*> StorageSpots() const {
        std::vector<const Engine::Transform*> spots;
        for (auto* t : scene->FindObjectsOfType<Engine::Transform>())
            if (t->GetGameObject().Name() == "StorageSpot") spots.push_back(t);
        return spots;
    }
};

TEST_F(SoakTest, TwentyFireworksLeaveNothingBehind) {
    App::AutoPlayer player(2026);
    auto& mixer = scene->Service<Engine::AudioEngine>();
    std::vector<float> sound(2 * 800);  // one frame of 48 kHz stereo, so finished sounds end as in the game
    std::vector<Census> rounds;
    bool atMenu = true;
    int lastLaunches = 0;
    for (long frame = 0; frame < 60L * 60 * 30 && player.Launches() < 22; ++frame) {
        player.BeforeTick(*scene);
        scene->Tick(kFrame);
        mixer.Render(sound.data(), 800);
        const bool nowAtMenu = FrontScreen() == "StartScreen" && stages->GetCurrentStageName() == "StageStartScreen";
        // A round ends back at the menu after a launch.
        if (nowAtMenu && !atMenu && player.Launches() > lastLaunches) {
            StepSeconds(3.0f);  // the menu's own fades and the coin flight settle
            rounds.push_back(Take(player));
            lastLaunches = player.Launches();
        }
        atMenu = nowAtMenu;
    }
    ASSERT_GE(player.Launches(), 20) << "stuck at: " << FrontScreen() << ", " << player.LastAction();
    ASSERT_GE(rounds.size(), 12u);
    // From the tenth round on every shelf is taken, so each round stores one and sells one.
    const Census& first = rounds[9];
    const Census& last = rounds.back();
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.tweens, first.tweens);
    EXPECT_EQ(last.routines, first.routines);
    EXPECT_EQ(last.sources, first.sources);
    // The allocator keeps some slack; a leak of a firework a round would be far more.
    EXPECT_LT(last.heapInUse, first.heapInUse + 512 * 1024)
        << "heap in use " << first.heapInUse << " -> " << last.heapInUse;
}

}  // namespace
