/*
 * Checks when a scene's asset loader answers a request and what it hands over. The fixture
 * registers one template, "Tube", whose builder makes a root and a child that count their Awakes
 * into the fixture. Tests then ask for copies or the prototype, step frames, and look at what the
 * callbacks received. A callback does not run inside the request, so results can be read only
 * after enough frames have passed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::AssetRef;
using Engine::GameObject;

// Counts its Awakes, and whether its sibling part existed by then.
class Part : public Engine::Component {
public:
    explicit Part(int& awakes) : count(awakes) {}
    void Awake() override {
        ++count;
        // Only an object without a parent is really tested; others record true. The answer
        // therefore means something for the root of a copy made at scene level, not for one placed
        // under another object.
        sawWholeTree = GetTransform().Parent() == nullptr ? GetTransform().ChildCount() == 1 : true;
    }
    bool sawWholeTree = false;

private:
    int& count;
};

class AssetLoaderTest : public TestSupport::SceneFixture {
protected:
    AssetLoaderTest() {
        library.Add("Tube", [this](Engine::Scene& s, Engine::Transform* parent) -> GameObject& {
            GameObject& root = s.CreateObject("Tube", parent);
            // Added before Cap exists. An Awake run straight from AddComponent would find no
            // child, and that is what sawWholeTree detects.
            root.AddComponent<Part>(awakes);
            s.CreateObject("Cap", &root.GetTransform()).AddComponent<Part>(awakes);
            return root;
        });
        scene->Assets().SetLibrary(&library);
    }
    Engine::AssetLibrary library;
    int awakes = 0;
};

TEST_F(AssetLoaderTest, InstantiateCompletesInALaterFrameWithAWholeCopy) {
    GameObject* copy = nullptr;
    int calls = 0;
    scene->Assets().Instantiate(AssetRef("Tube"), [&](GameObject* made) {
        copy = made;
        ++calls;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    StepFrames(1);
    ASSERT_EQ(calls, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Tube");
    // One for the root and one for Cap.
    EXPECT_EQ(awakes, 2);
    EXPECT_TRUE(copy->GetComponent<Part>()->sawWholeTree) << "Awake waits until the whole tree exists";
    StepFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetLoaderTest, LoadDeliversOneNeverActivePrototypeWhoseComponentsCanBeRead) {
    std::vector<const GameObject*> delivered;
    // Both requests are open before the frame runs, and both must be answered with the same
    // object. Unlike Instantiate, Load hands out a shared const prototype that stays out of the
    // scene's searches.
    for (int i = 0; i < 2; ++i)
        scene->Assets().Load(AssetRef("Tube"), [&](const GameObject* proto) { delivered.push_back(proto); });
    StepFrames(1);
    ASSERT_EQ(delivered.size(), 2u);
    ASSERT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0], delivered[1]) << "made once per template";
    EXPECT_FALSE(delivered[0]->ActiveInHierarchy());
    EXPECT_NE(delivered[0]->GetComponent<Part>(), nullptr);
    EXPECT_EQ(awakes, 0) << "a prototype runs no hooks";
    EXPECT_EQ(scene->FindFirstObjectOfType<Part>(), nullptr);
}

// The latency of 3 is set for "Tube" alone, so the unknown key answers after one frame although it
// was asked for later. Its callback still runs, with a null pointer, so a caller always gets an
// answer but has to check it.
TEST_F(AssetLoaderTest, LatencyDelaysCompletionAndUnknownKeysDeliverNothing) {
    scene->Assets().SetLatencyFrames("Tube", 3);
    std::vector<std::string> order;
    scene->Assets().Instantiate(AssetRef("Tube"), [&](GameObject* made) { order.push_back(made ? "tube" : "null"); });
    // Opened between the two requests, so the single line counted below comes from the unknown
    // key.
    Engine::ScopedLogCapture capture;
    scene->Assets().Instantiate(AssetRef("Missing"),
                                [&](GameObject* made) { order.push_back(made ? "missing?" : "missing"); });
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"missing"}));
    EXPECT_EQ(capture.Lines().size(), 1u);
    StepFrames(1);
    EXPECT_EQ(order.size(), 1u);
    StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"missing", "tube"}));
}

TEST_F(AssetLoaderTest, ACopyGoesUnderItsParentOrToTheRootIfTheParentDied) {
    auto& shelf = Create("Shelf");
    auto& doomed = Create("Doomed");
    scene->Assets().SetLatencyFrames(2);  // the parent's destruction lands in between
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    scene->Assets().Instantiate(
        AssetRef("Tube"), [&](GameObject* made) { first = made; }, &shelf.GetTransform());
    scene->Assets().Instantiate(
        AssetRef("Tube"), [&](GameObject* made) { second = made; }, &doomed.GetTransform());
    // The request is already under way with this object as parent. The frame that follows carries
    // out the destruction, and the copy completes one frame later, at the scene root and not lost
    // with its parent.
    scene->Destroy(doomed);
    StepFrames(1);
    EXPECT_FALSE(first || second);
    StepFrames(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetTransform().Parent(), &shelf.GetTransform());
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
}

TEST_F(AssetLoaderTest, RequestsMadeInACompletionWaitForALaterFrame) {
    int nested = 0;
    scene->Assets().Instantiate(AssetRef("Tube"), [&](GameObject*) {
        // If this were served in the same frame, a callback that keeps asking for more could hold
        // that frame up without end.
        scene->Assets().Instantiate(AssetRef("Tube"), [&](GameObject*) { ++nested; });
    });
    StepFrames(1);
    EXPECT_EQ(nested, 0);
    StepFrames(1);
    EXPECT_EQ(nested, 1);
}

// What the start asks for holds the first picture back until it has landed, chains included, but never
// for long, and never again once a frame was shown.
TEST_F(AssetLoaderTest, TheFirstFrameShownWaitsForTheStartsRequestsButOnlySoLong) {
    struct Case {
        const char* what;
        int latency;
        bool chained;
        // The frame count at which the scene first reports a frame fit to show.
        long long firstShown;
    };
    // Asked before the first frame: a latency of 2 lands in frame 2, and a request made then in frame 4.
    for (const Case& c : {Case{"nothing asked", 0, false, 1}, Case{"one request", 2, false, 2},
                          Case{"a request its delivery makes", 2, true, 4},
                          Case{"one that takes too long", 50, false, Engine::Scene::kStartHoldFrames}}) {
        SCOPED_TRACE(c.what);
        // The hold applies only to the start of a scene, so each row needs a scene that has not
        // shown a frame yet.
        Engine::Scene fresh;
        fresh.Assets().SetLibrary(&library);
        // The row that asks for nothing has latency 0, which is raised to 1 here; the request
        // after the loop uses it too.
        fresh.Assets().SetLatencyFrames(std::max(c.latency, 1));
        if (c.latency > 0)
            fresh.Assets().Instantiate(AssetRef("Tube"), [&](GameObject*) {
                if (c.chained) fresh.Assets().Instantiate(AssetRef("Tube"), [](GameObject*) {});
            });
        long long shown = 0;
        // The limit of 60 only ends the loop. If no frame ever became ready, shown would stay 0
        // and the comparison below would fail.
        for (int frame = 0; frame < 60 && shown == 0; ++frame) {
            fresh.Tick(1.0f / 60.0f);
            if (fresh.FrameReadyToShow()) shown = fresh.GetTime().frameCount;
        }
        EXPECT_EQ(shown, c.firstShown);
        // With a latency of 2 or 50 this request is still open after the next tick, so those rows
        // prove that an open request no longer holds a frame back.
        fresh.Assets().Instantiate(AssetRef("Tube"), [](GameObject*) {});
        fresh.Tick(1.0f / 60.0f);
        EXPECT_TRUE(fresh.FrameReadyToShow()) << "a request made later holds nothing back";
    }
}

}  // namespace
