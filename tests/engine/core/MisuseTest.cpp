// Calls a caller can get wrong are refused with one error line that names the
// mistake, and leave both scenes whole; where there is no safe value to give
// back, the program aborts after saying why.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Ref;
using Engine::ScopedLogCapture;

class Misuse : public TestSupport::SceneFixture {
protected:
    // Lives beside the fixture's `scene` so that objects of two scenes can be mixed up. A test
    // that wants its frames to pass ticks it by hand.
    Engine::Scene other{7};
};

TEST_F(Misuse, DestroyingThroughAnotherSceneIsRefusedAndBothScenesStayWhole) {
    GameObject& foreign = other.CreateObject("Foreign");
    struct Marker : Component {};
    auto& component = foreign.AddComponent<Marker>();
    ScopedLogCapture log;

    scene->Destroy(foreign);
    scene->Destroy(component);
    // This one is of the right scene and is refused for another reason: a Transform can't be taken
    // from an object that stays.
    scene->Destroy(Create("Own").GetTransform());
    // Destruction waits for the end of a frame, so both scenes run one. Without it, a wrongly
    // accepted Destroy would not have taken effect yet and the lookups below would still pass.
    StepFrames(1);
    other.Tick(1.0f / 60.0f);

    EXPECT_EQ(log.Count("error: Destroy refused"), 3u);
    EXPECT_TRUE(log.Contains("\"Foreign\" belongs to another scene; destroy it through object.GetScene()"));
    EXPECT_TRUE(log.Contains("a component of \"Foreign\" belongs to another scene"));
    EXPECT_TRUE(log.Contains("the Transform of \"Own\" goes with its object"));
    EXPECT_EQ(other.Find("Foreign"), &foreign);
    EXPECT_EQ(foreign.GetComponent<Marker>(), &component);
    EXPECT_NE(scene->Find("Own"), nullptr);
}

TEST_F(Misuse, SetParentRefusesAnotherScenesParentAndCyclesLeavingTheParentAsItWas) {
    GameObject& root = Create("Root");
    GameObject& child = Create("Child", &root.GetTransform());
    GameObject& grandchild = Create("Grandchild", &child.GetTransform());
    GameObject& foreign = other.CreateObject("Foreign");
    ScopedLogCapture log;

    child.GetTransform().SetParent(&foreign.GetTransform());
    root.GetTransform().SetParent(&grandchild.GetTransform());
    root.GetTransform().SetParent(&root.GetTransform());

    EXPECT_EQ(log.Count("error: SetParent refused"), 3u);
    EXPECT_TRUE(log.Contains("\"Foreign\" is of another scene than \"Child\""));
    EXPECT_TRUE(log.Contains("\"Grandchild\" is \"Root\" or under it, which would make a cycle"));
    EXPECT_TRUE(log.Contains("\"Root\" is \"Root\" or under it"));
    EXPECT_EQ(child.GetTransform().Parent(), &root.GetTransform());
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
    EXPECT_EQ(foreign.GetTransform().ChildCount(), 0u);
}

