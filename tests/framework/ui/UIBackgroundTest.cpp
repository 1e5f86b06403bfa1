/*
 * Checks how the single shared background image follows the current screen: it takes the colour
 * and sprite of a screen that has a ScreenBackground and fades out for one that has none. Its fade
 * is separate from the screens' own fades.
 */
#include <gtest/gtest.h>

#include "tests/framework/ui/UIManagerFixture.h"

namespace {

using namespace UIManagerTests;

class UIBackground : public UIManagerFixture {};

TEST_F(UIBackground, AScreenWithARedBackgroundTurnsTheSharedBackgroundRed) {
    Begin();
    UIManager::ShowScreen(redScreen);
    EXPECT_EQ(backgroundScreenImage->Color(), kRed);
    EXPECT_EQ(backgroundScreenImage->sprite, &kPicture);
    Settle();
    EXPECT_TRUE(Shown(*backgroundScreen));
}

TEST_F(UIBackground, TheSharedBackgroundFadesInStaysAndFadesOut) {
    Begin();
    UIManager::ShowScreen(redScreen);
    Settle();
    ASSERT_TRUE(Shown(*backgroundScreen));

    UIManager::ShowScreen(blueScreen);  // both have backgrounds: only the picture changes
    // Six frames make 0.3 s, longer than a 0.2 s transition, so a fade of the background would
    // show up as an alpha below 1.
    for (int frame = 0; frame < 6; ++frame) {
        StepFrames(1, kStep);
        EXPECT_EQ(Alpha(*backgroundScreen), 1.0f) << "frame " << frame;
    }
    EXPECT_EQ(backgroundScreenImage->Color(), kBlue);
    EXPECT_EQ(backgroundScreenImage->sprite, nullptr);

    UIManager::ShowScreen(plainScreen);  // no background: it fades out
    // The first step of a fade leaves the alpha at its start, so three steps read 1.0, 0.75, 0.5.
    StepFrames(3, kStep);
    EXPECT_EQ(Alpha(*backgroundScreen), 0.5f);
    Settle();
    EXPECT_FALSE(backgroundScreen->ActiveSelf());
    EXPECT_EQ(backgroundScreenImage->Color(), kBlue) << "a screen without one leaves the picture as it was";

    UIManager::ShowScreen(redScreen);
    Settle();
    EXPECT_TRUE(Shown(*backgroundScreen));
    EXPECT_EQ(backgroundScreenImage->Color(), kRed);
}

TEST_F(UIBackground, ABackgroundInMidFadeIsLeftAlone) {
    Begin();
    UIManager::ShowScreen(redScreen);
    StepFrames(2, kStep);
    // The fade-in has reached only 0.25, so the hide request is dropped, and the background stays
    // up behind a screen that has none.
    UIManager::ShowScreen(plainScreen);  // the background is neither fully in nor fully out
    Settle();
    EXPECT_TRUE(Shown(*backgroundScreen)) << "its fade-in finished as it started";
}

}  // namespace
