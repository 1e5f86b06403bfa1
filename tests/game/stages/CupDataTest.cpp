/*
 * Steps a cup's pour through small fixed frames and checks when lumps leave, when the powder sound
 * ends and when the cup disappears. The same fixture also serves to check that a preview changes
 * one cup's label and not the shared material. Cups destroy themselves at the end of a pour, so
 * the tests watch them through Refs or stop reading them before that moment.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/game/stages/FillingFixture.h"

namespace FillingTests {
namespace {

class CupDataTest : public FillingFixture {
protected:
    CupDataTest() { target = &Create("Target").GetTransform(); }
    Engine::Transform* target = nullptr;
};

struct PourCase {
    int lumps;
    float soundStops;  // seconds after the pour began
    float goneAt;
};

// Samples at 0.05 s, so each moment is checked just before and just after.
TEST_F(CupDataTest, PourSpawnsItsLumpsThenStopsTheSoundThenShrinksAway) {
    // Lumps leave 0.1 s apart, the first at once: five need (5 - 1) * 0.1 = 0.4 s, then the cup
    // takes another 0.4 s to go, hence 0.8. A cup with no lumps keeps the times of one lump.
    const PourCase cases[] = {{5, 0.4f, 0.8f}, {1, 0.0f, 0.4f}, {0, 0.0f, 0.4f}};
    for (const PourCase& c : cases) {
        SCOPED_TRACE(c.lumps);
        Fireworks::CupData& cup = SpawnCup({0, 1, 0});
        cup.numberViewsForAnimation = c.lumps;
        // The plain reference dangles once the cup is destroyed; the Ref turns false instead.
        Engine::Ref<Engine::GameObject> cupObject(&cup.GetGameObject());
        // The counter belongs to the fixture and would carry over from the case before.
        lumpsMade = 0;
        cup.Pour(target);
        for (float t = 0.0f; t < c.goneAt + 0.2f; t += 0.05f) {
            // At t = 0.25 this is 1 + int(2.6) = 3 lumps. The added 0.01 keeps a sum such as 0.3,
            // which may fall just short in floating point, from rounding down a lump too far.
            EXPECT_EQ(lumpsMade, std::min(c.lumps, 1 + static_cast<int>((t + 0.01f) / 0.1f))) << t;
            EXPECT_LE(Lumps(), 2) << "each lump lands before the one after next leaves, at " << t;
            if (t < c.soundStops - 0.01f) {
                EXPECT_EQ(PowderSources(), 1) << t;
            }
            // The margin of 0.06 is just over one 0.05 step, so the sound may end in the frame
            // after its nominal time.
            if (t > c.soundStops + 0.06f) {
                EXPECT_EQ(PowderSources(), 0) << t;
            }
            if (t < c.goneAt - 0.06f) {
                EXPECT_TRUE(cupObject) << t;
            }
            StepFrames(1, 0.05f);
        }
        EXPECT_EQ(lumpsMade, c.lumps);
        EXPECT_FALSE(cupObject) << "gone after its shrink";
        EXPECT_EQ(Lumps(), 0);
    }
}

TEST_F(CupDataTest, LumpsFlyFromTheSpoutToTheFinishAndTheCupShrinksOntoItsGrip) {
    target->SetPosition({4, 0, 0});
    Fireworks::CupData& cup = SpawnCup({0, 2, 0});
    cup.numberViewsForAnimation = 1;
    cup.Pour(target);
    // Found before any frame has run, so the first lump must be spawned inside Pour itself.
    Engine::Ref<Engine::GameObject> flying(scene->Find("Lump"));
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->GetTransform().Position(), glm::vec3(0, 3, 0)) << "leaves from the spawn point";
    // At 0.09 s the lump must be within 0.05 of x 4, and three frames later, at 0.12 s, it must be
    // gone.
    StepFrames(9, 0.01f);
    EXPECT_NEAR(flying->GetTransform().Position().x, 4.0f, 0.05f);
    StepFrames(3, 0.01f);
    EXPECT_FALSE(flying) << "destroyed on arrival";
    // 9 + 3 + 22 frames make 0.34 s, before the 0.4 s at which a one-lump cup vanishes, so reading
    // the cup is still valid.
    StepFrames(22, 0.01f);
    // Halfway through the shrink: smaller, and moving by minus the grip offset (down onto the grip).
    EXPECT_LT(cup.GetTransform().LocalScale().x, 1.0f);
    EXPECT_LT(cup.GetTransform().Position().y, 2.0f);
}

TEST_F(CupDataTest, TwoCupsEachStopTheirOwnPowderSound) {
    Fireworks::CupData& first = SpawnCup();
    Fireworks::CupData& second = SpawnCup();
    // The last of ten lumps leaves at 0.9 s, so this sound is still on at the 0.55 s check and off
    // at 1.05 s.
    second.numberViewsForAnimation = 10;  // pours a whole second
    first.Pour(target);
    second.Pour(target);
    StepFrames(1, 0.05f);
    EXPECT_EQ(PowderSources(), 2);
    StepFrames(10, 0.05f);
    EXPECT_EQ(PowderSources(), 1) << "the short pour is done, the long one still hisses";
    StepFrames(10, 0.05f);
    EXPECT_EQ(PowderSources(), 0);
}

TEST_F(CupDataTest, PreviewGoesOnTheCupsOwnLabelAtTheIconsRectangle) {
    Engine::Texture atlas("Icons", 512, 256);
    const Engine::Sprite icon(&atlas, {128, 64, 64, 32}, "Icon");
    Fireworks::CupData& cup = SpawnCup();
    Fireworks::CupData& other = SpawnCup();
    cup.SetPreview(&icon);

    const auto& slots = cup.meshRenderer->SharedMaterials();
    ASSERT_EQ(slots.size(), 2u);
    const Engine::Material& own = *slots[1];
    EXPECT_NE(&own, &label);
    EXPECT_EQ(own.MainTexture(), &atlas);
    EXPECT_EQ(own.GetVector("_Size"), glm::vec4(64, 32, 0, 0));
    // Scale first, then offset, as fractions of the 512 by 256 atlas: 64/512 and 32/256 are both
    // 0.125, 128/512 and 64/256 are both 0.25.
    EXPECT_EQ(own.GetVector("_MainTex_ST"), glm::vec4(0.125f, 0.125f, 0.25f, 0.25f));
    EXPECT_EQ(label.MainTexture(), nullptr) << "the template's material is untouched";
    EXPECT_EQ(other.meshRenderer->SharedMaterials()[1], &label) << "and so is every other cup";
}

}  // namespace
}  // namespace FillingTests
