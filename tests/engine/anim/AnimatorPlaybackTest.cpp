/*
 * Drives an animator frame by frame with fixed time steps and checks the poses it writes, the clip
 * events it fires and the states it passes through. Apart from the plain curve test, a test fills
 * the fixture's controller with clips, states and transitions, hands it over with Begin(), and
 * only then binds callbacks, sets triggers and steps the scene. Expected values are worked out
 * from step size times frame count, so changing a step means reworking the numbers beside it. The
 * last test joins these parts into a view that shows and hides itself while game time stands
 * still.
 */
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimatorFixture.h"

namespace AnimTest {
namespace {

using Engine::AnimationCurve;
using Engine::EnAnimatorUpdateMode;
using Engine::Transform;
using glm::vec3;

using AnimatorEventTest = AnimatorFixture;
using AnimatorUiViewTest = AnimatorFixture;

::testing::AssertionResult Near(const vec3& actual, const vec3& expected) {
    // A NaN in either vector makes this comparison false, so it is reported as a failure and not
    // passed over.
    if (glm::length(actual - expected) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// ---- curves ----

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    // Keys added out of order, one of them twice: the curve sorts and replaces.
    AnimationCurve<float> curve{{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 99.0f}};
    // Takes the place of the 99 already at 2.0 and adds no fourth key, which the count of 3 below
    // confirms.
    curve.AddKey(2.0f, 30.0f);
    struct Case {
        float time, value;
    };
    // Between keys the value is linear: 0.25 gives 2.5, and 1.5 lies halfway from 10 to 30. Times
    // before the first key or after the last one take that key's value.
    for (const Case& row :
         {Case{-1, 0}, Case{0, 0}, Case{0.25f, 2.5f}, Case{1, 10}, Case{1.5f, 20}, Case{2, 30}, Case{5, 30}}) {
        EXPECT_FLOAT_EQ(curve.Evaluate(row.time), row.value) << "at " << row.time;
    }
    EXPECT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(AnimationCurve<float>{}.Evaluate(1.0f), 0.0f);
}

class AnimatorCurveTest : public AnimatorFixture {
protected:
    // Clip paths are names from the animated object downwards: an empty path is the object itself,
    // and the tip is "Spoon/Tip". The spoon has to be declared before the tip, whose initialiser
    // uses it as parent.
    Transform& spoon = Create("Spoon", &object.GetTransform()).GetTransform();
    Transform& tip = Create("Tip", &spoon).GetTransform();
};

TEST_F(AnimatorCurveTest, CurvesLandOnTheirKeys) {
    auto clip = Clip(1.0f);
    clip->AddCurve("", EnTransformProperty::POSITION, {{0.0f, vec3(0)}, {0.5f, vec3(1, 2, 3)}, {1.0f, vec3(4, 0, 0)}});
    clip->AddCurve("Spoon", EnTransformProperty::SCALE, {{0.0f, vec3(1)}, {1.0f, vec3(3)}});
    clip->AddCurve("Spoon/Tip", EnTransformProperty::EULER_ROTATION, {{0.0f, vec3(0)}, {1.0f, vec3(0, 90, -30)}});
    // Starts at a value the curve cannot produce, so a setter that was not called cannot pass for
    // one that was.
    float alpha = -1.0f;
    clip->AddPropertyCurve("Spoon", "alpha", {{0.0f, 1.0f}, {1.0f, 0.0f}},
                           [&](Engine::GameObject& target, float value) {
                               EXPECT_EQ(&target, &spoon.GetGameObject());
                               alpha = value;
                           });
    controller->AddState({.name = "Stir", .clip = clip});
    Begin();

    struct Case {
        int frame;  // of 0.25 s
        vec3 position, scale, euler;
        float alpha;
    };
    // Frame 1 is at 0.25 s: halfway to the position key at 0.5 s, a quarter of the way from scale
    // 1 to 3, a quarter of 90 and -30 degrees, and alpha down to 0.75.
    const Case cases[] = {
        {1, vec3(0.5f, 1, 1.5f), vec3(1.5f), vec3(0, 22.5f, -7.5f), 0.75f},
        {2, vec3(1, 2, 3), vec3(2), vec3(0, 45, -15), 0.5f},
        {4, vec3(4, 0, 0), vec3(3), vec3(0, 90, -30), 0.0f},
        {8, vec3(4, 0, 0), vec3(3), vec3(0, 90, -30), 0.0f},  // a one-shot clip holds its last key
    };
    int frame = 0;
    for (const Case& row : cases) {
        // Steps only the frames between two rows, 1, 1, 2 and 4 of them, since the animation runs
        // on through the table.
        StepFrames(row.frame - frame, 0.25f);
        frame = row.frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_TRUE(Near(object.GetTransform().LocalPosition(), row.position));
        EXPECT_TRUE(Near(spoon.LocalScale(), row.scale));
        const glm::quat expected = Transform::FromEuler(row.euler);
        // A quaternion and its negative are the same rotation, so the dot product may come out as
        // 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(tip.LocalRotation(), expected)), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(alpha, row.alpha);
    }
}

TEST_F(AnimatorCurveTest, ALoopingClipWrapsItsPose) {
    auto clip = Clip(1.0f, true);
    clip->AddCurve("", EnTransformProperty::POSITION, {{0.0f, vec3(0)}, {1.0f, vec3(8, 0, 0)}});
    controller->AddState({.name = "Loop", .clip = clip});
    Begin();
    StepFrames(5, 0.25f);
    EXPECT_TRUE(Near(object.GetTransform().LocalPosition(), vec3(2, 0, 0))) << "1.25 s is 0.25 into the second pass";
}

TEST_F(AnimatorCurveTest, AMissingPathIsLoggedAndSkippedUntilRebind) {
    auto clip = Clip(1.0f);
    // No object called Handle exists yet, so this curve has nothing to drive at first.
    clip->AddCurve("Spoon/Handle", EnTransformProperty::POSITION, {{0.0f, vec3(5)}});
    clip->AddCurve("Spoon", EnTransformProperty::POSITION, {{0.0f, vec3(7)}});
    controller->AddState({.name = "Pose", .clip = clip});
    Begin();
    // Capturing starts after Begin() and the line is still caught, so the paths are looked up
    // during the first frame. The two frames after it must add no further line.
    Engine::ScopedLogCapture log;
    StepFrames(3);
    EXPECT_TRUE(Near(spoon.LocalPosition(), vec3(7))) << "the other curves still play";
    ASSERT_EQ(log.Lines().size(), 1u) << "logged once, when binding";
    EXPECT_TRUE(log.Contains("Spoon/Handle"));

    // The object now exists under the right name, but the earlier lookup is kept: the curve leaves
    // it at 0 until Rebind() resolves the paths again.
    Transform& handle = Create("Handle", &spoon).GetTransform();
    StepFrames(1);
    EXPECT_TRUE(Near(handle.LocalPosition(), vec3(0)));
    animator.Rebind();
    StepFrames(1);
    EXPECT_TRUE(Near(handle.LocalPosition(), vec3(5)));
}

// ---- events ----

TEST_F(AnimatorEventTest, EventsFireOncePerPassOfTheirClip) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        float eventTime, dt;
        int frames, expected;
    };
    // The counts follow from the time covered. 24 steps of 0.125 s are 3 s and cross 0.5, 1.5 and
    // 2.5; a single step of 2.6 s crosses the same three. An event at 0 fires at entry and at 1, 2
    // and 3 s, which makes 4.
    const Case cases[] = {
        {"small steps over three loops", 1.0f, true, 0.5f, 0.125f, 24, 3},
        {"steps landing exactly on the event", 1.0f, true, 0.5f, 0.5f, 6, 3},
        {"one big step across three passes", 1.0f, true, 0.5f, 2.6f, 1, 3},
        {"at time 0: at entry and on every wrap", 1.0f, true, 0.0f, 0.25f, 12, 4},
        {"at the end of a looping clip", 1.0f, true, 1.0f, 0.25f, 12, 3},
        {"a one-shot clip, small steps", 1.0f, false, 0.5f, 0.125f, 24, 1},
        {"a one-shot clip, one big step", 1.0f, false, 0.5f, 5.0f, 1, 1},
        {"at the end of a one-shot clip", 1.0f, false, 1.0f, 0.25f, 12, 1},
        {"float steps that fall a hair short (10 x 0.7f < 7)", 7.0f, false, 7.0f, 0.7f, 10, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // A new controller for each row, so that handing it over starts playback afresh with just
        // one state and one event.
        controller = std::make_shared<AnimatorController>();
        auto clip = Clip(row.length, row.loop);
        clip->AddEvent(row.eventTime, "hit");
        controller->AddState({.name = "Play", .clip = clip});
        Begin();
        int hits = 0;
        // Bound only after Begin(), yet the event at time 0 is still heard at entry, because it
        // fires in the first frame and not when the controller is set.
        const Engine::EventToken token = animator.BindEvent("hit", [&] { ++hits; });
        StepFrames(row.frames, row.dt);
        EXPECT_EQ(hits, row.expected);
        // The callback refers to this row's counter, which is gone once the row ends, so it must
        // not stay bound for the next one.
        animator.UnbindEvent(token);
    }
}

TEST_F(AnimatorEventTest, EventsFireInTimeOrderInTheFrameThatCrossesThem) {
    auto clip = Clip(1.0f, true);
    // Added later time first, so firing in the order of adding would be noticed.
    clip->AddEvent(0.75f, "b");
    clip->AddEvent(0.3f, "a");
    controller->AddState({.name = "Loop", .clip = clip});
    Begin();
    std::vector<std::string> heard;
    // Notes the frame number along with the name, which shows in which frame an event was
    // delivered as well as in what order.
    animator.onAnimationEvent.Add([&](const Engine::AnimationEvent& event) {
        heard.push_back(event.name + "@" + std::to_string(scene->GetTime().frameCount));
    });
    StepFrames(3, 0.125f);
    EXPECT_EQ(heard, (std::vector<std::string>{"a@3"})) << "0.375 is the first frame past 0.3";
    heard.clear();
    // The clip time runs from 0.375 to 2.375 in one step and meets 0.75, 1.3, 1.75 and 2.3 on the
    // way, hence b, a, b, a.
    StepFrames(1, 2.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"b@4", "a@4", "b@4", "a@4"})) << "0.375 -> 2.375 crosses both twice";
}

