/*
 * These tests run coroutines on a component and step the scene frame by frame to see when each one
 * resumes or ends. The coroutines write to a shared log, mostly with the frame number, so the
 * order and length of the log show what ran and when. Starting a routine runs its body up to the
 * first wait at once, which is why the expected counts include one entry before any frame is
 * stepped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Routine;

class Host : public Engine::Component {};

class RoutineTest : public TestSupport::SceneFixture {
protected:
    Host& host = Create("host").AddComponent<Host>();
    std::vector<std::string> log;

    // The entry before the wait is written inside StartRoutine, the one after it in the frame that
    // ends the wait.
    Routine Waits(float seconds, bool realtime) {
        log.push_back("begin");
        if (realtime)
            co_await Engine::WaitSecondsRealtime(seconds);
        else
            co_await Engine::WaitSeconds(seconds);
        log.push_back("after@" + std::to_string(scene->GetTime().frameCount));
    }
    // Never finishes by itself, so any end seen in a test comes from outside. The endless loop is
    // harmless because each pass suspends until the next frame.
    Routine Ticker() {
        for (;;) {
            log.push_back("tick@" + std::to_string(scene->GetTime().frameCount));
            co_await Engine::NextFrame();
        }
    }
};

TEST_F(RoutineTest, BodyRunsToFirstWaitThenResumesWhenGameTimeHasPassed) {
    host.StartRoutine(Waits(0.2f, false));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    // Three frames make 0.15 s, still short of 0.2 s.
    StepFrames(3, 0.05f);
    EXPECT_EQ(log.size(), 1u);
    StepFrames(1, 0.05f);
    EXPECT_EQ(log.back(), "after@4") << "0.2 s at 0.05 s frames ends on the 4th frame";
    EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitHoldsUnderTimeScaleZeroButRealTimeWaitDoesNot) {
    scene->SetTimeScale(0.0f);
    host.StartRoutine(Waits(0.1f, false));
    host.StartRoutine(Waits(0.1f, true));
    // Time scale 0 stops game time but not the frame count: the real-time wait ends after 2 * 0.05
    // s, in frame 2, while the other makes no progress.
    StepFrames(10, 0.05f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "begin", "after@2"}));
    scene->SetTimeScale(1.0f);
    // The game-time wait needs its full 0.1 s from here, two frames, so it ends in frame 10 + 2 =
    // 12.
    StepFrames(2, 0.05f);
    EXPECT_EQ(log.back(), "after@12");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameNeverInTheStartingFrame) {
    // Starting from frame 1 shows that the first tick belongs to the starting frame and is not
    // repeated in it.
    StepFrames(1);
    host.StartRoutine(Ticker());
    StepFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@1", "tick@2", "tick@3"}));
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    host.StartRoutine(Ticker());
    host.GetGameObject().SetActive(false);
    // Activating the object again does not bring the routine back; the one entry is from the
    // start.
    host.GetGameObject().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(log.size(), 1u) << "deactivation ended it";

    auto& other = Create("other").AddComponent<Host>();
    other.StartRoutine(Ticker());
    StepFrames(1);
    scene->Destroy(other.GetGameObject());
    StepFrames(3);
    // One entry from the first ticker, then three from this one: at its start, in the frame before
    // Destroy and in the frame that destroys it.
    EXPECT_EQ(log.size(), 4u) << "it still runs in the frame whose end destroys it";
    EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopIt) {
    host.StartRoutine(Ticker());
    host.SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, StopByHandleAndFromInsideItself) {
    auto handle = host.StartRoutine(Ticker());
    EXPECT_TRUE(scene->Routines().IsRunning(handle));
    host.StopRoutine(handle);
    EXPECT_FALSE(scene->Routines().IsRunning(handle));
    StepFrames(2);
    EXPECT_EQ(log.size(), 1u);

    // The lambda's captures live in the closure, not in the coroutine's frame, so it is kept in a
    // named local that outlives the routine.
    auto selfStopping = [this]() -> Routine {
        co_await Engine::NextFrame();
        // Stopping cannot cut into a running body: it goes on to its next co_await and is not
        // resumed from there.
        host.GetGameObject().SetActive(false);  // ends this very routine
        log.push_back("ran on after deactivation");
        co_await Engine::NextFrame();
        log.push_back("never");
    };
    host.StartRoutine(selfStopping());
    StepFrames(3);
    EXPECT_EQ(log.back(), "ran on after deactivation");
    EXPECT_EQ(scene->Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerIsRefusedWithOneLogLine) {
    Engine::ScopedLogCapture capture;
    host.GetGameObject().SetActive(false);
    auto handle = host.StartRoutine(Ticker());
    EXPECT_FALSE(handle);
    // The body did not even reach its first line, so a refused routine has no side effects.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
