// The browser front end's plain parts, run under node in the web build.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/web/AudioQueue.h"
#include "app/web/PageClipboard.h"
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

// A paste the page answers later reaches the game once, at a frame's start, and never after a "no".
TEST(PageClipboardTest, APasteArrivesOnceAtTheNextDeliveryAndANoEndsTheRequest) {
    int reads = 0;
    std::string copied;
    App::Web::PageClipboard clipboard({.write =
                                           [&](const std::string& t) {
                                               copied = t;
                                               return true;
                                           },
                                       .held = [&] { return copied; },
                                       .read = [&] { ++reads; }});
    EXPECT_TRUE(clipboard.SetText("K3Y"));
    EXPECT_EQ(clipboard.GetText(), "K3Y");

    std::vector<std::string> got;
    clipboard.RequestText([&](const std::string& t) { got.push_back(t); });
    EXPECT_EQ(reads, 1);
    clipboard.Deliver();
    EXPECT_TRUE(got.empty()) << "nothing has come yet";
    clipboard.Arrived(std::string("PASTED"));
    EXPECT_TRUE(got.empty()) << "not from the page's own callback";
    clipboard.Deliver();
    clipboard.Deliver();
    EXPECT_EQ(got, std::vector<std::string>{"PASTED"});
    clipboard.Arrived(std::string("STRAY"));
    clipboard.Deliver();
    EXPECT_EQ(got.size(), 1u) << "an answer nobody waits for is dropped";

    clipboard.RequestText([&](const std::string& t) { got.push_back("old " + t); });
    clipboard.RequestText([&](const std::string& t) { got.push_back("new " + t); });
    clipboard.Arrived(std::string("X"));
    clipboard.Deliver();
    EXPECT_EQ(got.back(), "new X") << "a newer request replaces the one waiting";

    clipboard.RequestText([&](const std::string& t) { got.push_back(t); });
    clipboard.Arrived(std::nullopt);
    clipboard.Arrived(std::string("LATE"));
    clipboard.Deliver();
    EXPECT_FALSE(clipboard.Waiting());
    EXPECT_EQ(got.size(), 2u) << "the player said no";
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