TEST_F(AnimatorEventTest, BoundCallbacksRunInOrderAndCanBeUnbound) {
    auto clip = Clip(0.5f, true);
    clip->AddEvent(0.25f, "hit");
    clip->AddEvent(0.25f, "other");
    controller->AddState({.name = "Loop", .clip = clip});
    Begin();
    std::vector<std::string> heard;
    // Declared ahead of the first callback, which captures it by reference and reads it only when
    // the event fires, after the real token has been stored.
    Engine::EventToken second = 0;
    animator.BindEvent("hit", [&] {
        heard.push_back("first");
        animator.UnbindEvent(second);
        animator.BindEvent("hit", [&] { heard.push_back("late"); });
    });
    second = animator.BindEvent("hit", [&] { heard.push_back("second"); });
    animator.BindEvent("other", [&] { heard.push_back("other"); });
    animator.onAnimationEvent.Add([&](const Engine::AnimationEvent& event) { heard.push_back("any " + event.name); });
    // An empty callback is turned down with token 0 and adds nothing to the lists below.
    EXPECT_EQ(animator.BindEvent("hit", nullptr), 0u);

    StepFrames(1, 0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "any hit", "other", "any other"}))
        << "removed during the call: still called; added during it: not yet";
    heard.clear();
    // From 0.25 s two steps pass the wrap at 0.5 s and reach the event again once. The first
    // callback binds yet another "late" here, which has to wait in turn, so the name appears once.
    StepFrames(2, 0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late", "any hit", "other", "any other"}));
}