TEST_F(Misuse, AnObjectMadeUnderAnotherScenesParentIsMadeAtTheRoot) {
    GameObject& foreign = other.CreateObject("Foreign");
    ScopedLogCapture log;

    // The call returns a reference, so it can't answer a bad parent with null: it logs the error
    // and still makes the object, in its own scene and without a parent.
    GameObject& made = scene->CreateObject("Made", &foreign.GetTransform());

    EXPECT_TRUE(log.Contains("error: CreateObject: the parent \"Foreign\" of \"Made\" is of another scene"));
    EXPECT_EQ(made.GetTransform().Parent(), nullptr);
    EXPECT_EQ(foreign.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(scene->Find("Made"), &made);
}

TEST_F(Misuse, TickFromInsideAFrameIsRefusedAndTheOuterFrameGoesOn) {
    struct Nested : Component {
        int updates = 0;
        // Were the inner Tick accepted, it would run this Update again, which would tick again,
        // and so on without end. Three frames giving exactly three updates, three counted frames
        // and three errors show that each inner call was turned away.
        void Update() override {
            ++updates;
            GetScene().Tick(1.0f / 60.0f);
        }
    };
    auto& nested = Create().AddComponent<Nested>();
    ScopedLogCapture log;

    StepFrames(3);

    EXPECT_EQ(nested.updates, 3);
    EXPECT_EQ(scene->GetTime().frameCount, 3u);
    EXPECT_EQ(log.Count("error: Tick refused: `ticking`: Scene::Tick: called from inside a frame"), 3u);
}

TEST_F(Misuse, ATeardownHookCannotTickOrReactivateItsDyingScene) {
    struct Meddler : Component {
        // Runs while the scene is being destroyed, when it can still be reached through GetScene()
        // but must not start a frame or become the active one.
        void OnDestroy() override {
            GetScene().Tick(1.0f / 60.0f);
            GetScene().MakeActive();
        }
    };
    auto doomed = std::make_unique<Engine::Scene>(3);
    doomed->CreateObject().AddComponent<Meddler>();
    ScopedLogCapture log;

    doomed.reset();

    EXPECT_TRUE(log.Contains("error: Tick refused: `tearingDown`"));
    EXPECT_TRUE(log.Contains("error: MakeActive refused: `tearingDown`"));
    EXPECT_EQ(Engine::Scene::Active(), scene.get());
}

TEST(Log, ErrorsAndWarningsReachStderrWhateverSinkIsSetOtherLinesOnlyTheSink) {
    std::vector<std::string> sunk;
    // The sink is shared by the whole program, so the one found here is kept and put back. The
    // later sink holds references to this test's locals and must not stay set once the test
    // returns.
    const auto previous = Engine::Log::SetSink({});
    ::testing::internal::CaptureStderr();
    Engine::Log::Error("no sink, error");
    Engine::Log::Warning("no sink, warning");
    Engine::Log::Info("no sink, info");
    Engine::Log::Debug("no sink, debug");
    Engine::Log::SetSink([&](std::string_view line) { sunk.emplace_back(line); });
    Engine::Log::Error("sink, error");
    Engine::Log::Debug("sink, debug");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    Engine::Log::SetSink(previous);

    EXPECT_EQ(printed, "error: no sink, error\nwarning: no sink, warning\nerror: sink, error\n");
    EXPECT_EQ(sunk, (std::vector<std::string>{"error: sink, error", "sink, debug"}));
}

TEST(Log, FailMacrosNameTheConditionAndReturnTheSafeValue) {
    const auto half = [](int value) {
        // The macro returns from the function it stands in, here the lambda, which is why the log
        // names operator(). For 7 the condition holds and -1 comes back; for 8 it does not, and 8
        // / 2 gives 4.
        FW_FAIL_IF_V(value % 2 != 0, -1, "give an even number");
        return value / 2;
    };
    ScopedLogCapture log;
    EXPECT_EQ(half(8), 4);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(half(7), -1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("error: operator() refused: `value % 2 != 0`: give an even number [MisuseTest.cpp:"),
              std::string::npos)
        << log.Lines()[0];
}

using MisuseDeathTest = Misuse;

TEST_F(MisuseDeathTest, AbortsSayWhyFirst) {
    // In this style googletest starts the test program again for each death check and runs this
    // test there from its beginning, so the setup above a check happens in the child process too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<GameObject> gone = &Create("Gone");
    scene->Destroy(*gone);
    // Until the frame ends the destroyed object still exists and the Ref would not be empty.
    StepFrames(1);
    EXPECT_DEATH(
        (void)gone->Name(),
        "error: Ref<Engine::GameObject> dereferenced while empty \\(its target was destroyed, or none was set\\)");
    const Ref<Component> never;
    EXPECT_DEATH((void)never->Enabled(), "error: Ref<Engine::Component> dereferenced while empty");
    GameObject& parent = Create("Parent");
    EXPECT_DEATH((void)parent.GetTransform().GetChild(0),
                 "Transform::GetChild: index 0 on \"Parent\" with 0 children; test ChildCount\\(\\) first");
    {
        // A capture does not swallow the reason of an abort.
        ScopedLogCapture log;
        EXPECT_DEATH(FW_ABORT_IF(log.Lines().empty(), "stated reason"), "error: .* cannot go on: .*stated reason");
    }
}

}  // namespace
