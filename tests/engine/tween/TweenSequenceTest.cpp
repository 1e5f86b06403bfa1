/*
 * Checks when and in what order a tween sequence runs its children and callbacks, and what loops,
 * kills, destroyed targets and late changes do to it. The tests build a sequence on the fixture's
 * scene, step it in frames of mostly 0.05 s and compare positions or a text log with values worked
 * out by hand. Watched and Mark write that log through At, which adds the frame number, so one
 * vector comparison checks order and timing together. On a new scene an entry ending in @n stands
 * for n * 0.05 s, since frame 1 already moves time on by one step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace Engine;
using TweenTesting::Near;

class TweenSequence : public TweenTesting::TweenFixture {
protected:
    std::vector<std::string> log;

    std::string At(const std::string& what) const { return what + "@" + std::to_string(Frame()); }
    // Logs the first applied step and the completion of a child.
    Tween Watched(const std::string& name, Tween tween) {
        // The flag sits behind a shared_ptr because std::function may copy the lambda: a plain
        // captured bool would be separate in each copy, and a reference to a local would dangle
        // once this method returns.
        auto started = std::make_shared<bool>(false);
        return tween
            .OnUpdate([this, name, started] {
                if (!*started) log.push_back(At(name));
                *started = true;
            })
            .OnComplete([this, name] { log.push_back(At(name + "!")); });
    }
    // Copies name into the callback, which runs long after the argument is gone.
    std::function<void()> Mark(const std::string& name) {
        return [this, name] { log.push_back(At(name)); };
    }
};

TEST_F(TweenSequence, ChildrenAndCallbacksRunAtTheirPlacesWithTiesInInsertionOrder) {
    Transform& a = Place("a");
    Transform& b = Place("b");
    Transform& c = Place("c");
    Transform& d = Place("d");
    // Append places at the current end, Join at the start of the child appended last, and Insert
    // at an absolute time. D ends at 0.3, before the current end of 0.4, so it does not push "end"
    // back.
    Sequence sequence = Tweens::NewSequence(*scene)
                            .Append(Watched("A", Tweens::Move(a, {1, 0, 0}, 0.2f)))        // 0 .. 0.2
                            .Append(Watched("B", Tweens::Move(b, {1, 0, 0}, 0.2f)))        // 0.2 .. 0.4
                            .Join(Watched("C", Tweens::Move(c, {1, 0, 0}, 0.1f)))          // 0.2 .. 0.3
                            .Insert(0.1f, Watched("D", Tweens::Move(d, {1, 0, 0}, 0.2f)))  // 0.1 .. 0.3
                            .InsertCallback(0.2f, Mark("callback"))
                            .AppendCallback(Mark("end"))
                            .OnComplete(Mark("sequence!"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.4f);
    // One step more than the 0.4 s need, to show that nothing is logged after the end.
    Steps(9);
    // At 0.2 s A completes before B, C and the callback run; those three share that time and keep
    // the order they were added in. D! comes before C! although C was added first: both end at 0.3
    // s, but D started earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"A@1", "D@2", "A!@4", "B@4", "C@4", "callback@4", "D!@6", "C!@6", "B!@8",
                                             "end@8", "sequence!@8"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenSequence, AChildCapturesItsStartValuesWhenItIsReached) {
    Transform& t = Place("t");
    Tweens::NewSequence(*scene)
        .Append(Tweens::Move(t, {1, 0, 0}, 0.2f).SetEase(Ease::LINEAR))
        .Append(Tweens::Move(t, {1, 2, 0}, 0.2f).SetEase(Ease::LINEAR));
    // 0.3 s is halfway through the second move. Had that move captured its start when it was made,
    // at the origin, x would be 0.5 here and not 1.
    Steps(6);
    EXPECT_TRUE(Near(t.Position(), {1, 1, 0})) << "the second move starts where the first one ended";
    Steps(2);
    EXPECT_EQ(t.Position(), glm::vec3(1, 2, 0));
}

TEST_F(TweenSequence, IntervalsAndCallbacksFallAtExactTimes) {
    Transform& t = Place("t");
    // A prepended interval shifts what is already placed, callbacks included, and later additions
    // use the shifted times. So "early" goes in at 0.05 s after the first shift and is moved by
    // the second to 0.1 s, which is frame 2.
    Sequence sequence = Tweens::NewSequence(*scene)
                            .PrependInterval(0.1f)
                            .Append(Watched("move", Tweens::Move(t, {1, 0, 0}, 0.2f)))  // 0.1 .. 0.3
                            .AppendInterval(0.15f)
                            .AppendCallback(Mark("callback"))  // 0.45
                            .InsertCallback(0.05f, Mark("early"))
                            .PrependInterval(0.05f)  // pushes everything: move 0.15 .. 0.35, callback 0.5
                            .OnComplete(Mark("sequence!"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
    Steps(11);
    EXPECT_EQ(log, (std::vector<std::string>{"early@2", "move@3", "move!@7", "callback@10", "sequence!@10"}));
}

TEST_F(TweenSequence, LoopsRestartChildrenFromTheirCapturedStartsAndCarryTheOvershoot) {
    Transform& t = Place("t", {1, 0, 0});
    int callbacks = 0;
    int childCompletes = 0;
    int completes = 0;
    Sequence sequence =
        Tweens::NewSequence(*scene)
            .Append(Tweens::Move(t, {2, 0, 0}, 0.2f).SetEase(Ease::LINEAR).OnComplete([&] { ++childCompletes; }))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(3)
            .OnComplete([&] { ++completes; });
    // Steps of 0.15 s do not divide the 0.2 s loop, so the time past an end has to carry over: 0.3
    // s is 0.1 s into loop two (x = 1.5), 0.45 s is 0.05 s into loop three (x = 1.25), and 0.6 s
    // is the end.
    StepFrames(1, 0.15f);
    EXPECT_TRUE(Near(t.Position(), {1.75f, 0, 0}));
    StepFrames(1, 0.15f);  // 0.1 s into the second loop
    EXPECT_TRUE(Near(t.Position(), {1.5f, 0, 0})) << "restarted from 1, not from where the first loop ended";
    EXPECT_EQ(sequence.CompletedLoops(), 1);
    EXPECT_EQ(callbacks, 1);
    StepFrames(1, 0.15f);
    EXPECT_TRUE(Near(t.Position(), {1.25f, 0, 0}));
    EXPECT_EQ(callbacks, 2);
    StepFrames(1, 0.15f);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(childCompletes, 3) << "once per loop";
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(sequence.IsActive());

    Transform& spinner = Place("spinner");
    int forEverCallbacks = 0;
    Sequence forEver = Tweens::NewSequence(*scene)
                           .Append(Tweens::Move(spinner, {1, 0, 0}, 0.4f))
                           .Join(Tweens::Rotate(spinner, {0, 90, 0}, 0.4f))
                           .AppendInterval(0.2f)
                           .AppendCallback([&] { ++forEverCallbacks; })
                           .SetLoops(-1);
    Steps(121);  // 6.05 s of 0.6 s loops
    // The callback sits at 0.6 s, the very end of a loop, and still has to run on each of the ten
    // wraps.
    EXPECT_EQ(forEverCallbacks, 10);
    EXPECT_EQ(forEver.CompletedLoops(), 10);
    // The move is at 0.05 / 0.4 = 0.125 of its time, and 1 - (1 - 0.125)^2 = 0.234375. No ease was
    // set, so this also pins down the default.
    EXPECT_TRUE(Near(spinner.Position(), {0.234375f, 0, 0}, 1e-4f)) << "0.05 s into the 11th loop, out-quad";
}

TEST_F(TweenSequence, ARestartPutsEveryChildBackAtItsStartEarliestChildLast) {
    Transform& shared = Place("shared");
    Transform& late = Place("late");
    // Two children write the position of shared, so the order of the reset matters: the second
    // puts back (1, 0, 0), then the first puts back the origin. The other way round, loop two
    // would begin at (1, 0, 0).
    Tweens::NewSequence(*scene)
        .AppendInterval(0.1f)
        .Append(Tweens::Move(shared, {1, 0, 0}, 0.2f))  // 0.1 .. 0.3
        .Append(Tweens::Move(shared, {1, 1, 0}, 0.2f))  // 0.3 .. 0.5, from (1, 0, 0)
        .Join(Tweens::Move(late, {0, 1, 0}, 0.2f))
        .SetLoops(2);
    Steps(9);
    EXPECT_TRUE(Near(late.Position(), {0, 0.9375f, 0}));
    // 0.5 s is both the end of loop one and the start of loop two. The start values win, so the
    // end values do not show in this frame.
    Steps(1);  // the first loop ends exactly here
    EXPECT_EQ(shared.Position(), glm::vec3(0.0f)) << "where the first child started, not the second";
    EXPECT_EQ(late.Position(), glm::vec3(0.0f));
    Steps(1);
    EXPECT_EQ(late.Position(), glm::vec3(0.0f)) << "waits at its start until its time comes again";
    Steps(9);
    EXPECT_EQ(shared.Position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(late.Position(), glm::vec3(0, 1, 0));
}

TEST_F(TweenSequence, KillingASequenceEndsItsChildrenWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        std::vector<std::string> log;
        glm::vec3 b;
    };
    for (const Case& c :
         {Case{false, {"A kill", "B kill", "sequence kill"}, {0, 0, 0}},
          Case{true,
               {"A!@2", "B@2", "B!@2", "callback@2", "sequence!@2", "A kill", "B kill", "sequence kill"},
               {0, 5, 0}}}) {
        SCOPED_TRACE(c.complete ? "completing" : "not completing");
        scene = std::make_unique<Scene>(kSeed);  // frames count from 0 again
        log.clear();
        Transform& a = Place("a");
        Transform& b = Place("b");
        // A Tween is a handle: first and second still refer to the same tweens after Watched and
        // Append have taken them, which the checks below rely on.
        Tween first = Tweens::Move(a, {5, 0, 0}, 0.4f).OnKill([this] { log.push_back("A kill"); });
        Tween second = Tweens::Move(b, {0, 5, 0}, 0.4f).OnKill([this] { log.push_back("B kill"); });
        Sequence sequence = Tweens::NewSequence(*scene)
                                .Append(Watched("A", first))
                                .Append(Watched("B", second))
                                .AppendCallback(Mark("callback"))
                                .OnComplete(Mark("sequence!"))
                                .OnKill([this] { log.push_back("sequence kill"); });
        Steps(2);
        first.Kill();
        first.Complete();
        EXPECT_TRUE(first.IsActive()) << "a child ends with its sequence only";
        log.clear();
        // Completing from 0.1 s plays the rest within frame 2 in time order: A ends, B, not
        // reached so far, starts and ends at (0, 5, 0), then the callback and on-complete run. The
        // on-kill callbacks come last, children before the sequence. Without completing, B is not
        // started and stays at the origin.
        sequence.Kill(c.complete);
        EXPECT_EQ(log, c.log);
        EXPECT_TRUE(Near(b.Position(), c.b));
        EXPECT_FALSE(first.IsActive() || second.IsActive() || sequence.IsActive());
        EXPECT_EQ(Manager().ActiveCount(), 0u);
    }
}

TEST_F(TweenSequence, AChildWhoseTargetIsDestroyedEndsQuietlyAndTheRestPlaysOn) {
    GameObject& doomed = Create("doomed");
    Transform& survivor = Place("survivor");
    int doomedKills = 0;
    Tweens::NewSequence(*scene)
        .Append(Watched("doomed", Tweens::Move(doomed.GetTransform(), {1, 0, 0}, 0.2f)).OnKill([&] { ++doomedKills; }))
        .Join(Watched("survivor", Tweens::Move(survivor, {1, 0, 0}, 0.4f)))
        .OnComplete(Mark("sequence!"));
    Steps(1);
    // The object is gone at the end of frame 2, before the move's 0.2 s are over, so there is no
    // "doomed!" entry although on-kill runs once.
    scene->Destroy(doomed);
    Steps(9);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed@1", "survivor@1", "survivor!@8", "sequence!@8"}));
    EXPECT_EQ(doomedKills, 1);
    EXPECT_EQ(survivor.Position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenSequence, DelaysAndFiniteLoopsOfChildrenCountTowardsTheLength) {
    Transform& t = Place("t");
    // Has to exist before the sequence is built, because the message about the endless child is
    // logged while building.
    Engine::ScopedLogCapture capture;
    Sequence sequence = Tweens::NewSequence(*scene)
                            .Append(Watched("looped", Tweens::Move(t, {1, 0, 0}, 0.1f).SetLoops(2).SetDelay(0.05f)))
                            .Append(Watched("for ever", Tweens::Scale(t, 2.0f, 0.1f).SetLoops(-1)))
                            .AppendCallback(Mark("callback"))  // 0.05 + 2 * 0.1 + 0.1
                            .SetDelay(0.1f);
    EXPECT_TRUE(capture.Contains("plays once"));
    // The sequence's own delay is not part of Duration, yet it shifts the log: the first child
    // starts at 0.1 + 0.05 = 0.15 s, frame 3, and the callback runs at 0.1 + 0.35 = 0.45 s, frame
    // 9.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.35f);
    Steps(10);
    EXPECT_EQ(log, (std::vector<std::string>{"looped@3", "looped!@7", "for ever@7", "for ever!@9", "callback@9"}));
}

TEST_F(TweenSequence, ASequenceIsFixedOnceItStartsAndOnlyFreshTweensJoinIt) {
    Transform& t = Place("t");
    Engine::ScopedLogCapture capture;
    Tween running = Tweens::Move(t, {1, 0, 0}, 1.0f);
    Tween fresh = Tweens::Scale(t, 2.0f, 0.2f);
    Sequence first = Tweens::NewSequence(*scene).Append(fresh);
    // This step starts both running and first, which is what closes them to the changes below.
    Steps(1);
    Sequence second = Tweens::NewSequence(*scene).Append(fresh).Append(running).AppendInterval(0.3f);
    EXPECT_FLOAT_EQ(second.Duration(), 0.3f) << "a tween already in a sequence, or already started, is refused";
    first.Append(Tweens::Move(t, {0, 1, 0}, 1.0f)).AppendInterval(1.0f).AppendCallback([] {});
    EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
    EXPECT_TRUE(capture.Contains("cannot change"));
    // Being refused does not end a tween; it goes on playing by itself.
    EXPECT_TRUE(running.IsActive());
}

}  // namespace
