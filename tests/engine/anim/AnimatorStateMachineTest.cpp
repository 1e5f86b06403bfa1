/*
 * Pins down how an Animator moves through the states of an AnimatorController: triggers, speed,
 * exit times, value conditions, behaviour hooks, and what disabling does to them. The tests that
 * play a graph build it on the fixture's controller, call Begin() and then drive the animator with
 * parameters, Play and StepFrames. They read the outcome from State(), Normalized() or a journal
 * that the hooks write. Expected results are tied to exact frame counts and step sizes, so
 * changing a clip length or a step changes the expectation too. The table tests install a new
 * controller for each row but keep the same animator and scene.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimatorFixture.h"

namespace AnimTest {
namespace {

using Engine::EnAnimatorUpdateMode;
using Engine::StringToHash;

using AnimatorTransitionTest = AnimatorFixture;
using AnimatorBehaviourTest = AnimatorFixture;
using AnimatorEnableTest = AnimatorFixture;

// ---- triggers ----

class AnimatorTriggerTest : public AnimatorFixture {
protected:
    // A -go-> B -go-> C: one trigger could carry the machine through both.
    void Chain() {
        // The parameter has to exist before the transitions that name it: AddTransition looks
        // conditions up at once and returns -1 for an unknown name, which would leave the chain
        // without its links.
        controller->AddTrigger("go");
        const int a = controller->AddState({.name = "A"});
        const int b = controller->AddState({.name = "B"});
        const int c = controller->AddState({.name = "C"});
        controller->AddTransition({.from = a, .to = b, .conditions = {AnimatorCondition::Trigger("go")}});
        controller->AddTransition({.from = b, .to = c, .conditions = {AnimatorCondition::Trigger("go")}});
        Begin();
    }
};

TEST_F(AnimatorTriggerTest, ATriggerTakesOneTransitionAndIsConsumed) {
    Chain();
    EXPECT_EQ(State(), "A") << "the first state added is the default";
    animator.SetTrigger("go");
    StepFrames(1);
    EXPECT_EQ(State(), "B");
    StepFrames(10);
    EXPECT_EQ(State(), "B") << "taking A->B consumed the trigger, so B->C must not fire";
    animator.SetTrigger(StringToHash("go"));
    StepFrames(1);
    EXPECT_EQ(State(), "C") << "the hashed id names the same trigger";
}

TEST_F(AnimatorTriggerTest, AResetTriggerTakesNoTransition) {
    Chain();
    animator.SetTrigger("go");
    // No frame runs between the two calls, so the trigger is withdrawn before a transition could
    // look at it.
    animator.ResetTrigger("go");
    StepFrames(10);
    EXPECT_EQ(State(), "A");
    animator.SetTrigger("go");
    StepFrames(1);
    EXPECT_EQ(State(), "B") << "a reset trigger can be set again";
}

// With a 0.5 s clip and steps of 0.125 s, the normalised time reads 0.25, 0.5, 0.75 and 1.0, so
// the fourth frame leaves Wait. The trigger set before the first frame is still there in the
// fifth, which takes Ready to Done. Were transitions chained within a frame, Ready would not show
// up in the list.
TEST_F(AnimatorTriggerTest, ATriggerNoTransitionWantsStaysSetUntilOneDoes) {
    controller->AddTrigger("go");
    const int wait = controller->AddState({.name = "Wait", .clip = Clip(0.5f)});
    const int ready = controller->AddState({.name = "Ready"});
    const int done = controller->AddState({.name = "Done"});
    controller->AddTransition({.from = wait, .to = ready, .exitTime = 1.0f});
    controller->AddTransition({.from = ready, .to = done, .conditions = {AnimatorCondition::Trigger("go")}});
    Begin();
    animator.SetTrigger("go");
    std::vector<std::string> states;
    for (int frame = 0; frame < 6; ++frame) {
        StepFrames(1, 0.125f);
        states.push_back(State());
    }
    EXPECT_EQ(states, (std::vector<std::string>{"Wait", "Wait", "Wait", "Ready", "Done", "Done"}))
        << "the trigger waits through Wait, and one frame takes one transition";
}

TEST_F(AnimatorTriggerTest, UnknownOrMistypedNamesLogAndChangeNothing) {
    Chain();
    // Opened after Chain(), so that only the calls below are counted.
    Engine::ScopedLogCapture log;
    animator.SetTrigger("goo");
    // The name exists but belongs to a trigger. Setting it must not arm the trigger, or the three
    // frames below would carry the machine away from A.
    animator.SetFloat("go", 1.0f);
    EXPECT_EQ(animator.GetFloat("missing"), 0.0f);
    animator.Play("Nowhere");
    StepFrames(3);
    EXPECT_EQ(State(), "A");
    // One line per bad call: the unknown trigger, the float written to a trigger, the unknown
    // float read, and the unknown state.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(log.Contains("'goo'"));
    EXPECT_TRUE(log.Contains("'Nowhere'"));
}

// ---- speed ----

class AnimatorSpeedTest : public AnimatorFixture {
protected:
    // One looping two-second state whose speed follows "speed".
    void Speedy(float stateSpeed) {
        // The default of 1 leaves the state at its own speed until a test sets the parameter.
        controller->AddFloat("speed", 1.0f);
        controller->AddState(
            {.name = "Spin", .clip = Clip(2.0f, true), .speed = stateSpeed, .speedParameter = "speed"});
        Begin();
    }
};

// Four steps of 0.125 s make 0.5 s. At state speed 0.5 and parameter 2 the product is 1, so the
// two-second clip gets to 0.5 / 2 = 0.25. A negative parameter counts as 0: the clip holds still
// and does not run backwards.
TEST_F(AnimatorSpeedTest, PlaybackSpeedIsStateSpeedTimesTheParameter) {
    struct Case {
        float stateSpeed, parameter, expected;  // normalised time after 0.5 s
    };
    for (const Case& row : {Case{1, 0, 0}, Case{1, 1, 0.25f}, Case{1, 2, 0.5f}, Case{0.5f, 2, 0.25f}, Case{1, -1, 0}}) {
        SCOPED_TRACE(testing::Message() << "state speed " << row.stateSpeed << ", parameter " << row.parameter);
        // Speedy() adds the same names for every row, and a controller accepts a state or
        // parameter name only once, so a reused controller would refuse them.
        controller = std::make_shared<AnimatorController>();
        Speedy(row.stateSpeed);
        animator.SetFloat("speed", row.parameter);
        StepFrames(4, 0.125f);
        EXPECT_FLOAT_EQ(Normalized(), row.expected);
        // The reported speed is the clamped product: a parameter of -1 gives 0 here, not -1.
        EXPECT_FLOAT_EQ(animator.GetCurrentStateInfo().speed, row.stateSpeed * std::max(row.parameter, 0.0f));
    }
}

// Two steps at speed 1 play 0.5 s of the two-second clip, which is 0.25. The 2 s at speed 0 add
// nothing, and the last 0.25 s at speed 2 adds 0.5 / 2 = 0.25 more. The new speed applies to time
// still to come and does not rescale what was already played.
TEST_F(AnimatorSpeedTest, AChangedParameterTakesEffectFromTheNextFrame) {
    Speedy(1.0f);
    StepFrames(2, 0.25f);
    animator.SetFloat("speed", 0.0f);
    StepFrames(8, 0.25f);
    EXPECT_FLOAT_EQ(Normalized(), 0.25f) << "0 holds";
    animator.SetFloat("speed", 2.0f);
    StepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(Normalized(), 0.5f) << "2 doubles";
}

// NORMAL multiplies by the scene's time scale and UNSCALED_TIME ignores it, while the animator's
// own speed applies on top. For example, NORMAL at time scale 0.5 plays 0.25 s of the two-second
// clip, which is 0.125; UNSCALED_TIME at animator speed 2 plays 1 s, which is 0.5, even with the
// scene paused.
TEST_F(AnimatorSpeedTest, UpdateModeAndAnimatorSpeedPickTheClock) {
    struct Case {
        EnAnimatorUpdateMode mode;
        float timeScale, animatorSpeed, expected;  // normalised time after 0.5 s of real time
    };
    for (const Case& row :
         {Case{EnAnimatorUpdateMode::NORMAL, 1, 1, 0.25f}, Case{EnAnimatorUpdateMode::NORMAL, 0, 1, 0},
          Case{EnAnimatorUpdateMode::NORMAL, 0.5f, 1, 0.125f}, Case{EnAnimatorUpdateMode::UNSCALED_TIME, 0, 1, 0.25f},
          Case{EnAnimatorUpdateMode::UNSCALED_TIME, 0, 2, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(row.mode) << ", time scale " << row.timeScale
                                        << ", animator speed " << row.animatorSpeed);
        controller = std::make_shared<AnimatorController>();
        Speedy(1.0f);
        // Mode, speed and time scale live on the animator and the scene, which outlast the row, so
        // each row has to assign all three or it would inherit the previous ones.
        animator.updateMode = row.mode;
        animator.speed = row.animatorSpeed;
        scene->SetTimeScale(row.timeScale);
        StepFrames(4, 0.125f);
        EXPECT_FLOAT_EQ(Normalized(), row.expected);
    }
}

// ---- exit time and value conditions ----

TEST_F(AnimatorTransitionTest, ExitTimeTransitionsHappenInTheFrameThatReachesIt) {
    // Exit times count passes of the clip, so 2.0 on a looping clip means the end of its second
    // pass, 8 frames of 0.25 s. The last two rows bracket the tolerance: ten steps of 0.7f must
    // count as 7 s although their sum falls slightly short, yet 3 x 0.3 = 0.9 must not count as 1,
    // which leaves the fourth frame.
    struct Case {
        const char* what;
        float length;
        bool loop;
        float exitTime, speed, dt;
        // Counted from 1: the frame after which To is the current state.
        int frame;
    };
    const Case cases[] = {
        {"end of a one-shot clip", 1.0f, false, 1.0f, 1.0f, 0.25f, 4},
        {"half way", 1.0f, false, 0.5f, 1.0f, 0.25f, 2},
        {"after two passes of a loop", 1.0f, true, 2.0f, 1.0f, 0.25f, 8},
        {"at double speed", 1.0f, false, 1.0f, 2.0f, 0.125f, 4},
        {"a state without a clip lasts one second", 0.0f, false, 0.5f, 1.0f, 0.125f, 4},
        {"float steps that fall a hair short (10 x 0.7f < 7)", 7.0f, false, 1.0f, 1.0f, 0.7f, 10},
        {"not in the frame before", 1.0f, false, 1.0f, 1.0f, 0.3f, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        controller = std::make_shared<AnimatorController>();
        // A length of 0 stands for a state with no clip at all, not for an empty clip.
        const int from = controller->AddState(
            {.name = "From", .clip = row.length > 0 ? Clip(row.length, row.loop) : nullptr, .speed = row.speed});
        const int to = controller->AddState({.name = "To"});
        controller->AddTransition({.from = from, .to = to, .exitTime = row.exitTime});
        Begin();
        EXPECT_EQ(FramesUntil("To", row.dt), row.frame);
    }
}

// An exit time is one more condition beside the listed ones, and the two may be met in either
// order. The first half sets the trigger early and waits for the time; the second lets the time
// pass and waits for the trigger.
TEST_F(AnimatorTransitionTest, ATransitionWaitsForAllItsConditions) {
    controller->AddTrigger("go");
    const int from = controller->AddState({.name = "From", .clip = Clip(1.0f)});
    const int to = controller->AddState({.name = "To"});
    controller->AddTransition(
        {.from = from, .to = to, .conditions = {AnimatorCondition::Trigger("go")}, .exitTime = 1.0f});
    Begin();
    animator.SetTrigger("go");
    EXPECT_EQ(FramesUntil("To", 0.25f), 4) << "a trigger set early waits for the exit time";

    // The trigger was used up by the transition just taken, so this second visit to From starts
    // without it. The 8 frames then run 2 s, twice the clip's length.
    animator.Play("From");
    StepFrames(8, 0.25f);
    EXPECT_EQ(State(), "From") << "past the exit time, still waiting for the trigger";
    animator.SetTrigger("go");
    EXPECT_EQ(FramesUntil("To", 0.25f), 1);
}

TEST_F(AnimatorTransitionTest, ValueConditionsCompareAgainstTheirThreshold) {
    struct Case {
        AnimatorCondition condition;
        float floatValue;
        int intValue;
        bool taken;
    };
    const Case cases[] = {
        {AnimatorCondition::Greater("f", 0.5f), 0.5f, 0, false}, {AnimatorCondition::Greater("f", 0.5f), 0.6f, 0, true},
        {AnimatorCondition::Less("f", 0.5f), 0.5f, 0, false},    {AnimatorCondition::Less("f", 0.5f), 0.4f, 0, true},
        {AnimatorCondition::Equals("i", 3), 0, 3, true},         {AnimatorCondition::Equals("i", 3), 0, 2, false},
        {AnimatorCondition::NotEqual("i", 3), 0, 3, false},      {AnimatorCondition::Greater("i", 2), 0, 3, true},
        {AnimatorCondition::IfNot("flag"), 0, 0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.condition.parameter << " mode " << static_cast<int>(row.condition.mode)
                                        << " threshold " << row.condition.threshold);
        controller = std::make_shared<AnimatorController>();
        controller->AddFloat("f");
        controller->AddInteger("i");
        controller->AddBool("flag");
        const int from = controller->AddState({.name = "From"});
        const int to = controller->AddState({.name = "To"});
        // Stops the test if the controller refuses the condition. Without this check the rows that
        // expect no transition would pass for the wrong reason, there being no transition to take.
        ASSERT_GE(controller->AddTransition({.from = from, .to = to, .conditions = {row.condition}}), 0);
        Begin();
        animator.SetFloat("f", row.floatValue);
        animator.SetInteger("i", row.intValue);
        StepFrames(1);
        EXPECT_EQ(State() == "To", row.taken);
    }
}

TEST_F(AnimatorTransitionTest, ControllerRefusesTransitionsItCannotResolve) {
    controller->AddTrigger("go");
    controller->AddFloat("f");
    const int a = controller->AddState({.name = "A"});
    Engine::ScopedLogCapture log;
    // State a is valid at both ends here, so only the unknown parameter can be the cause of the
    // refusal.
    EXPECT_EQ(controller->AddTransition({.from = a, .to = a, .conditions = {AnimatorCondition::Trigger("nope")}}), -1);
    EXPECT_EQ(controller->AddTransition({.from = a, .to = a, .conditions = {AnimatorCondition::If("f")}}), -1)
        << "IF on a float";
    // A is the only state so far, so index 7 points at nothing.
    EXPECT_EQ(controller->AddTransition({.from = a, .to = 7}), -1);
    EXPECT_EQ(controller->AddState({.name = "A"}), -1) << "a state name is taken once";
    EXPECT_EQ(controller->AddTrigger("f"), -1) << "so is a parameter name";
    // Unlike the calls above, this one still adds its state; only the link to the parameter is
    // dropped, leaving -1 in its place.
    controller->AddState({.name = "B", .speedParameter = "go"});
    EXPECT_EQ(controller->States().back().speedParameter, -1) << "a trigger cannot drive speed";
    // Five refusals and the dropped speed parameter log one line each.
    EXPECT_EQ(log.Lines().size(), 6u);
    EXPECT_TRUE(controller->Transitions().empty());
}

TEST_F(AnimatorTransitionTest, AnyStateTransitionsComeFirstAndRestartOnlyWhenAllowed) {
    controller->AddTrigger("reset");
    controller->AddTrigger("again");
    const int idle = controller->AddState({.name = "Idle", .clip = Clip(1.0f)});
    const int busy = controller->AddState({.name = "Busy", .clip = Clip(1.0f)});
    const int done = controller->AddState({.name = "Done"});
    // The transitions out of Idle and Busy are added before the any-state ones on purpose: when an
    // any-state transition wins further down, it cannot be because it was added first.
    controller->AddTransition({.from = idle, .to = busy, .conditions = {AnimatorCondition::Trigger("reset")}});
    controller->AddTransition({.from = busy, .to = done, .conditions = {AnimatorCondition::Trigger("reset")}});
    controller->AddTransition(
        {.from = AnimatorController::kAnyState, .to = idle, .conditions = {AnimatorCondition::Trigger("reset")}});
    controller->AddTransition({.from = AnimatorController::kAnyState,
                               .to = busy,
                               .conditions = {AnimatorCondition::Trigger("again")},
                               .canTransitionToSelf = true});
    Begin();

    StepFrames(2, 0.25f);
    // Two transitions want this trigger while Idle is current. The any-state one leads back to
    // Idle and may not, so it is passed over without consuming the trigger, and Idle's own
    // transition to Busy can still use it.
    animator.SetTrigger("reset");
    StepFrames(1, 0.25f);
    EXPECT_EQ(State(), "Busy") << "an any-state transition into the current state is skipped unless allowed";

    // Starting half way makes the restart visible: without it, the 0.25 s step on this one-second
    // clip would leave 0.75 instead of 0.
    animator.Play("Busy", 0.5f);
    animator.SetTrigger("again");
    StepFrames(1, 0.25f);
    EXPECT_EQ(State(), "Busy");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f) << "allowed: the state restarts";

    animator.SetTrigger("reset");
    StepFrames(1, 0.25f);
    EXPECT_EQ(State(), "Idle") << "the any-state transition wins over Busy's own";
}

// ---- behaviours ----

TEST_F(AnimatorBehaviourTest, ABehaviourHearsEachEntryAndExitOnce) {
    std::vector<std::string> journal;
    controller->AddTrigger("go");
    const int rest = controller->AddState({.name = "Rest"});
    const int swing = controller->AddState({.name = "Swing", .clip = Clip(0.25f)});
    controller->AddTransition({.from = rest, .to = swing, .conditions = {AnimatorCondition::Trigger("go")}});
    controller->AddTransition({.from = swing, .to = rest, .exitTime = 1.0f});
    controller->AddBehaviour<Recorder>(swing, &journal, true);
    Begin();

    for (int round = 0; round < 3; ++round) {
        animator.SetTrigger("go");
        StepFrames(5, 0.125f);
    }
    const std::vector<std::string> once = {"enter Swing", "update Swing", "update Swing", "exit Swing"};
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(journal, expected) << "no update in the frame of entry; the exit in the frame the clip ends";
}

// Hiding the object from inside an exit hook interrupts a transition half done: Stir has been left
// and Done not yet entered. The first frame goes from Idle to Stir, the next four play the 0.5 s
// clip, and the handler runs in the fifth. The other five frames must then do nothing.
TEST_F(AnimatorBehaviourTest, AnExitHandlerThatHidesTheObjectEndsThePlayThere) {
    std::vector<std::string> journal;
    controller->AddTrigger("lower");
    const int idle = controller->AddState({.name = "Idle"});
    const int stir = controller->AddState({.name = "Stir", .clip = Clip(0.5f)});
    const int done = controller->AddState({.name = "Done", .clip = Clip(1.0f)});
    controller->AddTransition({.from = idle, .to = stir, .conditions = {AnimatorCondition::Trigger("lower")}});
    controller->AddTransition({.from = stir, .to = done, .exitTime = 1.0f});
    controller->AddBehaviour<FinishNotifier>(stir);
    controller->AddBehaviour<Recorder>(done, &journal);
    controller->AddBehaviour<Recorder>(idle, &journal);
    Begin();
    // Begin() enters the default state, which the recorder on Idle has already written down.
    journal.clear();

    int finished = 0;
    // Fetched after Begin() and from the animator, not from the controller: each animator has its
    // own instance, and a listener has to be added to the one that will run.
    auto* notifier = animator.GetBehaviour<FinishNotifier>();
    ASSERT_NE(notifier, nullptr);
    notifier->onFinish.Add([&] {
        ++finished;
        object.SetActive(false);
    });
    animator.SetTrigger("lower");
    StepFrames(10, 0.125f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Idle"})) << "Done is never entered once the object is hidden";

    // Set before the object wakes, so the order of these two lines matters. If the trigger
    // survived, the ten frames below would play Stir again and bring finished to 2.
    animator.SetTrigger("lower");
    object.SetActive(true);
    EXPECT_EQ(State(), "Idle") << "enabling restarts from the default state";
    StepFrames(10, 0.125f);
    EXPECT_EQ(State(), "Idle") << "a trigger set while asleep is dropped on waking";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Idle", "enter Idle"}));
}

// Two animators share one controller, yet behaviours, parameters and the current state belong to
// each of them. The trigger is set on one and the listener sits on the other, so shared instances
// would raise the count and a shared parameter would move both to B.
TEST_F(AnimatorBehaviourTest, EveryAnimatorOwnsItsBehaviours) {
    controller->AddTrigger("go");
    const int a = controller->AddState({.name = "A"});
    const int b = controller->AddState({.name = "B"});
    controller->AddTransition({.from = a, .to = b, .conditions = {AnimatorCondition::Trigger("go")}});
    controller->AddBehaviour<FinishNotifier>(a);
    Begin();
    Animator& other = Create("other").AddComponent<Animator>();
    other.SetController(controller);

    auto* mine = animator.GetBehaviour<FinishNotifier>();
    auto* theirs = other.GetBehaviour<FinishNotifier>();
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    int heard = 0;
    mine->onFinish.Add([&] { ++heard; });
    other.SetTrigger("go");
    StepFrames(2);
    EXPECT_EQ(heard, 0) << "the other animator's exit is not ours";
    EXPECT_EQ(other.GetCurrentStateInfo().name, "B");
    EXPECT_EQ(State(), "A") << "parameters are per animator too";
}

// The clip ends in the second 0.125 s frame, and the exit hook then swaps the controller in the
// middle of the transition to B. Hooks still owed for that exit are delivered, the entry into B is
// dropped, and the new controller's default state is current.
TEST_F(AnimatorBehaviourTest, HooksMayReplaceTheControllerTheyBelongTo) {
    auto replacement = std::make_shared<AnimatorController>();
    replacement->AddState({.name = "Elsewhere"});

    class Swapper : public Engine::StateMachineBehaviour {
    public:
        explicit Swapper(std::shared_ptr<const AnimatorController> to) : target(std::move(to)) {}
        void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { animator.SetController(target); }

    private:
        std::shared_ptr<const AnimatorController> target;
    };
    std::vector<std::string> journal;
    const int a = controller->AddState({.name = "A", .clip = Clip(0.25f)});
    const int b = controller->AddState({.name = "B"});
    controller->AddTransition({.from = a, .to = b, .exitTime = 1.0f});
    // Added ahead of the recorder on the same state, so that the recorder's turn comes after the
    // swap has happened.
    controller->AddBehaviour<Swapper>(a, replacement);
    controller->AddBehaviour<Recorder>(a, &journal);
    controller->AddBehaviour<Recorder>(b, &journal);
    Begin();
    // With the fixture's reference gone, a swap that let go of the old controller too early would
    // pull the graph from under the exit still being delivered.
    controller.reset();  // the animator holds the only reference now

    StepFrames(3, 0.125f);
    EXPECT_EQ(State(), "Elsewhere");
    EXPECT_EQ(journal, (std::vector<std::string>{"enter A", "exit A"}))
        << "the second behaviour still hears the exit; B is never entered";
}

// ---- enabling and disabling ----

TEST_F(AnimatorEnableTest, AnInactiveAnimatorPlaysNothing) {
    controller->AddFloat("speed", 1.0f);
    // Added first and so the default state, which lets the test tell a restart, which lands here,
    // from playback that simply went on in Loop.
    controller->AddState({.name = "Idle"});
    auto loop = Clip(0.5f, true);
    loop->AddEvent(0.25f, "tick");
    controller->AddState({.name = "Loop", .clip = loop, .speedParameter = "speed"});
    Begin();
    int ticks = 0;
    animator.BindEvent("tick", [&] { ++ticks; });
    animator.Play("Loop");
    StepFrames(2, 0.25f);
    EXPECT_EQ(ticks, 1);

    animator.SetFloat("speed", 2.0f);
    object.SetActive(false);
    StepFrames(8, 0.25f);
    animator.Play("Loop");
    EXPECT_EQ(ticks, 1) << "no time passes and no events fire while inactive";
    // Two steps of 0.25 s made one full pass before the object was hidden, and the count of passes
    // is not wrapped back to 0. It also shows that the ignored Play did not rewind the state.
    EXPECT_FLOAT_EQ(Normalized(), 1.0f);

    object.SetActive(true);
    EXPECT_EQ(State(), "Idle") << "Play on the inactive animator was ignored; enabling restarts";
    EXPECT_FLOAT_EQ(animator.GetFloat("speed"), 2.0f) << "floats survive the restart";

    animator.Play("Loop");
    animator.SetEnabled(false);
    // At the surviving speed of 2 these two frames would play 1 s, two passes of the loop, so the
    // tick count would rise if the disabled animator still ran.
    StepFrames(2, 0.25f);
    EXPECT_EQ(ticks, 1) << "a disabled component on an active object is just as quiet";
}

}  // namespace
}  // namespace AnimTest
