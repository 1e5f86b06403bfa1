/*
 * Checks a tutorial hand's looping gesture and its saved completion state by stepping a scene in
 * frames of 0.05 s, so 20 frames make one second. The fixture builds a canvas with two points and,
 * on request, hands that travel between them. Each test activates its hands, ticks the scene and
 * reads back position, sprite, sequence or saved key.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/save/SaveManager.h"
#include "game/stages/TutorialHand.h"
#include "tests/support/SceneFixture.h"

namespace {

using Fireworks::TutorialHand;
using Tamber::Save::SaveManager;

class TutorialHandTest : public TestSupport::SceneFixture {
protected:
    TutorialHandTest() {
        canvas = &scene->CreateObject<Engine::RectTransform>("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        first = &Point("First", {100, 200});
        last = &Point("Last", {700, 900});
    }

    Engine::RectTransform& Point(const char* name, glm::vec2 at) {
        auto& go = scene->CreateObject<Engine::RectTransform>(name, &canvas->GetTransform());
        auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetSizeDelta({10, 10});
        rect.SetAnchoredPosition(at);
        return rect;
    }
    // A hand whose object starts inactive, so it starts when a test shows it.
    TutorialHand& Hand(const std::string& key) {
        auto& go = scene->CreateObject<Engine::RectTransform>("Hand", &canvas->GetTransform());
        // Switched off before the component is added, because the key, sprites and points it needs
        // are only filled in further down.
        go.SetActive(false);
        auto& hand = go.AddComponent<TutorialHand>();
        hand.saveKey = key;
        hand.icon = &go.AddComponent<Engine::Image>();
        hand.tapOn = &on;
        hand.tapOff = &off;
        hand.firstPoint = first;
        hand.lastPoint = last;
        return hand;
    }
    static glm::vec2 At(const Engine::Component& c) { return glm::vec2(c.GetTransform().Position()); }

    Engine::GameObject* canvas = nullptr;
    Engine::RectTransform* first = nullptr;
    Engine::RectTransform* last = nullptr;
    // Both sprites stay empty: the tests compare addresses, so they only have to be two distinct
    // objects.
    const Engine::Sprite on{};
    const Engine::Sprite off{};
};

TEST_F(TutorialHandTest, LoopsTheGesturePressedThereLiftedBackInTwoSeconds) {
    TutorialHand& hand = Hand("Tutorial");
    hand.GetGameObject().SetActive(true);
    StepFrames(1, 0.05f);  // Start: placed at the first point
    EXPECT_EQ(At(hand), At(*first));
    StepFrames(1, 0.05f);
    EXPECT_EQ(hand.icon->sprite, &on);
    // The start frame only places the hand; the frame after it and these 19 make 20 frames of 0.05
    // s, the first second of movement.
    StepFrames(19, 0.05f);  // 1 s of moving
    EXPECT_EQ(At(hand), At(*last));
    EXPECT_EQ(hand.icon->sprite, &off);
    StepFrames(20, 0.05f);
    EXPECT_EQ(At(hand), At(*first)) << "one loop is 2 s";
    // Ten frames are 0.5 s into the second loop, halfway to the last point, where the hand is
    // pressed again.
    StepFrames(10, 0.05f);
    EXPECT_EQ(hand.icon->sprite, &on) << "and it loops";
    EXPECT_TRUE(hand.sequence.IsActive());
}

TEST_F(TutorialHandTest, CompletingIsPermanentAndSharedByHandsOfOneKey) {
    TutorialHand& learnt = Hand("Tutorial");
    TutorialHand& later = Hand("Tutorial");
    learnt.GetGameObject().SetActive(true);
    // Two frames, so that the hand has started and its sequence is under way when it is completed.
    StepFrames(2, 0.05f);
    learnt.Complete();
    EXPECT_FALSE(learnt.GetGameObject().ActiveSelf());
    EXPECT_FALSE(learnt.sequence.IsActive());
    EXPECT_TRUE(SaveManager::GetKey("Tutorial", false));

    // This hand existed before the other was completed but had never been active; it finds the
    // shared key set on its first frame.
    later.GetGameObject().SetActive(true);
    StepFrames(1, 0.05f);
    EXPECT_FALSE(later.GetGameObject().ActiveSelf()) << "learnt together";
    EXPECT_FALSE(later.sequence.IsActive()) << "no sequence for a learnt hand";
    later.Complete();  // repeats the write, nothing else
    EXPECT_TRUE(later.IsComplete());
}

TEST_F(TutorialHandTest, HandsWithTheirOwnKeysAreLearntApart) {
    TutorialHand& down = Hand("TutorialDown");
    TutorialHand& stir = Hand("TutorialStir");
    down.GetGameObject().SetActive(true);
    stir.GetGameObject().SetActive(true);
    StepFrames(1, 0.05f);
    down.Complete();
    EXPECT_FALSE(stir.IsComplete());
    EXPECT_TRUE(stir.GetGameObject().ActiveSelf());
}

}  // namespace
