/*
 * Checks the choice of an area: its stored index, the mark in the list, the environment in the
 * scene and the ambience that goes with it. The area stage loads the environment over several
 * frames, while the area screen marks its entry at once, so many tests look both before and after
 * the load ends. A test may first store an index or set load latencies, then calls Begin, then
 * OpenScreen, then Choose. Marked and Shown read the result and also check that no second entry or
 * environment is visible.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/audio/AudioSource.h"
#include "framework/save/SaveManager.h"
#include "game/menus/AreaScreen.h"
#include "game/menus/AreaView.h"
#include "game/menus/StageAreaScreen.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

using Fireworks::AreaScreen;
using Fireworks::AreaView;
using Fireworks::StageAreaScreen;
using MenusTests::AudioManager;
using Tamber::Save::SaveManager;

constexpr glm::vec3 kSite{0.0f, 0.0f, 100.0f};

// Three areas "Area0" .. "Area2", each an environment named "Env0" .. "Env2"
// that its template builds off at (5, 5, 5), and an area screen whose entries
// are 300-pixel rows, each with a select button and a mark. The area stage
// and the screen are built inactive so a test can store an index first.
class AreasTest : public MenusTests::MenusFixture {
protected:
    AreasTest() {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Env" + std::to_string(i);
            library.Add("Area" + std::to_string(i),
                        [name](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                            auto& go = s.CreateObject(name, parent);
                            // This differs from kSite, so an environment found at the site must
                            // have been moved there after it was built.
                            go.GetTransform().SetPosition({5, 5, 5});
                            return go;
                        });
        }
        auto& parent = Create("AreaParent");
        parent.GetTransform().SetPosition(kSite);

        stageObject = &Create("StageAreaScreen");
        stageObject->SetActive(false);
        stage = &stageObject->AddComponent<StageAreaScreen>();
        stage->areaParent = &parent.GetTransform();

        screenObject = &Panel("AreaScreen", {0, 0, 1080, 1920}).GetGameObject();
        screenObject->SetActive(false);
        screen = &screenObject->AddComponent<AreaScreen>();
        screen->stagesManager = stages;
        screen->stageAreaScreen = stage;
        for (int i = 0; i < 3; ++i) {
            // The rows start at heights 1500, 1200 and 900; being 280 high, they leave a gap of 20
            // and no tap can hit two of them.
            Engine::RectTransform& row =
                Box("Entry" + std::to_string(i), {0, 1500.0f - 300.0f * static_cast<float>(i), 1080, 280},
                    &screenObject->GetTransform());
            auto& view = row.GetGameObject().AddComponent<AreaView>();
            // The first value must match a key among the audio manager's sounds, and the second a
            // name in the asset library.
            view.data = {"Ambient" + std::to_string(i), Engine::AssetRef("Area" + std::to_string(i))};
            view.areaScreen = screen;
            view.buttonSelect = &ButtonAt("Select", {700, 40, 300, 200}, &row);
            view.selecting = &Box("Mark", {700, 40, 300, 200}, &row).GetGameObject();
            // The position in this list is the index that gets stored, so it has to match the
            // order of views.
            stage->areaViews.emplace_back(&view);
            views.push_back(&view);
        }
    }

    // The game starting: the area stage loads the stored area.
    void Begin() {
        // With the latency left alone, three frames are enough for the first environment to be in
        // place.
        stageObject->SetActive(true);
        StepFrames(3);
    }
    void OpenScreen() {
        screenObject->SetActive(true);
        StepFrames(1);
    }
    // Goes through a real tap, so it also fails when the select button is hidden, as it is on the
    // marked entry.
    void Choose(int entry) { EXPECT_TRUE(TestSupport::TapButton(*scene, *views[entry]->buttonSelect)); }

    // Which entry shows its mark, checking that exactly the others offer their select button.
    int Marked() const {
        // Stays -1 when no entry is marked, which the callers then see as a wrong index.
        int marked = -1;
        for (int i = 0; i < 3; ++i) {
            const bool mark = views[i]->selecting->ActiveSelf();
            EXPECT_NE(mark, views[i]->buttonSelect->GetGameObject().ActiveSelf()) << "entry " << i;
            if (mark) {
                EXPECT_EQ(marked, -1) << "two marks";
                marked = i;
            }
        }
        return marked;
    }
    // The environment shown: its name, checking it is the only one and sits at the site.
    std::string Shown() const {
        // Stays empty when no environment is found, as happens while a new one is loading.
        std::string name;
        for (int i = 0; i < 3; ++i)
            if (Engine::GameObject* env = scene->Find("Env" + std::to_string(i))) {
                EXPECT_TRUE(name.empty()) << "both " << name << " and " << env->Name() << " are shown";
                name = env->Name();
                EXPECT_EQ(env->GetTransform().Parent(), stage->areaParent.Get());
                EXPECT_EQ(env->GetTransform().Position(), kSite);
            }
        return name;
    }

    Engine::GameObject* stageObject = nullptr;
    Engine::GameObject* screenObject = nullptr;
    StageAreaScreen* stage = nullptr;
    AreaScreen* screen = nullptr;
    std::vector<AreaView*> views;
};

TEST_F(AreasTest, FirstRunLoadsAreaZeroWithItsAmbienceAndMarksItsEntry) {
    Begin();
    EXPECT_EQ(Shown(), "Env0");
    EXPECT_EQ(stage->spawnedArea.Get(), scene->Find("Env0"));
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient0"});
    ASSERT_TRUE(stage->ambient);
    EXPECT_TRUE(stage->ambient->IsPlaying());
    EXPECT_TRUE(stage->ambient->loop);
    // Falling back to area 0 must not write it to the store; only a choice does that.
    EXPECT_FALSE(SaveManager::HasKey(StageAreaScreen::INDEX_CURRENT_AREA));
    OpenScreen();
    EXPECT_EQ(Marked(), 0);
}

TEST_F(AreasTest, ChoosingAnAreaStoresItMarksItAndSwapsEnvironmentAndAmbienceWhenTheLoadCompletes) {
    // Set before Begin so that the first load takes five frames too. Begin steps three of them,
    // and the next five carry it past its end.
    scene->Assets().SetLatencyFrames(5);
    Begin();
    StepFrames(5);
    OpenScreen();
    Engine::GameObject* old = scene->Find("Env0");
    ASSERT_NE(old, nullptr);

    Choose(2);
    // No frame has passed since the tap, so the index and the mark must not wait for the load.
    EXPECT_EQ(SaveManager::GetKey(StageAreaScreen::INDEX_CURRENT_AREA, -1), 2);
    EXPECT_EQ(Marked(), 2);
    // Put away at once; the old ambience goes on until the new area is there.
    EXPECT_FALSE(old->ActiveInHierarchy());
    EXPECT_FALSE(stage->spawnedArea);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient0"});

    // A Ref rather than a plain pointer, since it turns false once the source is destroyed and can
    // still be tested then.
    const Engine::Ref<Engine::AudioSource> oldLoop = stage->ambient;
    StepFrames(5);
    EXPECT_EQ(Shown(), "Env2");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient2"});
    EXPECT_FALSE(oldLoop) << "the old loop's source is gone";
    EXPECT_EQ(Marked(), 2);
}

TEST_F(AreasTest, OfTwoQuickChoicesTheLaterOneStaysWhicheverLoadEndsLast) {
    struct Case {
        int firstLatency, secondLatency;
    };
    Begin();
    OpenScreen();
    // The three cases let both loads end together, the first choice end last (8 against 2 frames)
    // and the second end last (2 against 8). In the middle case Area1 arrives after Area2 and must
    // not replace it.
    for (const Case c : {Case{3, 3}, Case{8, 2}, Case{2, 8}}) {
        SCOPED_TRACE(testing::Message() << "latencies " << c.firstLatency << " then " << c.secondLatency);
        scene->Assets().SetLatencyFrames("Area1", c.firstLatency);
        scene->Assets().SetLatencyFrames("Area2", c.secondLatency);
        // The way back to area 0 is kept short so that three frames finish it.
        scene->Assets().SetLatencyFrames("Area0", 1);
        Choose(1);
        Choose(2);
        // Ten frames outlast the longest latency of 8, so a late load has had its chance to do
        // damage.
        StepFrames(10);
        EXPECT_EQ(Shown(), "Env2");
        EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient2"});
        EXPECT_EQ(SaveManager::GetKey(StageAreaScreen::INDEX_CURRENT_AREA, -1), 2);
        EXPECT_EQ(Marked(), 2);
        // Back to area 0 for the next case.
        Choose(0);
        StepFrames(3);
        EXPECT_EQ(Shown(), "Env0");
    }
}

class AreasStoredIndexTest : public AreasTest, public testing::WithParamInterface<int> {};

TEST_P(AreasStoredIndexTest, ThatNamesNoEntryShowsAreaZeroAndIsLeftAlone) {
    // Must come before Begin, because the stage reads the index when it starts.
    SaveManager::SetKey(StageAreaScreen::INDEX_CURRENT_AREA, GetParam());
    Begin();
    EXPECT_EQ(Shown(), "Env0");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient0"});
    OpenScreen();
    EXPECT_EQ(Marked(), 0);
    // The fallback 0 is none of the tested values, so a key that was removed or reset to area 0
    // would be noticed.
    EXPECT_EQ(SaveManager::GetKey(StageAreaScreen::INDEX_CURRENT_AREA, 0), GetParam());
}

// With three entries the valid indices are 0 to 2: 3 is just past the end, -1 just before the
// start and 1000 far outside.
INSTANTIATE_TEST_SUITE_P(OutOfRange, AreasStoredIndexTest, testing::Values(3, -1, 1000));

TEST_F(AreasTest, AStoredChoiceIsLoadedAtStartAndMarkedWhenTheScreenFirstOpens) {
    SaveManager::SetKey(StageAreaScreen::INDEX_CURRENT_AREA, 1);
    Begin();
    EXPECT_EQ(Shown(), "Env1");
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient1"});
    // No choice was made in this run, so the mark can only come from the stored index.
    OpenScreen();
    EXPECT_EQ(Marked(), 1);
}

TEST_F(AreasTest, AnEnvironmentThatFailsToLoadLeavesThePreviousOneAndItsAmbience) {
    Begin();
    OpenScreen();
    // No template has this name, so the load fails. The index is still a valid one; only the model
    // behind it is bad.
    views[1]->data.model = Engine::AssetRef("NoSuchArea");
    Choose(1);
    // The old environment is hidden as soon as the choice is made and must come back once the load
    // has failed. Without that, the player would be left with an empty site.
    EXPECT_EQ(Shown(), "");
    StepFrames(3);
    EXPECT_EQ(Shown(), "Env0");
    EXPECT_EQ(stage->spawnedArea.Get(), scene->Find("Env0"));
    EXPECT_EQ(Ambiences(), std::vector<std::string>{"Ambient0"});
    // A later good choice still works.
    Choose(2);
    StepFrames(3);
    EXPECT_EQ(Shown(), "Env2");
}

TEST_F(AreasTest, TheAmbienceIsMusicSoTheMusicSwitchSilencesIt) {
    // Switched off before the ambience starts. The loop plays all the same; it is silent because
    // it runs through the music mixer, which is heading for its mute snapshot. Switching music on
    // later can then bring it back without a restart.
    AudioManager::SetStateMusic(false);
    Begin();
    ASSERT_TRUE(stage->ambient);
    EXPECT_TRUE(stage->ambient->IsPlaying());
    EXPECT_EQ(stage->ambient->outputAudioMixerGroup.Get(), &audio->musicMixer->Master());
    EXPECT_EQ(audio->musicMixer->TargetSnapshot(), audio->muteMusicSnapshot.Get());
}

TEST_F(AreasTest, TheScreensButtonsLeadToTheMenuAndTheStorage) {
    // Assigned while the screen object is still inactive, so the screen finds its buttons when it
    // first runs. They lie below the lowest row, which starts at height 900.
    screen->buttonMenu = &ButtonAt("Menu", {0, 0, 300, 150}, &screenObject->GetTransform());
    screen->buttonStorage = &ButtonAt("Storage", {700, 0, 300, 150}, &screenObject->GetTransform());
    Begin();
    OpenScreen();
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonStorage));
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStorageScreen");
    EXPECT_TRUE(TestSupport::TapButton(*scene, *screen->buttonMenu));
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");
}

}  // namespace
