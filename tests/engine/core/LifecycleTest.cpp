/*
 * Pins down which lifecycle hooks a component receives, in what order and in which frame. Recorder
 * components append each hook to the fixture's log, StepFrames advances the scene, and Take hands
 * over the lines gathered since the last call, so each check covers one step. Adding, enabling and
 * activating run their hooks at once, while Start waits for a frame and Destroy for the end of
 * one. The recorders write through a reference to the log, so the log must outlive the scene.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

namespace {

using Engine::Component;
using Engine::GameObject;
using Engine::Ref;

// Writes "name:Hook" for every hook it receives.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& sink, std::string tag) : log(sink), name(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Runs after the Update line is written, so hooks it sets off appear later in the log. It lets
    // a test act in the middle of a frame.
    std::function<void()> onUpdate;

private:
    void Note(const char* hook) {
        log.push_back(name + ":" + hook);
        if (std::string(hook) == "Update" && onUpdate) onUpdate();
    }
    std::vector<std::string>& log;
    std::string name;
};

// Counts how often it is visited without overriding Update.
class Quiet : public Component {};

class LifecycleTest : public TestSupport::SceneFixture {
protected:
    // The scene's teardown still writes to `log`, so it must go first.
    ~LifecycleTest() override { scene.reset(); }
    // Empties the log as it reads it; a call whose result is ignored throws away the setup's
    // lines.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AddedComponentAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    auto& go = Create("a");
    go.AddComponent<Recorder>(log, "a");
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
    StepFrames(2);
    // Start comes once, in the first frame; the second frame has only the two updates.
    EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivateAndReactivateSubtree) {
    auto& parent = Create("p");
    auto& child = Create("c", &parent.GetTransform());
    parent.AddComponent<Recorder>(log, "p");
    child.AddComponent<Recorder>(log, "c");
    StepFrames(1);
    Take();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched, so it comes back by itself when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(Take(), (Lines{"p:OnDisable", "c:OnDisable"}));
    StepFrames(1);
    EXPECT_TRUE(Take().empty()) << "inactive objects get no Update";

    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p:OnEnable", "c:OnEnable"}));
    StepFrames(1);
    // Every Update runs before the first LateUpdate, with the parent ahead of the child in both
    // passes.
    EXPECT_EQ(Take(), (Lines{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"})) << "Start runs once only";
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivationToAwake) {
    auto& go = Create("a");
    go.SetActive(false);
    go.AddComponent<Recorder>(log, "a");
    StepFrames(1);
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    auto& go = Create("a");
    auto& rec = go.AddComponent<Recorder>(log, "a");
    // AddComponent has already run Awake and OnEnable by now, so disabling adds an OnDisable.
    // Start stays owed until the component is enabled in a frame.
    rec.SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    rec.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto& host = Create("host");
    auto& rec = host.AddComponent<Recorder>(log, "host");
    StepFrames(1);
    Take();
    rec.onUpdate = [&] {
        rec.onUpdate = nullptr;
        Create("late").AddComponent<Recorder>(log, "late");
    };
    StepFrames(1);
    // The new component wakes at once, inside the host's Update, but gets no Start, Update or
    // LateUpdate in this frame.
    EXPECT_EQ(Take(), (Lines{"host:Update", "late:Awake", "late:OnEnable", "host:LateUpdate"}));
    StepFrames(1);
    // The pending Start runs ahead of all updates, even that of the older host.
    EXPECT_EQ(Take(), (Lines{"late:Start", "host:Update", "late:Update", "host:LateUpdate", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadEmpty) {
    auto& parent = Create("p");
    auto& child = Create("c", &parent.GetTransform());
    parent.AddComponent<Recorder>(log, "p");
    auto& childRec = child.AddComponent<Recorder>(log, "c");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRec);
    StepFrames(1);
    Take();

    parent.GetComponent<Recorder>()->onUpdate = [&] {
        // Only marks the object; both recorders still finish this frame's updates.
        scene->Destroy(parent);
        EXPECT_TRUE(parentRef) << "still readable until the end of the frame";
        EXPECT_TRUE(parent.IsDestroying());
    };
    StepFrames(1);
    // The whole subtree is disabled before any of it gets OnDestroy, parents first each time.
    EXPECT_EQ(Take(), (Lines{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate", "p:OnDisable", "c:OnDisable",
                             "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // The child went with its parent, though only the parent was passed to Destroy.
    EXPECT_EQ(scene->ObjectCount(), 0u);
    EXPECT_TRUE(scene->Roots().empty());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    auto& go = Create("a");
    auto& rec = go.AddComponent<Recorder>(log, "a");
    Ref<Recorder> ref(rec);
    StepFrames(1);
    Take();
    scene->Destroy(rec);
    // Asking twice must not run the hooks twice: the log below has one OnDisable and one
    // OnDestroy.
    scene->Destroy(rec);
    StepFrames(1);
    EXPECT_EQ(Take(), (Lines{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.ComponentCount(), 1u) << "only the transform is left";
}

TEST_F(LifecycleTest, NeverActiveObjectIsDestroyedWithoutHooks) {
    auto& go = Create("a");
    go.SetActive(false);
    go.AddComponent<Recorder>(log, "a");
    scene->Destroy(go);
    StepFrames(1);
    // The component never got Awake, so it gets no OnDestroy to match.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, LifecycleBatchAwakesAWholeTreeParentsFirst) {
    // Kept outside the block so the child can still be checked after the batch has ended.
    GameObject* childPtr = nullptr;
    {
        // Hooks are held back while this object lives and run when the inner block ends, so the
        // scope decides when the tree wakes.
        Engine::Scene::LifecycleBatch batch(*scene);
        auto& root = Create("root");
        root.AddComponent<Recorder>(log, "root");
        auto& child = Create("child", &root.GetTransform());
        child.AddComponent<Recorder>(log, "child");
        childPtr = &child;
        EXPECT_TRUE(Take().empty()) << "no hook runs while the tree is being built";
    }
    // Each object finishes Awake and OnEnable before its child begins; it isn't all the Awakes
    // first.
    EXPECT_EQ(Take(), (Lines{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    EXPECT_TRUE(childPtr->ActiveInHierarchy());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto& hidden = Create("hidden");
    hidden.SetActive(false);
    auto& go = Create("a");
    go.AddComponent<Recorder>(log, "a");
    Take();
    // The object's own active flag doesn't change; an inactive ancestor is enough to disable it.
    go.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_EQ(Take(), (Lines{"a:OnDisable"}));
    // A null parent makes it a root again, which enables it without a second Awake.
    go.GetTransform().SetParent(nullptr);
    EXPECT_EQ(Take(), (Lines{"a:OnEnable"}));
}

TEST_F(LifecycleTest, FindFirstObjectOfTypeSkipsInactiveObjects) {
    auto& off = Create("off");
    off.AddComponent<Quiet>();
    off.SetActive(false);
    EXPECT_EQ(scene->FindFirstObjectOfType<Quiet>(), nullptr);
    auto& on = Create("on");
    auto& quiet = on.AddComponent<Quiet>();
    EXPECT_EQ(scene->FindFirstObjectOfType<Quiet>(), &quiet);
    EXPECT_EQ(scene->Find("on"), &on);
    // Lookup by name passes over inactive objects just as lookup by type does.
    EXPECT_EQ(scene->Find("off"), nullptr);
}

TEST_F(LifecycleTest, UnloadAllKeepsKeepAliveRoots) {
    auto& kept = Create("kept");
    kept.SetKeepAlive(true);
    Create("child", &kept.GetTransform());
    Ref<GameObject> gone(Create("gone"));
    // Takes effect at once, with no frame in between, unlike Destroy.
    scene->UnloadAll();
    EXPECT_FALSE(gone);
    // The two left are "kept" and its child, which stays because its root does.
    EXPECT_EQ(scene->ObjectCount(), 2u);
}

TEST_F(LifecycleTest, SceneTeardownRunsDestroyHooks) {
    Create("a").AddComponent<Recorder>(log, "a");
    Take();
    // Ends the scene early so its last hooks can be read; the fixture's destructor then resets an
    // already empty pointer, which does nothing.
    scene.reset();
    EXPECT_EQ(Take(), (Lines{"a:OnDisable", "a:OnDestroy"}));
}

}  // namespace