TEST_F(AnimatorEventTest, AnEventCanSetTheTriggerThatEndsItsState) {
    controller->AddTrigger("next");
    auto clip = Clip(1.0f);
    clip->AddEvent(0.5f, "done");
    clip->AddEvent(0.5f, "after");
    const int play = controller->AddState({.name = "Play", .clip = clip});
    const int rest = controller->AddState({.name = "Rest"});
    controller->AddTransition({.from = play, .to = rest, .conditions = {AnimatorCondition::Trigger("next")}});
    Begin();
    int after = 0;
    // Only sets the trigger. The state is left after the events of this step are done, so "after",
    // at the same time in the clip, is still heard.
    animator.BindEvent("done", [&] { animator.SetTrigger("next"); });
    animator.BindEvent("after", [&] { ++after; });
    EXPECT_EQ(FramesUntil("Rest", 0.25f), 2) << "events fire before transitions are tested, in the same frame";
    EXPECT_EQ(after, 1);

    // Jumping elsewhere from inside an event drops the rest of that step.
    animator.Play("Play");
    // Joins the earlier binding and does not replace it: "done" now sets the trigger and then
    // jumps, which leaves Play before "after" is reached.
    animator.BindEvent("done", [&] { animator.Play("Rest"); });
    StepFrames(2, 0.25f);
    EXPECT_EQ(State(), "Rest");
    EXPECT_EQ(after, 1) << "the event after the jump belongs to a state already left";
}

