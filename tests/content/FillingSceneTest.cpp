/*
 * Plays the filling and mixing stages of the full game scene through pointer input, from choosing
 * a tube to the cap stage. CraftTube leads to the first filling; cups are then dragged or tapped
 * from the strip, and swipes drive the spoon. The helpers look up the current screen and filling
 * on each call, so they follow the game from stage to stage. Cup arrivals are counted through an
 * event of the strip, and most waits are measured against that count or in game seconds. The tests
 * check the stored choices along with what the player sees and hears.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "content/FillingStage.h"
#include "content/MixingStage.h"
#include "content/PowderCharge.h"
#include "content/StirProgress.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/BurstPreview.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/FillingStepView.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageMixing.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using TestSupport::PointerDriver;

constexpr glm::vec2 kTable{540, 1000};  // over the drop zone, above the table

// The powder stages of the authored scene, played through the pointer from a placed tube.
class FillingSceneTest : public TestSupport::GameSceneFixture {
protected:
    // The current screen is looked up anew on each call, and most helpers below go through here. A
    // reference kept from before a stage change would still point to the old screen.
    Engine::GameObject& Screen() const { return Tamber::UI::UIManager::CurrentScreen()->GetGameObject(); }
    Engine::Transform& Cells() const { return *Screen().GetTransform().Find("Strip")->Find("Content"); }
    // The strip is refilled for each step, so the same index means a different cup each time: cell
    // 3 is a form in the first step and the count 4 in the second.
    glm::vec2 Cell(std::size_t i) const { return TestSupport::ScreenCenter(Cells().GetChild(i).GetGameObject()); }
    Fireworks::ItemDragManager& Strip() const { return *Screen().GetComponent<Fireworks::ItemDragManager>(); }
    Fireworks::StageFilling& Filling() const { return *scene->FindFirstObjectOfType<Fireworks::StageFilling>(); }
    // Belongs to the filling being made now. On a tube with two fillings it refers to other data
    // after the first mixing.
    Fireworks::FillingData& Data() const { return *Filling().CurrentFillingData(); }
    // The step row and its title, wherever on the screen they sit.
    Engine::GameObject& Part(std::string_view name) const {
        for (auto* t : Screen().GetComponentsInChildren<Engine::Transform>(true))
            if (t->GetGameObject().Name() == name) return t->GetGameObject();
        // A reference has to be returned in any case, so a missing part is recorded as a failure
        // and the screen stands in for it.
        ADD_FAILURE() << "no " << name;
        return Screen();
    }
    std::vector<Fireworks::FillingStepView*> Views() const {
        return Part("StepViews").GetComponentsInChildren<Fireworks::FillingStepView>();
    }
    // "Filling i of n", or empty while it is hidden.
    std::string Counter() const {
        Engine::GameObject& box = Part("FillingCounter");
        auto* text = box.GetComponentInChildren<Engine::Text>(true);
        // The text is searched for among inactive objects too, and then counts as empty unless it
        // is really visible. A hidden counter and a missing one both give an empty string.
        return text && text->GetGameObject().ActiveInHierarchy() ? text->text : "";
    }
    float Glow() const { return Part("DropGlow").GetComponent<Engine::Image>()->Color().a; }
    std::string StepTitle() const { return Part("StepName").GetComponentInChildren<Engine::Text>()->text; }
    bool Selected(const Fireworks::FillingStepView& view) const {
        return view.background->sprite == view.selectBackground;
    }
    bool Done(const Fireworks::FillingStepView& view) const { return view.completionIndicator->ActiveSelf(); }
    Engine::Animator& Spoon() const { return *scene->FindFirstObjectOfType<Fireworks::StageMixing>()->spoon; }
    std::string SpoonState() const { return std::string(Spoon().GetCurrentStateInfo().name); }
    int PowderSounds() const { return Playing("Powder"); }
    int Playing(std::string_view key) const {
        int count = 0;
        // Entries whose source has already gone are still in the list but don't count as playing.
        for (const auto& pair : scene->FindFirstObjectOfType<Tamber::Audio::AudioManager>()->playingSources)
            if (pair.key == key && pair.source) ++count;
        return count;
    }
    std::vector<Engine::GameObject*> Roots(const std::string& name) const {
        std::vector<Engine::GameObject*> found;
        // Only objects at the top of the scene are searched, and those already marked for
        // destruction are left out, so a cup in its last frame doesn't count.
        for (Engine::Transform* root : scene->Roots())
            if (root->GetGameObject().Name() == name && !root->GetGameObject().IsDestroying())
                found.push_back(&root->GetGameObject());
        return found;
    }

    // The start button, tube `cell` onto the table, continue: the first crafting step.
    void CraftTube(std::size_t cell, bool buy = false) {
        Wait();
        Tap("ButtonStart");
        Wait();
        ASSERT_EQ(FrontScreen(), "SelectTubeScreen");
        // A locked tube has to be bought before it can be dragged: the tap on its cell brings up
        // the window with the buy button.
        if (buy) {
            TestSupport::Tap(*scene, Cell(cell));
            StepSeconds(0.4f);
            TapShown("ButtonBuy");
            StepSeconds(0.5f);  // the window's dimmer fades away
        }
        DropOnTable(cell);
        Tap("ButtonContinue");
        Wait();
        ASSERT_EQ(stages->GetCurrentStageName(), "StageFilling");
        ASSERT_EQ(FrontScreen(), "FillingScreen");
        // Kept for later, when the powder container must turn out to be a child of this tube.
        tube = &stages->CraftingData->GetTransform();
        // Must come after the filling screen is up, because the handler is added to the strip of
        // whichever screen is current.
        WatchArrivals();
    }
    // Up out of the strip, over the table, and let go there; returns once the item has glided into place.
    void Release(std::size_t cell) {
        const glm::vec2 from = Cell(cell);
        // The pointer first goes straight up out of the strip and only then across to the table.
        // It rests there for five frames before letting go.
        PointerDriver(*scene).Down(from).MoveTo(from + glm::vec2(0, 200), 6).MoveTo(kTable, 10).Wait(5).Up();
    }
    void DropOnTable(std::size_t cell) {
        Release(cell);
        Wait();
    }
    // A cup from the strip into the workshop; returns in the frame it arrives, when its pour begins.
    void DropCup(std::size_t cell) {
        // The count is taken before the drag, so an arrival during the release isn't missed. The
        // wait then ends after at most 60 frames, which is one second.
        const int before = arrivals;
        Release(cell);
        for (int frame = 0; frame < 60 && arrivals == before; ++frame) StepFrames(1);
        ASSERT_GT(arrivals, before) << "cup " << cell << " never arrived";
    }
    // Fills every offered step with the cup of that strip index.
    void FillAll(std::size_t cell) {
        // The one index is used in each step's list, so it has to exist in the shortest of them.
        // The second after each cup is longer than its pour of 0.8 s, so pours don't overlap.
        for (std::size_t step = 0; step < Filling().StepsInStage().size(); ++step) {
            DropCup(cell);
            StepSeconds(1.0f);
        }
    }
    void Swipe(glm::vec2 from, glm::vec2 to, int frames) {
        PointerDriver(*scene).Down(from).MoveTo(to, frames).Up();
        StepFrames(2);
    }
    // Down, then enough stirs either way; returns when the spoon has let go.
    void StirToTheEnd() {
        // Screen y grows upwards, so going from 1100 to 800 is a swipe down, which lowers the
        // spoon. Without it the sideways swipes would find the spoon still raised.
        Swipe({540, 1100}, {540, 800}, 6);
        StepSeconds(0.5f);
        // The direction alternates: the first swipe runs from x 390 to 690, the second from 690
        // back to 390. The pause after each lets the spoon finish before the next.
        for (int i = 0; i < 4; ++i) {
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            Swipe({540 - 150 * side, 900}, {540 + 150 * side, 900}, 6);
            StepSeconds(0.5f);
        }
    }

    void WatchArrivals() {
        Strip().onCompleteDragItem.Add([this](bool arrived) {
            // The event also reports drags that ended without placing the item; those pass false
            // and are not counted.
            if (arrived) ++arrivals;
        });
    }

    Fireworks::BurstPreview& Preview() const { return *Screen().GetComponent<Fireworks::BurstPreview>(); }
    std::vector<std::string> PreviewForms() const {
        std::vector<std::string> names;
        for (const Engine::GameObject* burst : Preview().Bursts()) names.push_back(burst->Name());
        return names;
    }
    // Live particles in the preview's sky.
    std::size_t PreviewParticles() const {
        std::size_t live = 0;
        for (const auto* system : scene->Service<Engine::ParticleRegistry>().Systems())
            if (system->layer == Fireworks::Content::kPreviewLayer) live += system->ParticleCount();
        return live;
    }

    Engine::Transform* tube = nullptr;
    int arrivals = 0;
};

TEST_F(FillingSceneTest, EachStepShowsItsListAndADroppedCupFillsItAndPoursIntoTheContainer) {
    CraftTube(0);
    auto& catalogue = Fireworks::ItemsDataBase::Instance();
    std::vector<Fireworks::FillingStepView*> views = Views();
    ASSERT_EQ(views.size(), 4u) << "every step of this filling is offered";
    EXPECT_TRUE(Selected(*views[0]));
    EXPECT_FALSE(Selected(*views[1]));
    EXPECT_EQ(Cells().ChildCount(), catalogue.fillExplosionForm.size());
    EXPECT_EQ(StepTitle(), Filling().stepExplosionForm.name);
    EXPECT_FALSE(Shown("ButtonContinue"));
    ASSERT_NE(Filling().CurrentPowderChargeContainer(), nullptr);

    DropCup(2);
    EXPECT_EQ(Data().indexExplosionForm, 2);
    EXPECT_NE(Data().explosionForm, nullptr) << "the cup's burst";
    EXPECT_TRUE(Done(*views[0]));
    EXPECT_TRUE(Selected(*views[1])) << "the next step follows";
    EXPECT_FALSE(Selected(*views[0]));
    EXPECT_EQ(StepTitle(), Filling().stepExplosionNumber.name);
    StepFrames(1);
    EXPECT_EQ(Cells().ChildCount(), catalogue.fillExplosionNumber.size());

    // The pour, with the cup's defaults: five lumps 0.1 s apart, the hiss until the last has left, gone at 0.8 s.
    ASSERT_EQ(Roots("PowderCup").size(), 1u);
    Engine::Ref<Engine::GameObject> cup(Roots("PowderCup").front());
    // Each lump is remembered once. A reference to a lump that has gone stays in the list, so at
    // the end its size is the number that ever appeared and not the number still alive.
    std::vector<Engine::Ref<Engine::GameObject>> lumps;
    for (float t = 0.0f; t < 0.9f; t += 1.0f / 60.0f) {
        for (Engine::GameObject* lump : Roots("PowderLump")) {
            bool known = false;
            for (const auto& seen : lumps) known = known || seen.Get() == lump;
            if (!known) lumps.emplace_back(lump);
        }
        // With five lumps 0.1 s apart the last one leaves at 0.4 s. The checks stop at 0.38 and
        // resume at 0.42, so that a frame falling on the boundary doesn't decide the result.
        if (t < 0.38f) {
            EXPECT_EQ(PowderSounds(), 1) << t;
        }
        if (t > 0.42f) {
            EXPECT_EQ(PowderSounds(), 0) << t;
        }
        // Ends a little before 0.8 s for the same reason; that the cup has really gone is checked
        // after the loop.
        if (t < 0.78f) {
            EXPECT_TRUE(cup) << t;
        }
        StepFrames(1);
    }
    EXPECT_EQ(lumps.size(), 5u);
    EXPECT_FALSE(cup) << "the cup is gone once it has poured";
    EXPECT_TRUE(Roots("PowderLump").empty());

    // A completed step's view selects it again; a new cup overwrites its choice.
    TestSupport::TapButton(*scene, *views[0]->buttonSelectStep);
    // Going back to a finished step must not clear it. The cup dropped next replaces the choice,
    // and the selection moves on to the second step again.
    StepFrames(1);
    EXPECT_TRUE(Selected(*views[0]));
    EXPECT_TRUE(Done(*views[0])) << "it stays marked done";
    EXPECT_EQ(Cells().ChildCount(), catalogue.fillExplosionForm.size());
    DropCup(3);
    EXPECT_EQ(Data().indexExplosionForm, 3);
    EXPECT_TRUE(Selected(*views[1]));
    StepSeconds(1.0f);

    // The count step: cell 3 is stored as index 3 but stands for the number 4, since counts start
    // at 1. The cup after it picks burst colour 1.
    DropCup(3);
    StepSeconds(1.0f);
    DropCup(1);
    StepSeconds(1.0f);
    EXPECT_EQ(Data().indexExplosionNumber, 3);
    EXPECT_EQ(Data().explosionNumber, 4);
    ASSERT_TRUE(views[1]->caption);
    EXPECT_EQ(views[1]->caption->text, "x4") << "the count icon tells the count chosen";
    ASSERT_TRUE(views[0]->caption);
    EXPECT_EQ(views[0]->caption->text, "") << "other steps say nothing";
    // Three of the four steps are filled here, so the way on must still be closed.
    EXPECT_FALSE(Shown("ButtonContinue"));
    DropCup(0);
    EXPECT_TRUE(Shown("ButtonContinue")) << "at the last step's arrival, before its pour is over";
    EXPECT_EQ(PowderSounds(), 1);
    EXPECT_EQ(Data().indexTrailColor, 0);
    EXPECT_EQ(Data().indexExplosionColor, 1);
    EXPECT_NE(Data().trailColor, Data().explosionColor);

    Tap("ButtonContinue");
    // The first tap has already started the change of stage. If the second one counted too,
    // crafting would run past the mixing stage.
    Tap("ButtonContinue");  // again, while the camera is still on its way
    Wait();
    EXPECT_EQ(stages->GetCurrentStageName(), "StageMixing") << "one tap, one step on";
    EXPECT_EQ(FrontScreen(), "MixingScreen");
}

TEST_F(FillingSceneTest, TheMenuButtonAsksFirstThenClearsTheContainerAndGoesBackToTheStart) {
    CraftTube(0);
    // A weak reference, so that the test can tell whether the container survives a cancelled exit
    // and goes with a confirmed one.
    Engine::Ref<Engine::Transform> container(Filling().CurrentPowderChargeContainer());
    ASSERT_TRUE(container);
    Tap("ButtonMenu");
    StepSeconds(0.5f);
    EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 1) << "the craft is not thrown away at once";
    TapShown("ButtonStay");
    StepSeconds(0.5f);
    EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 0);
    EXPECT_EQ(FrontScreen(), "FillingScreen");
    EXPECT_TRUE(container);

    Tap("ButtonMenu");
    StepSeconds(0.5f);
    TapShown("ButtonLeave");
    Wait();
    EXPECT_EQ(Tamber::UI::UIManager::GetCountWindowInStack(), 0);
    EXPECT_FALSE(container);
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_EQ(stages->GetCurrentStageName(), "StageStartScreen");
}

TEST_F(FillingSceneTest, EachCupPoursALayerOfItsColourAndTheStirRingFillsBlendsThemAndPops) {
    CraftTube(0);
    auto* charge =
        Filling().CurrentPowderChargeContainer()->GetGameObject().GetComponent<Fireworks::Content::PowderCharge>();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->LayerCount(), 0);
    const std::size_t steps = Filling().StepsInStage().size();
    for (std::size_t step = 0; step < steps; ++step) {
        // The third step, the burst colour, gets cup 3 and the others cup 1. Burst and trail
        // colour thus come from different places in their lists, and their layers can be told
        // apart below.
        DropCup(step == 2 ? 3 : 1);
        // Long enough for the first powder to land, yet well before the pour ends, so the puff can
        // still be heard.
        StepSeconds(0.15f);
        EXPECT_EQ(charge->LayerCount(), static_cast<int>(step + 1)) << "the powder lands as a layer";
        EXPECT_EQ(Playing("Puff"), 1) << "with its puff";
        StepSeconds(1.0f);
    }
    // Layers are numbered in the order of the steps, so layer 2 is the burst colour and layer 3
    // the trail colour.
    const glm::vec4 burst = charge->DrawnColour(2);
    EXPECT_EQ(burst, Data().explosionColor) << "the colour step's layer is the colour picked";
    EXPECT_NE(charge->DrawnColour(3), burst);

    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    auto* ring = Screen().GetComponentInChildren<Fireworks::Content::StirProgress>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->LitSegments(), 0);
    Swipe({540, 1100}, {540, 800}, 6);
    StepSeconds(0.5f);
    EXPECT_EQ(ring->LitSegments(), 0) << "lowering the spoon is no stir";
    const int segments = static_cast<int>(ring->segments.size());
    for (int i = 1; i <= Fireworks::Content::kStirsToMix; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        Swipe({540 - 150 * side, 900}, {540 + 150 * side, 900}, 6);
        StepSeconds(0.5f);
        // The multiplication comes first because this is integer division; dividing i by the
        // number of stirs first would give 0 until the last one. With 12 segments and 4 stirs, for
        // example, 3, 6, 9 and 12 would be lit.
        EXPECT_EQ(ring->LitSegments(), segments * i / Fireworks::Content::kStirsToMix) << "after stir " << i;
        EXPECT_FLOAT_EQ(charge->StirProgress(), static_cast<float>(i) / Fireworks::Content::kStirsToMix);
        if (i < Fireworks::Content::kStirsToMix) {
            EXPECT_FALSE(ring->mixedLabel->ActiveSelf()) << "no pop before the end";
        }
    }
    EXPECT_TRUE(ring->mixedLabel->ActiveSelf()) << "Mixed!";
    EXPECT_EQ(Playing("Mixed"), 1);
    // The layers stay separate objects after stirring, so being blended means that each is drawn
    // in the colour of the lowest one.
    for (int layer = 1; layer < charge->LayerCount(); ++layer)
        EXPECT_EQ(charge->DrawnColour(layer), charge->DrawnColour(0)) << "one colour once stirred";
}

TEST_F(FillingSceneTest, AStirFinishedJustAsTheRingWasShownAgainDoesNotPopIntoTheNewStir) {
    CraftTube(0);
    FillAll(1);
    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    auto* ring = Screen().GetComponentInChildren<Fireworks::Content::StirProgress>();
    ASSERT_NE(ring, nullptr);
    // The stirs are reported directly and no frame passes between them, so the ring is complete
    // while its closing pop is still to come.
    for (int i = 0; i < ring->stirsToMix; ++i) ring->OnStir();
    // Shown again before the last round's pop: a fresh ring, and the old pop goes with the old stir.
    ring->GetGameObject().SetActive(false);
    ring->GetGameObject().SetActive(true);
    // Leaves time for a leftover pop to show up. Checking at once would pass even if one were
    // still waiting.
    StepSeconds(1.0f);
    EXPECT_EQ(ring->Stirs(), 0);
    EXPECT_FALSE(ring->mixedLabel->ActiveSelf());
    EXPECT_EQ(Playing("Mixed"), 0);
}

TEST_F(FillingSceneTest, TheMixingScreensMenuLeavesMidStirAndTheNextCraftStirsFromTheStart) {
    CraftTube(0);
    FillAll(1);
    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    Engine::Ref<Engine::Transform> container(Filling().CurrentPowderChargeContainer());
    Swipe({540, 1100}, {540, 800}, 6);
    StepSeconds(0.5f);
    Swipe({390, 900}, {690, 900}, 6);
    // Shorter than the half second other tests allow for a stir, so the menu is opened while the
    // spoon is still at work.
    StepSeconds(0.2f);
    // Makes sure the spoon really is down; otherwise the check after the next craft, that it
    // starts raised, would prove nothing.
    ASSERT_NE(SpoonState(), "Raised");

    Tap("ButtonMenu");
    StepSeconds(0.5f);
    TapShown("ButtonLeave");
    Wait();
    EXPECT_EQ(FrontScreen(), "StartScreen");
    EXPECT_FALSE(container) << "the half-stirred powder goes with the craft";
    EXPECT_FALSE(Spoon().GetGameObject().ActiveSelf());

    // A new craft finds the spoon raised and needs the whole stir again.
    CraftTube(0);
    FillAll(1);
    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    EXPECT_EQ(SpoonState(), "Raised");
    StirToTheEnd();
    Wait();
    // StirToTheEnd makes no more than the usual number of stirs, so it also shows that the new
    // craft isn't left in some half-finished state that ignores swipes.
    EXPECT_NE(stages->GetCurrentStageName(), "StageMixing") << "the stir finished and crafting went on";
}

TEST_F(FillingSceneTest, SwipesDriveTheSpoonAndItsEndFliesTheContainerIntoTheTube) {
    CraftTube(0);
    FillAll(1);
    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    Engine::GameObject* lower = Screen().GetTransform().Find("TutorialMixingLower")
                                    ? &Screen().GetTransform().Find("TutorialMixingLower")->GetGameObject()
                                    : nullptr;
    Engine::GameObject* stir = Screen().GetTransform().Find("TutorialMixingStir")
                                   ? &Screen().GetTransform().Find("TutorialMixingStir")->GetGameObject()
                                   : nullptr;
    ASSERT_TRUE(lower && stir);
    EXPECT_TRUE(lower->ActiveSelf());
    EXPECT_FALSE(stir->ActiveSelf());

    // With the spoon raised only a downward swipe counts, so this one must change neither the
    // spoon nor the hint.
    Swipe({540, 800}, {540, 1100}, 6);  // upwards
    StepSeconds(0.3f);
    EXPECT_EQ(SpoonState(), "Raised");
    EXPECT_TRUE(lower->ActiveSelf());
    Swipe({540, 1100}, {540, 800}, 6);  // downwards
    EXPECT_EQ(SpoonState(), "Lower") << "the spoon goes down at once";
    EXPECT_FALSE(lower->ActiveSelf());
    EXPECT_TRUE(stir->ActiveSelf()) << "now the stir is shown";
    StepSeconds(0.5f);
    ASSERT_EQ(SpoonState(), "Ready0");

    // Each of the three breaks one rule. This one covers 130 of 1080 pixels, or 0.12 of the width,
    // just like the accepted swipe below, but takes 30 frames. The next covers only 20 pixels. The
    // last covers 108 of 1080 across and 192 of 1920 up, 0.1 both ways, and a tie doesn't count as
    // sideways.
    Swipe({400, 900}, {530, 910}, 30);   // right but slow: half a second
    Swipe({540, 900}, {560, 905}, 3);    // quick but short
    Swipe({400, 1000}, {508, 1192}, 6);  // as far across as up, in screen fractions: vertical
    StepSeconds(0.3f);
    EXPECT_EQ(SpoonState(), "Ready0") << "none of these stirs";
    EXPECT_TRUE(stir->ActiveSelf());

    // Twelve frames are 0.2 s, and the 40 pixels of rise are only about 0.02 of the height, so the
    // swipe is quick, long and clearly sideways.
    Swipe({480, 900}, {610, 940}, 12);  // 0.12 of the width in 0.2 s
    EXPECT_EQ(SpoonState(), "StirRight0") << "a stir answers at once";
    EXPECT_FALSE(stir->ActiveSelf());
    StepSeconds(0.5f);
    // All three go left: together with the first one they make four stirs, and the direction
    // doesn't have to alternate.
    for (int i = 0; i < 3; ++i) {
        Swipe({700, 900}, {400, 900}, 6);
        StepSeconds(0.5f);
    }
    // The spoon lifts out; its end sends the container into the tube.
    Engine::Ref<Engine::Transform> container(Filling().CurrentPowderChargeContainer());
    ASSERT_TRUE(container);
    // Before its flight the container stands at the top of the scene, so finding it under the tube
    // later shows that it was handed over.
    EXPECT_EQ(container->Parent(), nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(stages->GetCurrentStageName(), "StageMixing") << "the next stage waits for the flight";
    StepSeconds(1.2f);
    EXPECT_EQ(container->Parent(), tube) << "it travels with the rocket";
    const glm::vec3 charge = tube->Find("PowderCharge")->Position();
    // Being a child of the tube isn't enough: the container must also have landed on the tube's
    // own marker, with a small allowance for rounding.
    EXPECT_LT(glm::distance(container->Position(), charge), 1e-3f);
    EXPECT_EQ(stages->GetCurrentStageName(), "StageSelectCap");
    EXPECT_FALSE(Spoon().GetGameObject().ActiveSelf());
}

TEST_F(FillingSceneTest, ACupTappedInTheStripIsPouredTheStepShowsThePickAndTheTableGlowsForADrag) {
    CraftTube(0);
    EXPECT_EQ(Counter(), "") << "one filling needs no count";
    Engine::GameObject& hand = Part("TutorialHand");
    EXPECT_TRUE(hand.ActiveSelf()) << "the first cup is shown";
    EXPECT_EQ(Glow(), 0.0f);

    PointerDriver pointer(*scene);
    // The pointer stays down after the move, so the glow is read while the drag is still going on.
    pointer.Down(Cell(0)).MoveTo(Cell(0) + glm::vec2(0, 200), 6).MoveTo(kTable, 10).Wait(12);
    EXPECT_GT(Glow(), 0.3f) << "the drop target glows while a cup is dragged";
    // The same drag goes back over the strip and ends there. That must count as putting the cup
    // back, so the hint for the first cup has to stay.
    pointer.MoveTo(Cell(2), 10).Up().Wait(30);
    EXPECT_EQ(Glow(), 0.0f) << "and stops with the drag";
    EXPECT_EQ(arrivals, 0) << "let go over the strip: nothing was placed";
    EXPECT_TRUE(hand.ActiveSelf());

    const int before = arrivals;
    // DropCup would drag the cup, so the tap is sent directly and the wait for the arrival is
    // repeated here.
    TestSupport::Tap(*scene, Cell(2));
    for (int frame = 0; frame < 60 && arrivals == before; ++frame) StepFrames(1);
    ASSERT_GT(arrivals, before) << "a tap places the cup";
    EXPECT_EQ(Data().indexExplosionForm, 2);
    EXPECT_EQ(Views()[0]->icon->sprite, Fireworks::ItemsDataBase::Instance().fillExplosionForm[2].icon)
        << "the step's slot shows what was picked";
    EXPECT_TRUE(Done(*Views()[0]));
    EXPECT_FALSE(hand.ActiveSelf()) << "learnt with the first cup";
    EXPECT_EQ(StepTitle(), Filling().stepExplosionNumber.name);
}

TEST_F(FillingSceneTest, AFireworkWithTwoFillingsRunsBothFillingsAndBothMixings) {
    CraftTube(3, true);  // the first grand tube, bought with the starting money
    ASSERT_EQ(stages->CraftingData->GetAllFillingData().size(), 2u);
    std::vector<Engine::Ref<Engine::Transform>> containers;
    for (std::size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(stages->GetCurrentStageName(), "StageFilling");
        ASSERT_EQ(FrontScreen(), "FillingScreen");
        // Taken in each pass before the mixing, since each filling has a container of its own.
        containers.emplace_back(Filling().CurrentPowderChargeContainer());
        EXPECT_EQ(Views().size(), 4u);
        EXPECT_EQ(Counter(), pass == 0 ? "Filling 1 of 2" : "Filling 2 of 2");
        EXPECT_FALSE(Shown("ButtonContinue")) << "a new filling starts empty";
        // The first filling gets cup 1 throughout and the second cup 2, so the stored indices at
        // the end show that neither overwrote the other.
        FillAll(pass + 1);
        Tap("ButtonContinue");
        Wait();
        ASSERT_EQ(stages->GetCurrentStageName(), "StageMixing");
        StirToTheEnd();
        StepSeconds(3.0f);  // the lift, the container's flight, the blend to the next stage
    }
    EXPECT_EQ(stages->GetCurrentStageName(), "StageSelectCap");
    const std::vector<Fireworks::FillingData> fillings = stages->CraftingData->GetAllFillingData();
    EXPECT_EQ(fillings[0].indexExplosionForm, 1);
    EXPECT_EQ(fillings[1].indexExplosionForm, 2);
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_NE(containers[0].Get(), containers[1].Get());
    for (const auto& container : containers) EXPECT_EQ(container->Parent(), tube);
}

// The window of sky bursts the filling as it stands, through its own camera
// on its own layer, over and over; each cup that arrives starts it again with
// what the cup chose.
TEST_F(FillingSceneTest, ThePreviewBurstsTheFillingAsItStandsAndEachCupStartsItAgain) {
    CraftTube(0);
    Fireworks::BurstPreview& preview = Preview();
    ASSERT_TRUE(preview.camera && preview.window && preview.defaultForm);
    Engine::Camera& inset = *preview.camera;
    StepFrames(1);
    EXPECT_EQ(Engine::Camera::Insets(*scene), std::vector<Engine::Camera*>{&inset});
    const Engine::Rect window = preview.window->WorldRect();
    const Engine::Rect drawn = inset.PixelRect();
    const std::pair<float, float> edges[] = {
        {drawn.x, window.x}, {drawn.y, window.y}, {drawn.width, window.width}, {drawn.height, window.height}};
    for (const auto& [got, want] : edges) EXPECT_NEAR(got, want, 0.01f);
    EXPECT_FALSE(Engine::Camera::Main(*scene)->SeesLayer(preview.layer)) << "the main view leaves the preview out";
    // The mask has exactly one bit set, that of the preview's layer; layer 5, for example, would
    // give 32.
    EXPECT_EQ(inset.cullingMask, 1u << preview.layer) << "and the preview sees nothing else";
    EXPECT_EQ(PreviewForms(), std::vector<std::string>{preview.defaultForm->Name()}) << "nothing chosen yet";

    int fired = 0;
    // Added after the first round has begun, so only later bursts are counted.
    preview.onBurst.Add([&fired](Engine::GameObject&) { ++fired; });
    int rounds = preview.Rounds();
    DropCup(2);
    StepFrames(1);
    // The expected number goes up by one with each cup, so a round too many is caught as well as a
    // missing one. That works only while the pauses between cups are too short for the preview to
    // repeat by itself.
    EXPECT_EQ(preview.Rounds(), ++rounds) << "at once";
    EXPECT_EQ(PreviewForms(), std::vector<std::string>{Data().explosionForm->Name()});
    for (const Engine::GameObject* burst : preview.Bursts())
        for (const auto* system : burst->GetComponentsInChildren<Engine::ParticleSystem>(true))
            EXPECT_EQ(system->layer, preview.layer);
    EXPECT_GT(PreviewParticles(), 0u);

    // The count: a volley of that many, one after the other, side by side.
    StepSeconds(1.0f);
    DropCup(3);
    StepFrames(1);
    EXPECT_EQ(preview.Rounds(), ++rounds);
    ASSERT_EQ(preview.Bursts().size(), 4u);
    // The first of the four copies has already gone off with the round, so after this reset
    // exactly three are left to count.
    fired = 0;
    StepSeconds(0.1f);
    EXPECT_EQ(fired, 0) << "the first went off with the round, the next waits its stagger";
    StepSeconds(1.2f);
    EXPECT_EQ(fired, 3);
    std::vector<float> across;
    for (const Engine::GameObject* burst : preview.Bursts()) across.push_back(burst->GetTransform().Position().x);
    // The bursts need not be listed from left to right. Once sorted, each neighbour must be one
    // spread away from the last.
    std::sort(across.begin(), across.end());
    for (std::size_t i = 1; i < across.size(); ++i) EXPECT_NEAR(across[i] - across[i - 1], preview.volleySpread, 1e-3f);

    // The burst colour, then the trail colour, on every copy.
    DropCup(1);
    StepFrames(1);
    EXPECT_EQ(preview.Rounds(), ++rounds);
    for (const Engine::GameObject* burst : preview.Bursts())
        EXPECT_EQ(burst->GetComponent<Fireworks::ExplosionSetter>()->particle->startColor.max, Data().explosionColor);
    StepSeconds(1.0f);
    DropCup(0);
    StepFrames(1);
    EXPECT_EQ(preview.Rounds(), ++rounds);
    for (const Engine::GameObject* burst : preview.Bursts()) {
        const Engine::ParticleSystem& stars = *burst->GetComponent<Fireworks::ExplosionSetter>()->particle;
        // The trail colour is read halfway through the lifetime, while the burst colour is the
        // upper end of the start colour; each cup must change only its own.
        EXPECT_EQ(stars.trail.colorOverLifetime.Evaluate(0.5f), Data().trailColor);
        EXPECT_EQ(stars.startColor.max, Data().explosionColor) << "the earlier choices stay";
    }
    EXPECT_EQ(preview.Bursts().size(), 4u);

    // The same cup again is a new look at it too.
    StepSeconds(1.0f);
    DropCup(0);
    StepFrames(1);
    EXPECT_EQ(preview.Rounds(), ++rounds);

    // Left alone, it goes again once the sky is empty; its sky stays within its budget.
    std::size_t peak = 0;
    // Ten seconds without input. The peak is taken over each frame because the limit must hold at
    // the fullest moment, and more than one new round may begin, hence the plain comparison below.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        StepFrames(1);
        peak = std::max(peak, PreviewParticles());
    }
    EXPECT_GT(preview.Rounds(), rounds);
    EXPECT_LE(peak, static_cast<std::size_t>(preview.particleBudget));

    // Off the screen, the window's sky and its camera go.
    Tap("ButtonContinue");
    Wait();
    ASSERT_EQ(FrontScreen(), "MixingScreen");
    // The camera has to go along with the screen; left active it would still be listed as an inset
    // and drawn over the next stage.
    EXPECT_FALSE(inset.GetGameObject().ActiveSelf());
    EXPECT_TRUE(Engine::Camera::Insets(*scene).empty());
    EXPECT_EQ(PreviewParticles(), 0u);
}

// A round past the budget is thinned evenly: every copy still goes off, with fewer stars.
TEST_F(FillingSceneTest, APreviewRoundPastItsParticleBudgetIsThinnedAndStillBurstsEveryCopy) {
    CraftTube(0);
    Fireworks::BurstPreview& preview = Preview();
    // Lowered before the first cup, so the rounds started by the cups below already have to keep
    // to it.
    preview.particleBudget = 200;
    DropCup(0);
    StepSeconds(1.0f);
    DropCup(3);  // four copies of the first form
    StepFrames(1);
    ASSERT_EQ(preview.Bursts().size(), 4u);
    std::vector<Engine::Ref<Engine::ParticleSystem>> stars;
    // Adds up the most particles each system may hold, child systems included, over all copies.
    // Four copies sharing 200 leaves about 50 for each.
    int capacity = 0;
    for (const Engine::GameObject* burst : preview.Bursts()) {
        stars.emplace_back(burst->GetComponent<Fireworks::ExplosionSetter>()->particle.Get());
        for (const auto* system : burst->GetComponentsInChildren<Engine::ParticleSystem>(true))
            capacity += system->maxParticles;
    }
    EXPECT_LE(capacity, 200);
    // The peak is the total in the sky and must stay low; the other is the highest count in a
    // single main system and must not shrink to nothing.
    std::size_t peak = 0, most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        StepFrames(1);
        peak = std::max(peak, PreviewParticles());
        // A burst may remove itself during these frames, in which case its reference is empty and
        // counts as 0.
        for (const auto& system : stars) most = std::max(most, system ? system->ParticleCount() : 0u);
    }
    EXPECT_LE(peak, 200u);
    EXPECT_GT(most, 10u) << "each copy still bursts";
}

}  // namespace
