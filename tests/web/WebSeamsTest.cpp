// The browser front end's plain parts, run under node in the web build.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/web/AudioQueue.h"
#include "app/web/PageOptions.h"

namespace {

TEST(AudioQueueTest, KeepsAboutATenthOfASecondQueuedAheadOfTheWorklet) {
    App::Web::AudioQueue queue(48000);
    EXPECT_EQ(queue.LeadFrames(), 4800);
    EXPECT_EQ(queue.FramesWanted(), 4800);  // the first frame fills the lead
    queue.Sent(4800);
    EXPECT_EQ(queue.FramesWanted(), 0);
    queue.Played(800);  // one frame of a 60 Hz game later
    EXPECT_EQ(queue.FramesWanted(), 800);
    queue.Sent(800);
    // A long stall (a hidden tab): the worklet played all and more; the game
    // renders one lead, not the whole time away.
    queue.Played(1000000);
    EXPECT_EQ(queue.Queued(), 0);
    EXPECT_EQ(queue.FramesWanted(), 4800);
    queue.Sent(4800);
    // A stale report (older than the last) changes nothing.
    queue.Played(10);
    EXPECT_EQ(queue.Queued(), 4800);
    EXPECT_EQ(queue.FramesWanted(), 0);
}

TEST(PageOptionsTest, ReadsTheDesktopOptionsThatMakeSenseInAnAddress) {
    struct Case {
        const char* query;
        bool autoplay;
        std::uint64_t seed;
        int top;
    };
    const std::uint64_t defaultSeed = App::Web::PageOptions{}.seed;
    const Case cases[] = {
        {"", false, defaultSeed, 0},
        {"?autoplay", true, defaultSeed, 0},
        {"?autoplay=0&seed=7", false, 7, 0},
        {"?seed=12&autoplay=1&safe-area=0,44,0,34", true, 12, 44},
        {"?safe-area=0%2C20%2C0%2C0", false, defaultSeed, 20},
        {"?seed=-3&safe-area=1,2,3", false, defaultSeed, 0},  // malformed: defaults
        {"?seed=9x&safe-area=0,-5,0,0&other=1", false, defaultSeed, 0},
        {"?steps=61", false, defaultSeed, 0},
    };
    for (const Case& c : cases) {
        const App::Web::PageOptions options = App::Web::ParsePageQuery(c.query);
        EXPECT_EQ(options.autoplay, c.autoplay) << c.query;
        EXPECT_EQ(options.seed, c.seed) << c.query;
        EXPECT_EQ(options.safeArea[1], c.top) << c.query;
        EXPECT_EQ(options.steps, 0) << c.query;
    }
    EXPECT_EQ(App::Web::ParsePageQuery("?autoplay&steps=8").steps, 8);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