// ---- Play and cross-fades ----

class AnimatorBlendTest : public AnimatorFixture {
protected:
    std::vector<std::string> journal;
    // Left holds x at 0 and has no scale curve, while Right moves x from 10 to 20 and holds scale
    // 2. Both the pose and the unkeyed scale then show how far a fade has come.
    void TwoPoses(float duration) {
        auto left = Clip(1.0f, true);
        left->AddCurve("", EnTransformProperty::POSITION, {{0.0f, vec3(0)}});
        auto right = Clip(1.0f, true);
        right->AddCurve("", EnTransformProperty::POSITION, {{0.0f, vec3(10, 0, 0)}, {1.0f, vec3(20, 0, 0)}});
        right->AddCurve("", EnTransformProperty::SCALE, {{0.0f, vec3(2)}});
        controller->AddTrigger("go");
        const int a = controller->AddState({.name = "Left", .clip = left});
        const int b = controller->AddState({.name = "Right", .clip = right});
        controller->AddTransition(
            {.from = a, .to = b, .conditions = {AnimatorCondition::Trigger("go")}, .duration = duration});
        controller->AddBehaviour<Recorder>(a, &journal);
        controller->AddBehaviour<Recorder>(b, &journal);
        Begin();
        // Drops the entry into Left made at the start, so a test sees only what it causes itself.
        journal.clear();
    }
    float X() const { return object.GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorBlendTest, PlayJumpsAtOnceAndWritesThePose) {
    TwoPoses(0.0f);
    // Half of Right's clip puts x at 10 + 0.5 * 10 = 15. The jump needs no trigger and ignores the
    // transition's duration.
    animator.Play("Right", 0.5f);
    EXPECT_EQ(State(), "Right");
    EXPECT_FLOAT_EQ(Normalized(), 0.5f);
    EXPECT_FLOAT_EQ(X(), 15.0f) << "before any frame";
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Left", "enter Right"}));
}

TEST_F(AnimatorBlendTest, ACrossFadeBlendsAndLeavesTheOldStateAtItsEnd) {
    TwoPoses(0.5f);
    // Left does not key the scale, so this value is what the fade starts from: a quarter of the
    // way to 2 is 1.25.
    object.GetTransform().SetLocalScale(vec3(1));
    animator.SetTrigger("go");
    struct Frame {
        float x, scale;
        bool inTransition;
        const char* current;
    };
    // Right runs from 0 during the fade: at weight w its x is 10 + 10 t.
    const Frame frames[] = {
        {0.0f, 1.0f, true, "Left"},         {0.25f * 11.25f, 1.25f, true, "Left"},
        {0.5f * 12.5f, 1.5f, true, "Left"}, {0.75f * 13.75f, 1.75f, true, "Left"},
        {15.0f, 2.0f, false, "Right"},
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        StepFrames(1, 0.125f);
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        EXPECT_NEAR(X(), frames[i].x, 1e-4f);
        EXPECT_NEAR(object.GetTransform().LocalScale().x, frames[i].scale, 1e-4f)
            << "unkeyed by Left: fades from where it stood";
        EXPECT_EQ(animator.IsInTransition(), frames[i].inTransition);
        EXPECT_EQ(State(), frames[i].current);
        // Outside a transition there is no next state, and its name reads as empty.
        EXPECT_EQ(animator.GetNextStateInfo().name, frames[i].inTransition ? "Right" : "");
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Right", "exit Left"}))
        << "the new state is entered as the fade starts, the old one left as it ends";
}

TEST_F(AnimatorBlendTest, PlayDuringACrossFadeLeavesBothStates) {
    TwoPoses(1.0f);
    animator.SetTrigger("go");
    // Two frames into a fade of 1 s, so both states are active when Play() arrives.
    StepFrames(2, 0.125f);
    ASSERT_TRUE(animator.IsInTransition());
    animator.Play("Left");
    EXPECT_FALSE(animator.IsInTransition());
    // Left is the state being faded out and also the target, so it is exited and entered again.
    // Both exits come before the new entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Right", "exit Left", "exit Right", "enter Left"}));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// ---- the game's own uses ----

// A view animated by its own controller, as the UI manager drives it: "show"
// and "hide" triggers, a "speed" of 1 / transition time, real time, and a clip
// event at each clip's end that reports completion.
TEST_F(AnimatorUiViewTest, AViewShowsAndHidesInRealTimeAndReportsEachEnd) {
    auto show = Clip(1.0f);
    show->AddCurve("", EnTransformProperty::SCALE, {{0.0f, vec3(0)}, {1.0f, vec3(1)}});
    show->AddEvent(1.0f, "AnimationComplete");
    auto hide = Clip(1.0f);
    hide->AddCurve("", EnTransformProperty::SCALE, {{0.0f, vec3(1)}, {1.0f, vec3(0)}});
    hide->AddEvent(1.0f, "AnimationComplete");
    controller->AddFloat("speed", 1.0f);
    controller->AddTrigger("show");
    controller->AddTrigger("hide");
    const int hidden = controller->AddState({.name = "Hidden"});
    const int showing = controller->AddState({.name = "Show", .clip = show, .speedParameter = "speed"});
    const int shown = controller->AddState({.name = "Shown"});
    const int hiding = controller->AddState({.name = "Hide", .clip = hide, .speedParameter = "speed"});
    controller->AddTransition({.from = hidden, .to = showing, .conditions = {AnimatorCondition::Trigger("show")}});
    // Has no condition, only an exit time: the state moves on by itself once its clip has played
    // through.
    controller->AddTransition({.from = showing, .to = shown, .exitTime = 1.0f});
    controller->AddTransition({.from = shown, .to = hiding, .conditions = {AnimatorCondition::Trigger("hide")}});
    controller->AddTransition({.from = hiding, .to = hidden, .exitTime = 1.0f});
    // The controller is handed over while the object is inactive, as for a view that has not been
    // shown yet.
    object.SetActive(false);
    animator.updateMode = EnAnimatorUpdateMode::UNSCALED_TIME;
    Begin();
    bool isShow = true;
    std::vector<long long> completions;
    animator.BindEvent("AnimationComplete", [&] {
        completions.push_back(scene->GetTime().frameCount);
        // On hiding, the callback switches off the very object whose animator is calling it, so
        // the animator has to cope with being deactivated in the middle of its own event.
        if (!isShow) object.SetActive(false);
    });
    // Stops game time. The animator only moves because it was set to unscaled time above.
    scene->SetTimeScale(0.0f);

    object.SetActive(true);
    // A speed of 5 plays the 1 s clip in 0.2 s, which is four frames of 0.05 s. With the frame
    // that leaves Hidden, the end falls on frame 5.
    animator.SetFloat("speed", 1.0f / 0.2f);
    animator.SetTrigger("show");
    StepFrames(5, 0.05f);
    EXPECT_EQ(completions, (std::vector<long long>{5})) << "one frame to leave Hidden, then 0.2 s of showing";
    EXPECT_TRUE(Near(object.GetTransform().LocalScale(), vec3(1)));
    StepFrames(3, 0.05f);
    EXPECT_EQ(State(), "Shown");

    isShow = false;
    animator.SetTrigger("hide");
    // The trigger is set after frame 8: frame 9 leaves Shown and frames 10 to 13 play the clip,
    // hence 13. The remaining frames find the object inactive and must bring no further
    // completion.
    StepFrames(10, 0.05f);
    EXPECT_EQ(completions, (std::vector<long long>{5, 13}));
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(Near(object.GetTransform().LocalScale(), vec3(0)));
}

}  // namespace
}  // namespace AnimTest
