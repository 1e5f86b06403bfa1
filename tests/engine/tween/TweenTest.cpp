/*
 * Checks single tweens: when they step, what they write, how they loop, and how they end by
 * completing, by a kill, or with their target or scene. The tests make tweens through Tweens, step
 * the scene by hand and look at the target, at counters or at a log filled by callbacks. The tween
 * handles are kept to ask for state afterwards, also once the tween or its scene is gone.
 * Callbacks mostly capture test locals by reference, so the order in which those locals and the
 * tweens end matters when a test is changed.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace Engine;
using TweenTesting::Near;
using TweenTesting::Tint;

// Runs a hook in its Update, to make tweens in the middle of a frame.
class Hook : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The function is empty until the test sets it, which happens after the component was
        // added; calling an empty std::function throws.
        if (onUpdate) onUpdate();
    }
};

class TweenTiming : public TweenTesting::TweenFixture {};

TEST_F(TweenTiming, MoveLandsExactlyOnItsEighthStepThenCompletesOnce) {
    Transform& t = Place("mover");
    const glm::vec3 target(4.0f, -2.0f, 1.0f);
    std::vector<std::string> log;
    Tweens::Move(t, target, 0.4f)
        .SetEase(Ease::LINEAR)
        .OnUpdate([&] { log.push_back("update"); })
        .OnComplete([&] {
            EXPECT_EQ(t.Position(), target) << "the final value is applied before on-complete";
            log.push_back("complete");
        })
        .OnKill([&] { log.push_back("kill"); });
    // 0.4 s is eight steps of 0.05 s, so step n stands at n / 8 of the way. These seven values are
    // compared with a tolerance, but the last one exactly, because the end has to be the target
    // itself and not a sum of rounded steps.
    for (int step = 1; step <= 7; ++step) {
        Steps(1);
        ASSERT_TRUE(Near(t.Position(), target * (static_cast<float>(step) / 8.0f))) << "step " << step;
    }
    EXPECT_EQ(log.size(), 7u);
    Steps(1);
    EXPECT_EQ(t.Position(), target);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "update", "update", "update", "update", "update",
                                             "update", "complete", "kill"}));
    // The log holds 8 updates, one complete and one kill; further steps must not add to these 10
    // entries.
    Steps(4);
    EXPECT_EQ(log.size(), 10u);
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenTiming, FirstStepComesInTheFrameAfterTheOneItWasMadeIn) {
    std::vector<std::string> log;
    // Makes a setter that logs the frame of its first call and ignores later ones. The name is
    // copied and the flag shared, since the setter is called after this lambda has returned; log
    // is a local of the test and can be held by reference.
    auto firstValue = [&](const std::string& name) {
        auto seen = std::make_shared<bool>(false);
        return [this, &log, name, seen](float) {
            if (*seen) return;
            *seen = true;
            log.push_back(name + "@" + std::to_string(scene->GetTime().frameCount));
        };
    };
    // Made in set-up (frame 0); finishes in frame 1 and makes another from its on-complete.
    Tweens::Number(*scene, 0.0f, 1.0f, 0.05f, firstValue("setup")).OnComplete([&] {
        // Made while frame 1 is stepping its tweens, yet it must not step in that same frame.
        Tweens::Number(*scene, 0.0f, 1.0f, 1.0f, firstValue("from-callback"));
    });
    Hook& hook = Create("hook").AddComponent<Hook>();
    hook.onUpdate = [&] {
        // The condition holds in a single frame, so one tween is made; without it a new one would
        // be made and logged in each frame.
        if (scene->GetTime().frameCount == 2) Tweens::Number(*scene, 0.0f, 1.0f, 1.0f, firstValue("from-update"));
    };
    Steps(4);
    EXPECT_EQ(log, (std::vector<std::string>{"setup@1", "from-callback@2", "from-update@3"}));
}

TEST_F(TweenTiming, StartValuesAreCapturedAtTheFirstStepAfterTheDelay) {
    Transform& t = Place("mover");
    int updates = 0;
    int completes = 0;
    Tweens::Move(t, {1, 0, 0}, 0.4f).SetEase(Ease::LINEAR).SetDelay(0.1f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    Steps(1);
    EXPECT_EQ(updates, 0) << "still in its delay";
    t.SetPosition({3, 0, 0});  // moved after the tween was made, before its delay ends
    // At 0.1 s the delay is just used up: the tween takes its first step with no time elapsed,
    // captures x = 3 and writes it back unchanged.
    Steps(1);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(Near(t.Position(), {3, 0, 0})) << "starts from where the delay left it";
    Steps(1);
    // One eighth of the way from 3 to 1 is 3 - 2 / 8 = 2.75.
    EXPECT_TRUE(Near(t.Position(), {2.75f, 0, 0}));
    Steps(6);
    EXPECT_EQ(completes, 0);
    Steps(1);
    EXPECT_EQ(completes, 1) << "0.1 s delay + 0.4 s ends on the 10th step";
    EXPECT_EQ(t.Position(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTiming, GameTimeStopsUnderTimeScaleZeroButRealTimeRunsOn) {
    Transform& game = Place("game");
    Transform& real = Place("real");
    Tweens::Move(game, {1, 0, 0}, 0.4f);
    Tween realtime = Tweens::Move(real, {1, 0, 0}, 0.4f).SetRealtime();
    // Set after both tweens were made, so the scale is read while stepping. The frames still last
    // 0.05 s in real time, and eight of them finish the 0.4 s of the real-time tween.
    scene->SetTimeScale(0.0f);
    Steps(8);
    EXPECT_EQ(game.Position(), glm::vec3(0.0f));
    EXPECT_EQ(real.Position(), glm::vec3(1, 0, 0));
    EXPECT_FALSE(realtime.IsActive());
}

class TweenLoops : public TweenTesting::TweenFixture {};

TEST_F(TweenLoops, EachLoopRestartsFromTheStartValuesCarryingTheOvershoot) {
    struct Case {
        LoopType type;
        float afterFirstWrap;  // 0.5 s into a 0.4 s loop: 0.1 s into the second
        float end;
    };
    // Both types agree during the first loop. At 0.5 s restart is a quarter of the way from 0 to
    // 4, at 1, while yoyo is a quarter of the way back from 4, at 3. After two loops yoyo
    // therefore ends at its start value, 0.
    for (const Case& c : {Case{LoopType::RESTART, 1.0f, 4.0f}, Case{LoopType::YOYO, 3.0f, 0.0f}}) {
        SCOPED_TRACE(c.type == LoopType::RESTART ? "restart" : "yoyo");
        Transform& t = Place("looper");
        int completes = 0;
        Tween tween =
            Tweens::Move(t, {4, 0, 0}, 0.4f).SetEase(Ease::LINEAR).SetLoops(2, c.type).OnComplete([&] { ++completes; });
        // Uneven steps of 0.3, 0.2 and 0.3 s make the wrap at 0.4 s fall inside a step; the sum of
        // 0.8 s is exactly two loops.
        StepFrames(1, 0.3f);
        EXPECT_TRUE(Near(t.Position(), {3, 0, 0}));
        StepFrames(1, 0.2f);
        EXPECT_TRUE(Near(t.Position(), {c.afterFirstWrap, 0, 0}));
        EXPECT_EQ(tween.CompletedLoops(), 1);
        EXPECT_EQ(completes, 0);
        StepFrames(1, 0.3f);
        EXPECT_EQ(t.Position(), glm::vec3(c.end, 0, 0));
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenLoops, LoopingForEverNeverCompletesAndSkipsWholeLoopsInALongStep) {
    Transform& t = Place("looper");
    int completes = 0;
    Tween tween = Tweens::Move(t, {4, 0, 0}, 0.4f).SetEase(Ease::LINEAR).SetLoops(-1).OnComplete([&] { ++completes; });
    Steps(100);  // 5 s: 12 loops and half of the 13th
    EXPECT_EQ(tween.CompletedLoops(), 12);
    // The tolerance is wider than the default because a hundred added steps gather rounding error.
    EXPECT_TRUE(Near(t.Position(), {2, 0, 0}, 1e-3f));
    StepFrames(1, 10.1f);  // 25 loops and a quarter more
    // 5 + 10.1 = 15.1 s, and 15.1 / 0.4 = 37.75: 37 loops are done and the move is at three
    // quarters, x = 3.
    EXPECT_EQ(tween.CompletedLoops(), 37);
    EXPECT_TRUE(Near(t.Position(), {3, 0, 0}, 1e-3f));
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(std::isinf(tween.Duration(true)));
}

class TweenKill : public TweenTesting::TweenFixture {};

TEST_F(TweenKill, KillingWithOrWithoutCompletingRunsTheRightCallbacks) {
    struct Case {
        const char* name;
        int stepsFirst;
        // Takes a const handle: ending a tween changes the tween that the handle refers to, not
        // the handle.
        std::function<void(const Tween&)> end;
        std::vector<std::string> log;
        glm::vec3 position;
    };
    // Four steps are 0.2 of 0.4 s, so a plain kill leaves the target at 2. Completing jumps to 4
    // and counts as one more update, even when no step has been taken yet. On-kill runs last in
    // each case that completes.
    const std::vector<Case> cases = {
        {"kill", 4, [](const Tween& tw) { tw.Kill(); }, {"kill"}, {2, 0, 0}},
        {"kill(true)", 4, [](const Tween& tw) { tw.Kill(true); }, {"update", "complete", "kill"}, {4, 0, 0}},
        {"complete", 4, [](const Tween& tw) { tw.Complete(); }, {"update", "complete", "kill"}, {4, 0, 0}},
        {"complete before the first step",
         0,
         [](const Tween& tw) { tw.Complete(); },
         {"update", "complete", "kill"},
         {4, 0, 0}},
        {"kill before the first step", 0, [](const Tween& tw) { tw.Kill(); }, {"kill"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Place(c.name);
        std::vector<std::string> log;
        Tween tween = Tweens::Move(t, {4, 0, 0}, 0.4f).SetEase(Ease::LINEAR);
        Steps(c.stepsFirst);
        // The callbacks are attached after the steps, so the log holds just what the ending itself
        // causes.
        tween.OnUpdate([&] { log.push_back("update"); }).OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
            log.push_back("kill");
        });
        c.end(tween);
        EXPECT_EQ(log, c.log);
        EXPECT_TRUE(Near(t.Position(), c.position));
        EXPECT_FALSE(tween.IsActive());
        Steps(2);
        EXPECT_EQ(log, c.log) << "nothing more once ended";
    }
}

TEST_F(TweenKill, ATweenCanKillItselfOrAnotherFromItsOwnCallbacks) {
    Transform& a = Place("a");
    Transform& b = Place("b");
    // Declared before it is assigned because its own callback captures it by reference; by the
    // time the callback runs, the handle is set.
    Tween self;
    Tween other = Tweens::Move(b, {1, 0, 0}, 1.0f);
    int updates = 0;
    int kills = 0;
    self = Tweens::Move(a, {1, 0, 0}, 1.0f)
               .OnUpdate([&] {
                   ++updates;
                   self.Kill();
                   other.Kill();
                   // The second kill hits a tween that has already ended, and on-kill must still
                   // count 1.
                   self.Kill();
               })
               .OnKill([&] { ++kills; });
    Steps(3);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

TEST_F(TweenKill, KillingATargetEndsItsFreeTweensAndReturnsHowMany) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "completing" : "not completing");
        Transform& a = Place("a");
        Transform& b = Place("b");
        float number = 0.0f;
        // Move, scale and number are the three free tweens bound to a, so they make up the
        // expected count. Number writes to a lambda, and a is merely its owner.
        Tween move = Tweens::Move(a, {4, 0, 0}, 0.4f);
        Tweens::Scale(a, 3.0f, 0.4f);
        Tweens::Number(a, 0.0f, 5.0f, 0.4f, [&](float v) { number = v; });
        Tween otherTarget = Tweens::Move(b, {4, 0, 0}, 0.4f);
        Tween inSequence = Tweens::Move(a, {0, 9, 0}, 0.4f);
        Sequence sequence = Tweens::NewSequence(*scene).Append(inSequence);
        Tween chained;
        // Aimed at the same transform, so a kill that gathered its tweens while running callbacks
        // would also catch this one.
        move.OnComplete([&] { chained = Tweens::Move(a, {0, 0, 0}, 0.4f); });
        Steps(1);

        EXPECT_EQ(Tweens::Kill(a, complete), 3);
        EXPECT_TRUE(otherTarget.IsActive());
        EXPECT_TRUE(sequence.IsActive() && inSequence.IsActive()) << "tweens in a sequence go with the sequence";
        if (complete) {
            EXPECT_TRUE(Near(a.LocalScale(), glm::vec3(3.0f)));
            EXPECT_EQ(number, 5.0f);
            EXPECT_TRUE(chained.IsActive()) << "a tween made by a completing callback is not among those killed";
        } else {
            // One step of eight has been taken, and a plain kill must not push the number on to
            // its end value.
            EXPECT_LT(number, 5.0f);
            EXPECT_FALSE(chained.IsActive());
        }
        EXPECT_EQ(Tweens::Kill(b), 1);
        // The tween counted in the line before has ended and is not counted twice.
        EXPECT_EQ(Tweens::Kill(b), 0);
        // The sequence, and in the completing pass the chained tween, are still alive here; both
        // passes share one scene, so they are cleared before the next.
        Manager().KillAll();
    }
}

class TweenLifetime : public TweenTesting::TweenFixture {};

TEST_F(TweenLifetime, ATweenWhoseTargetIsDestroyedEndsQuietly) {
    GameObject& mover = Create("mover");
    GameObject& painted = Create("painted");
    Tint& tint = painted.AddComponent<Tint>();
    GameObject& owner = Create("owner");
    struct Counts {
        int updates = 0, completes = 0, kills = 0;
    };
    Counts counts[3];
    auto watch = [&](Tween tween, Counts& c) {
        // Works on a copy of the handle but sets the callbacks on the tween itself, so the
        // caller's tween has them too.
        tween.OnUpdate([&c] { ++c.updates; }).OnComplete([&c] { ++c.completes; }).OnKill([&c] { ++c.kills; });
        return tween;
    };
    Tween move = watch(Tweens::Move(mover.GetTransform(), {1, 0, 0}, 0.4f), counts[0]);
    Tween color = watch(Tweens::Color(tint, {1, 0, 0, 1}, 0.4f), counts[1]);
    Tween number = watch(Tweens::Number(owner, 0.0f, 1.0f, 0.4f, [](float) {}), counts[2]);
    Steps(2);
    scene->Destroy(mover);
    // Removes just the component; its object lives on. That is enough to end a tween bound to the
    // component.
    scene->Destroy(tint);
    scene->Destroy(owner);
    Steps(1);  // destruction takes effect at the end of this frame; the tweens still run in it
    // Nine steps in all, one more than the 0.4 s need, so a tween that had survived would have
    // completed by now.
    Steps(6);
    for (const Counts& c : counts) {
        EXPECT_EQ(c.updates, 3);
        EXPECT_EQ(c.completes, 0);
        EXPECT_EQ(c.kills, 1);
    }
    EXPECT_FALSE(move.IsActive() || color.IsActive() || number.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 0u);
    // The object painted is still there, but its color tween ended with the component and is not
    // found any more.
    EXPECT_EQ(Tweens::Kill(painted, true), 0);
}

TEST_F(TweenLifetime, ASequenceBoundToAnOwnerEndsWithItAndCountsAsOneOfItsTweens) {
    GameObject& owner = Create("owner");
    Transform& moved = Place("moved");
    int calls = 0, kills = 0;
    // Puts one callback at time 0 and one at the end, so calls tells a sequence that has merely
    // started from one that has played through.
    auto build = [&](Sequence sequence) {
        return sequence.AppendCallback([&] { ++calls; })
            .Append(Tweens::Move(moved, {1, 0, 0}, 0.4f))
            .AppendCallback([&] { ++calls; })
            .OnKill([&] { ++kills; });
    };
    // Both sequences move the same transform, which outlives them; the owner is the one difference
    // between them.
    Sequence bound = build(Tweens::NewSequence(owner));
    build(Tweens::NewSequence(*scene));
    Steps(2);
    // Two sequences have each run their callback at time 0.
    ASSERT_EQ(calls, 2);
    scene->Destroy(owner);
    Steps(12);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(calls, 3) << "only the free sequence reaches its last callback";
    // The bound sequence is killed with its owner, while the free one ends by completing, which
    // runs on-kill as well.
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(Manager().ActiveCount(), 0u);

    Component& keeper = Create("keeper").AddComponent<Tint>();
    Sequence kept = Tweens::NewSequence(keeper).AppendInterval(1.0f);
    Tweens::NewSequence(*scene).AppendInterval(1.0f);
    EXPECT_EQ(Tweens::Kill(keeper), 1);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Manager().ActiveCount(), 1u) << "a free sequence is no one's";
}

TEST_F(TweenLifetime, AStaleHandleIsAHarmlessNoOp) {
    Transform& t = Place("mover");
    Tween old = Tweens::Move(t, {1, 0, 0}, 0.1f);
    Steps(2);
    ASSERT_FALSE(old.IsActive());

    // Reusing the slot is the point of the test: what is done through the old handle must not
    // reach the tween that now lives there.
    Tween fresh = Tweens::Move(t, {2, 0, 0}, 0.4f);  // takes the freed slot
    int oldCallbacks = 0;
    // Had any of these calls reached fresh, it would be paused, delayed past the eight steps
    // below, or looped.
    old.SetLoops(5).SetDelay(1.0f).OnComplete([&] { ++oldCallbacks; }).OnKill([&] { ++oldCallbacks; }).Pause();
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive() && fresh.IsPlaying());
    EXPECT_FALSE(old == fresh);
    EXPECT_EQ(old.Duration(), 0.0f);
    // Lets fresh complete, so callbacks wrongly attached to it through the old handle would be
    // counted.
    Steps(8);
    EXPECT_EQ(t.Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(oldCallbacks, 0);

    // Default-made handles refer to no tween at all and must accept the same calls.
    Tween none;
    Sequence noSequence;
    none.Kill(true);
    noSequence.Append(none).AppendCallback([&] { ++oldCallbacks; }).Complete();
    EXPECT_FALSE(none.IsActive() || noSequence.IsActive());
    EXPECT_EQ(oldCallbacks, 0);
}

TEST_F(TweenLifetime, HandlesOutliveTheirSceneAndTheSceneFreesTweensWithoutCallbacks) {
    Transform& t = Place("mover");
    int kills = 0;
    Tween tween = Tweens::Move(t, {1, 0, 0}, 1.0f).SetLoops(-1).OnKill([&] { ++kills; });
    Sequence sequence =
        Tweens::NewSequence(*scene).Append(Tweens::Scale(t, 2.0f, 1.0f).OnKill([&] { ++kills; })).OnKill([&] {
            ++kills;
        });
    Steps(2);
    // Destroys the scene while the free tween, the sequence and its child are all unfinished; none
    // of the three on-kill callbacks may run.
    scene.reset();
    EXPECT_EQ(kills, 0);
    scene = std::make_unique<Scene>(kSeed);  // may take over the old manager's place
    // Gives the old handles something to hit by mistake if they only remembered a place and not
    // which tween was in it.
    Tween unrelated = Tweens::Move(scene->CreateObject("other").GetTransform(), {1, 0, 0}, 1.0f);
    EXPECT_FALSE(tween.IsActive() || sequence.IsActive());
    // Kill(true) and Complete would finish a live tween, so unrelated staying active shows that
    // neither call got through.
    tween.SetLoops(2).Kill(true);
    sequence.AppendInterval(1.0f).Complete();
    EXPECT_TRUE(unrelated.IsActive());
    EXPECT_EQ(kills, 0);
}

}  // namespace
