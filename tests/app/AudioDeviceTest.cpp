// The sound card through SDL's stand-in drivers: "dummy" plays to nowhere at
// the real pace, "disk" writes what the card would play to a file.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/AudioDevice.h"
#include "app/AudioRing.h"
#include "tests/support/SceneFixture.h"

namespace {

using App::AudioDevice;
using App::AudioRing;

// Environment variables for the length of a test, restored afterwards.
class ScopedEnv {
public:
    // Each old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change. A variable that was not set is kept as nullopt, which differs
    // from one set to empty text.
    ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    // A variable that did not exist before is removed again, not left behind empty.
    ~ScopedEnv() {
        for (const auto& [name, old] : saved) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // A copy would restore the same variables a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The card's thread runs at its own pace; a generous deadline only stops a
// broken device from hanging the test.
template <class Condition>
bool WaitFor(Condition done) {
    // The steady clock keeps the deadline right even if the system time is changed. The condition
    // runs on the calling thread about once a millisecond, so it may do work of its own, as the
    // feeding test does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(AudioDeviceDrain, ClampsWhatIsQueuedAndFillsTheRestWithSilence) {
    AudioRing ring(8);
    const float in[] = {0.25f, -0.5f, 3.0f, -2.0f, NAN, INFINITY};
    // Six floats make three frames, each a left and a right sample.
    ring.Write(in, 3);
    // 7.0 lies outside the range Drain writes, so any sample still holding it was not touched.
    std::vector<float> out(2 * 5, 7.0f);

    // The result counts the frames that had to be filled with silence: one frame is asked for and
    // three are queued, so none.
    EXPECT_EQ(AudioDevice::Drain(ring, out.data(), 1), 0u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 2), (std::vector<float>{0.25f, -0.5f}));
    EXPECT_EQ(out[2], 7.0f) << "a buffer of one frame is filled no further";

    // Two frames are left for a request of five, so three are silent. The values 3.0 and -2.0 are
    // clamped to 1 and -1, NaN becomes 0 and infinity becomes 1.
    EXPECT_EQ(AudioDevice::Drain(ring, out.data(), 5), 3u);
    EXPECT_EQ(out, (std::vector<float>{1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));

    std::fill(out.begin(), out.end(), 7.0f);
    EXPECT_EQ(AudioDevice::Drain(ring, out.data(), 5), 5u);
    EXPECT_EQ(out, std::vector<float>(2 * 5, 0.0f)) << "a dry ring never replays what was played";
}

TEST(AudioDevice, WithoutADriverTheGameGoesOnSilently) {
    ScopedEnv env{{"SDL_AUDIODRIVER", "nonexistent"}};
    // Video may fail to start on a machine without a display, so the check on it below runs only
    // if this worked.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    std::string error;
    EXPECT_EQ(AudioDevice::Open(&error), nullptr);
    EXPECT_NE(error.find("no sound output"), std::string::npos) << error;
    EXPECT_NE(error.find("nonexistent"), std::string::npos) << "SDL's reason is passed on: " << error;
    // A failed open must also shut down the audio side of SDL that it tried to start.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    if (video) {
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window's side of SDL is left alone";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The caller may pass no place for the reason.
    EXPECT_EQ(AudioDevice::Open(nullptr), nullptr);
}

TEST(AudioDevice, FeedKeepsTheLeadQueuedAndTheCardCountsWhatWentMissing) {
    ScopedEnv env{{"SDL_AUDIODRIVER", "dummy"}};
    std::string error;
    auto card = AudioDevice::Open(&error);
    ASSERT_NE(card, nullptr) << error;
    EXPECT_EQ(card->Rate(), AudioDevice::kWantedRate);
    const std::size_t lead = card->LeadFrames();
    // A twentieth of the rate is 50 ms of sound, the least the queue must hold.
    EXPECT_GE(lead, static_cast<std::size_t>(AudioDevice::kWantedRate / 20));

    // Until the game feeds it, the card plays nothing, so a slow start is no underrun.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(card->SilentFrames(), 0u);

    std::size_t rendered = 0;
    const auto render = [&](float* out, int frames) {
        std::fill(out, out + 2 * frames, 0.1f);
        rendered += static_cast<std::size_t>(frames);
    };
    card->Feed(render);
    // Nothing was queued before, so the first Feed asks for the whole lead.
    EXPECT_EQ(rendered, lead);
    EXPECT_EQ(card->QueuedFrames(), lead);

    // Fed like the game's frames: topped up as the card takes, never past the lead.
    const bool kept = WaitFor([&] {
        card->Feed(render);
        EXPECT_LE(card->QueuedFrames(), lead);
        // At most one lead is still queued, so reaching three leads rendered proves that the card
        // has taken at least two.
        return rendered >= 3 * lead;
    });
    EXPECT_TRUE(kept) << "the card stopped taking frames after " << rendered;

    // A game that stops feeding: the card plays silence and counts it.
    EXPECT_TRUE(WaitFor([&] { return card->SilentFrames() > 0; }));
    EXPECT_EQ(card->QueuedFrames(), 0u);
}

// Every frame has its own values until clamping sets in, and the channels differ in sign, so lost,
// repeated or swapped samples show. The first is 0.001, not zero, so the search for the start can
// find it. Right passes -1 from frame 500 (-1.002) and left passes 1 from frame 1000.
float Left(std::size_t n) { return 0.001f * static_cast<float>(n + 1); }
float Right(std::size_t n) { return -2.0f * Left(n); }

TEST(AudioDevice, TheCardPlaysTheGamesFramesClampedThenSilence) {
    TestSupport::TempDir dir;
    const std::string file = dir.Path() + "/card.raw";
    std::size_t lead = 0;
    {
        // Declared before the card, so the card is closed before the variables are restored.
        ScopedEnv env{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file}};
        std::string error;
        auto card = AudioDevice::Open(&error);
        ASSERT_NE(card, nullptr) << error;
        lead = card->LeadFrames();
        // The count lives outside the callback, so numbering would carry on if Feed asked in
        // several pieces.
        std::size_t next = 0;
        card->Feed([&](float* out, int frames) {
            for (int i = 0; i < frames; ++i, ++next) {
                out[2 * i] = Left(next);
                out[2 * i + 1] = Right(next);
            }
        });
        // Silence is counted only once the queue has run dry, so by then the whole lead has been
        // played.
        ASSERT_TRUE(WaitFor([&] { return card->SilentFrames() > 0; }));
    }  // closing the device finishes the file

    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> played(bytes.size() / sizeof(float));
    // Copying the bytes avoids reading floats through a char pointer.
    std::memcpy(played.data(), bytes.data(), played.size() * sizeof(float));
    // Silence from before the first Feed may come first.
    const auto start = std::find_if(played.begin(), played.end(), [](float s) { return s != 0.0f; });
    ASSERT_NE(start, played.end()) << "nothing but silence reached the card";
    const std::size_t at = static_cast<std::size_t>(start - played.begin());
    // Left samples sit at even positions, so the first sound must start on one.
    ASSERT_EQ(at % 2, 0u) << "the channels are out of step";
    ASSERT_GT(played.size(), at + 2 * lead) << "the card played the ring dry, so silence must follow";
    for (std::size_t n = 0; n < lead; ++n) {
        ASSERT_FLOAT_EQ(played[at + 2 * n], std::min(Left(n), 1.0f)) << "frame " << n;
        ASSERT_FLOAT_EQ(played[at + 2 * n + 1], std::max(Right(n), -1.0f)) << "frame " << n;
    }
    EXPECT_EQ(played[at + 2 * lead], 0.0f);
    EXPECT_EQ(played[at + 2 * lead + 1], 0.0f);
}

}  // namespace
