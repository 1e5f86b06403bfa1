/*
 * Checks which addresses the platform hands to its link launcher, how a launched program receives
 * one, and how the safe area is computed. The first test uses a recording launcher; the second
 * starts a real script and reads what it wrote, so it depends on a working /bin/sh.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Platform;

using TestSupport::RecordingLauncher;

TEST(Platform, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"https://play.example.com/store/apps/details?id=com.a.b&hl=en", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"ftp://example.com", false},
        {"", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nsecond-line", false},
    };
    // Declared before the platform, so it outlives the launcher that appends to it.
    std::vector<std::string> opened;
    Platform platform;
    platform.SetLinkLauncher(std::make_unique<RecordingLauncher>(opened));
    for (const auto& c : cases) {
        Engine::ScopedLogCapture capture;
        EXPECT_EQ(platform.OpenURL(c.url), c.opens) << c.url;
        // A refusal says so in one log line, an opened address in none.
        EXPECT_EQ(capture.Lines().size(), c.opens ? 0u : 1u) << c.url;
    }
    EXPECT_EQ(opened, (std::vector<std::string>{cases[0].url, cases[1].url, cases[2].url}));
}

TEST(Platform, SpawnedLauncherGetsTheAddressAsOneArgument) {
    TestSupport::TempDir dir;
    const std::string out = dir.Path() + "/args.txt";
    const std::string script = dir.Path() + "/fake-browser";
    {
        std::ofstream s(script);
        // Written to a temporary name and renamed, so the polling loop cannot see a half-written
        // file.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".tmp\" && mv \"" << out << ".tmp\" \"" << out
          << "\"\n";
    }
    chmod(script.c_str(), 0755);
    // Full of shell syntax: evaluated by a shell, it would be split into commands or create the
    // pwned file.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}" + dir.Path() + "/pwned);c=`id`|x";

    Platform platform;
    platform.SetLinkLauncher(std::make_unique<Engine::SpawnLinkLauncher>(script));
    ASSERT_TRUE(platform.OpenURL(url));
    // The script runs on its own, so wait for its output, at most 500 times 10 ms, or about 5 s.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/pwned"));
}

TEST(Platform, SafeAreaComesFromInsetsAndFollowsResizes) {
    Platform platform;
    platform.SetScreenSize(1080, 1920);
    EXPECT_EQ(platform.SafeArea(), (Engine::Rect{0, 0, 1080, 1920}));
    platform.SetSafeAreaInsets(0, 90, 0, 40);
    // The fourth inset moves y up to 40, and the height loses both: 1920 - 90 - 40 = 1790.
    EXPECT_EQ(platform.SafeArea(), (Engine::Rect{0, 40, 1080, 1790}));
    platform.SetScreenSize(540, 960);
    EXPECT_EQ(platform.SafeArea(), (Engine::Rect{0, 40, 540, 830}));
    // 300 + 300 exceeds the width of 540, so the whole screen comes back.
    platform.SetSafeAreaInsets(300, 0, 300, 0);
    EXPECT_EQ(platform.SafeArea(), (Engine::Rect{0, 0, 540, 960})) << "insets that leave nothing are ignored";
}

}  // namespace
