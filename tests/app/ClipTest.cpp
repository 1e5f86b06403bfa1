// Clips on the desktop: the pictures folder found as the XDG rules say, the
// ring of small frames, the animated WebP read back by libwebp's own decoder,
// files that never replace one another, failures that say so, and the GPU
// copy of a frame.
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <webp/demux.h>

#include "app/ClipFile.h"
#include "app/DesktopClipRecorder.h"
#include "app/render/ClipCapture.h"
#include "tests/app/GlTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using State = Engine::ClipSave::EnState;

TEST(ClipFolder, PicturesFolderFollowsUserDirsAndFallsBackToPictures) {
    struct Case {
        const char* text;
        const char* home;
        const char* want;
    };
    // Each row gives the text of a user-dirs file, a home folder and the expected result. The
    // function works on these strings alone, so the cases don't depend on the machine's own
    // settings.
    const Case cases[] = {
        {"", "/home/ann", "/home/ann/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann", "/home/ann/Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"/srv/pics\"\n",
         "/home/ann", "/srv/pics"},
        {"XDG_PICTURES_DIR=\"Pics\"\n", "/home/ann", "/home/ann/Pictures"},         // relative: ignored
        {"#XDG_PICTURES_DIR=\"/srv/pics\"\n", "/home/ann", "/home/ann/Pictures"},   // commented out
        {"XDG_PICTURES_DIR=\"$HOMEWARD/x\"\n", "/home/ann", "/home/ann/Pictures"},  // not $HOME
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" Shots\"", "/home/ann", "/home/ann/My \"Best\" Shots"},
        {"XDG_PICTURES_DIR=$HOME/Bare\n", "/home/ann", "/home/ann/Bare"},
        {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/ann", "/home/ann/b"},  // the last wins
        {"  XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann", "/home/ann"},
        {"XDG_PICTURES_DIR=\"$HOME/Pics\"\n", "", ""},  // no home: nowhere to put it
        {"XDG_PICTURES_DIR=\"/srv/pics\"\n", "", "/srv/pics"},
    };
    for (const Case& c : cases) EXPECT_EQ(App::PicturesDirectoryFrom(c.text, c.home), c.want) << c.text;

    // An empty config folder means .config under the home folder, and so does a relative one,
    // since the XDG rules accept absolute paths only.
    EXPECT_EQ(App::UserDirsFile("/home/ann", ""), "/home/ann/.config/user-dirs.dirs");
    EXPECT_EQ(App::UserDirsFile("/home/ann", "/etc/ann"), "/etc/ann/user-dirs.dirs");
    EXPECT_EQ(App::UserDirsFile("/home/ann", "relative/conf"), "/home/ann/.config/user-dirs.dirs");
}

TEST(ClipFolder, PicturesFolderReadsTheConfigFilesOfThisUser) {
    TestSupport::TempDir home;
    // Copied into strings because a later setenv may invalidate what getenv returned. The raw
    // config pointer is afterwards only compared with null, to tell a variable that was unset from
    // one that was empty.
    const std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", home.Path().c_str(), 1);
    // With this variable still set, the first check would read the real user's config folder
    // instead of the empty temporary home.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(App::PicturesDirectory(), home.Path() + "/Pictures");
    mkdir((home.Path() + "/conf").c_str(), 0700);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the folder is looked up.
    std::ofstream(home.Path() + "/conf/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Snaps\"\n";
    setenv("XDG_CONFIG_HOME", (home.Path() + "/conf").c_str(), 1);
    EXPECT_EQ(App::PicturesDirectory(), home.Path() + "/Snaps");
    setenv("HOME", oldHome.c_str(), 1);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// Returns the bytes unchanged, and an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(ClipFile, NewFilesNeverReplaceOldOnesAndAFolderThatRefusesSaysWhy) {
    TestSupport::TempDir dir;
    std::string first, second, error;
    // The same stem is asked for twice: the first file gets the plain name, the second the suffix
    // -2, and both contents must survive.
    ASSERT_TRUE(App::WriteNewFile(dir.Path(), "clip", "webp", "one", &first, &error)) << error;
    ASSERT_TRUE(App::WriteNewFile(dir.Path(), "clip", "webp", "two", &second, &error)) << error;
    EXPECT_EQ(first, dir.Path() + "/clip.webp");
    EXPECT_EQ(second, dir.Path() + "/clip-2.webp");
    EXPECT_EQ(ReadFile(first), "one");
    EXPECT_EQ(ReadFile(second), "two");

    // An ordinary file stands where the folder should be. That fails for every user, whereas a
    // folder without write permission would not stop root.
    std::ofstream(dir.Path() + "/plain") << "x";
    // A failed write must leave the output path as it was.
    std::string path = "unset";
    EXPECT_FALSE(App::WriteNewFile(dir.Path() + "/plain", "clip", "webp", "three", &path, &error));
    EXPECT_NE(error.find("cannot write into " + dir.Path() + "/plain"), std::string::npos) << error;
    EXPECT_EQ(path, "unset");
    // Time 0 is 1970, or the last day of 1969 in time zones west of Greenwich, so only the century
    // is compared.
    EXPECT_EQ(App::ClipFileStem(0).rfind("fireworks-19", 0), 0u) << App::ClipFileStem(0);
}

// A frame of one colour, as GL hands it over.
std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Four bytes a pixel and no row padding: 270 by 480 takes 518400 bytes.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return rgba;
}

// The save runs in the background and is watched by polling. After 600 waits of 50 milliseconds,
// about 30 seconds, the WORKING state is returned as it stands, so the caller's check fails
// instead of the test hanging.
Engine::ClipSave WaitForSave(App::DesktopClipRecorder& recorder) {
    Engine::ClipSave now = recorder.Poll();
    for (int i = 0; i < 600 && now.state == State::WORKING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = recorder.Poll();
    }
    return now;
}

struct Decoded {
    // loops starts at -1 because 0 is a real answer, meaning an endless loop; data that does not
    // decode thus keeps a value no check accepts.
    int width = 0, height = 0, frames = 0, loops = -1;
    std::vector<glm::ivec3> centres;  // each frame's middle pixel
};

// Reads the animation through libwebp, which hands out each frame as a full canvas. The decoder
// reads straight from bytes, so that string has to outlive it. Unreadable data gives zero frames,
// and a frame that fails to decode ends the count early.
Decoded Decode(const std::string& bytes) {
    Decoded out;
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return out;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    out.width = static_cast<int>(info.canvas_width);
    out.height = static_cast<int>(info.canvas_height);
    out.loops = static_cast<int>(info.loop_count);
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        // The decoder owns this buffer and reuses it for the next frame, so the middle pixel is
        // copied out at once.
        std::uint8_t* pixels = nullptr;
        int stamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &stamp)) break;
        // Byte offset of the middle pixel, for a 270 by 480 canvas (240 * 270 + 135) * 4 = 259740.
        const std::size_t at =
            (static_cast<std::size_t>(out.height / 2) * static_cast<std::size_t>(out.width) + out.width / 2) * 4u;
        out.centres.emplace_back(pixels[at], pixels[at + 1], pixels[at + 2]);
        ++out.frames;
    }
    WebPAnimDecoderDelete(decoder);
    return out;
}

TEST(DesktopClipRecorder, KeepsTheLastSecondsAndWritesAWebpThatDecodesToThem) {
    TestSupport::TempDir pictures;
    // Two seconds at two frames a second: a ring of four.
    App::DesktopClipRecorder recorder(
        {.fps = 2, .seconds = 2, .folder = [&] { return pictures.Path() + "/new/Pictures"; }});
    recorder.Start();
    EXPECT_FALSE(recorder.HasClip()) << "not while recording";
    const std::uint8_t shades[][3] = {{250, 20, 20},  {20, 250, 20},  {20, 20, 250},  {250, 250, 20},
                                      {20, 250, 250}, {250, 20, 250}, {200, 200, 200}};
    // Seven frames go into a ring of four, so the first three shades drop out. The pixel vector
    // dies at the end of each call, so the recorder has to copy what it keeps.
    for (const auto& shade : shades) recorder.AddFrame(Solid(270, 480, shade[0], shade[1], shade[2]).data(), 270, 480);
    EXPECT_EQ(recorder.FrameCount(), 4);
    recorder.Stop();
    ASSERT_TRUE(recorder.HasClip());
    ASSERT_EQ(recorder.Save().state, State::WORKING);
    const Engine::ClipSave done = WaitForSave(recorder);
    ASSERT_EQ(done.state, State::SAVED) << done.message;
    EXPECT_EQ(done.path.rfind(pictures.Path() + "/new/Pictures/fireworks-", 0), 0u) << "the missing folder is made";

    const Decoded clip = Decode(ReadFile(done.path));
    EXPECT_EQ(clip.width, 270);
    EXPECT_EQ(clip.height, 480);
    EXPECT_EQ(clip.loops, 0) << "loops for ever";
    ASSERT_EQ(clip.frames, 4);
    for (int i = 0; i < 4; ++i) {
        // The oldest frame kept is the fourth added, so clip frame 0 is compared with shade 3,
        // (250, 250, 20).
        const auto* want = shades[3 + i];
        // Near rather than equal, because compression may shift colours a little. Any two shades
        // differ by at least 180 in some channel, so a tolerance of 24 cannot hide a frame out of
        // order.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(clip.centres[i][c], want[c], 24) << "frame " << i << " channel " << c;
    }

    // A second save of the same clip is a second file beside the first.
    ASSERT_EQ(recorder.Save().state, State::WORKING);
    const Engine::ClipSave again = WaitForSave(recorder);
    ASSERT_EQ(again.state, State::SAVED) << again.message;
    EXPECT_NE(again.path, done.path);
    EXPECT_EQ(Decode(ReadFile(done.path)).frames, 4) << "the first clip is untouched";
}

TEST(DesktopClipRecorder, SavesThatCannotWorkAreFailuresWithTheReason) {
    TestSupport::TempDir dir;
    std::ofstream(dir.Path() + "/plain") << "x";
    // The folder would have to be made beneath an ordinary file, which cannot work. The error
    // comes up only in the background, so this save starts as WORKING and fails on a later poll.
    App::DesktopClipRecorder recorder({.folder = [&] { return dir.Path() + "/plain/Pictures"; }});
    // Without a clip there is nothing to start, so the failure is returned at once.
    EXPECT_EQ(recorder.Save().state, State::FAILED) << "nothing recorded yet";
    recorder.Start();
    recorder.AddFrame(Solid(64, 64, 9, 9, 9).data(), 64, 64);
    recorder.Stop();
    ASSERT_EQ(recorder.Save().state, State::WORKING);
    const Engine::ClipSave done = WaitForSave(recorder);
    EXPECT_EQ(done.state, State::FAILED);
    EXPECT_NE(done.message.find(dir.Path() + "/plain"), std::string::npos) << done.message;
    EXPECT_TRUE(recorder.HasClip()) << "kept for another try";

    App::DesktopClipRecorder blind({});
    // Once capture is ruled out, the recorder reports itself unavailable, refuses to save and
    // still has a reason to show.
    blind.NoCapture("");
    EXPECT_FALSE(blind.Available());
    EXPECT_EQ(blind.Save().state, State::FAILED);
    EXPECT_FALSE(blind.UnavailableReason().empty());
}

TEST(ClipCaptureSize, ShorterSide270LongerAtMost480BothEven) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    // The shorter side is scaled to 270, up as well as down, unless the longer one would pass 480.
    // For 1080 by 2520 that would give 270 by 630, so the height is held at 480 and the width,
    // 205.7, becomes 206. A frame of no size gets a square.
    const Case cases[] = {{540, 960, 270, 480},   {1080, 1920, 270, 480}, {960, 540, 480, 270}, {1080, 2520, 206, 480},
                          {1536, 2048, 270, 360}, {100, 100, 270, 270},   {0, 0, 270, 270}};
    for (const Case& c : cases) {
        const App::ClipCapture::Size size = App::ClipCapture::SizeFor(c.width, c.height);
        EXPECT_EQ(size.width, c.wantWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.wantHeight) << c.width << "x" << c.height;
    }
}

class ClipCaptureTest : public AppTests::GlTest {};

TEST_F(ClipCaptureTest, GrabsHandOverTheFrameBeforeScaledDownBottomRowFirst) {
    std::string error;
    auto capture = App::ClipCapture::Create(&App::DesktopWindow::GetProcAddress, &error);
    ASSERT_TRUE(capture) << error;
    // The lower half red and the upper half blue.
    App::Gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // A clear fills the whole framebuffer unless the scissor test limits it; with it on, two
    // clears paint the two halves.
    App::Gl::Enable(GL_SCISSOR_TEST);
    App::Gl::Scissor(0, 0, kWidth, kHeight / 2);
    App::Gl::ClearColor(1, 0, 0, 1);
    App::Gl::Clear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom, so this is the upper part; taking the height minus its half
    // also covers the middle row of an odd height.
    App::Gl::Scissor(0, kHeight / 2, kWidth, kHeight - kHeight / 2);
    App::Gl::ClearColor(0, 0, 1, 1);
    App::Gl::Clear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor would also cut off later clears and blits.
    App::Gl::Disable(GL_SCISSOR_TEST);
    App::ClipCapture::Copy copy;
    EXPECT_FALSE(capture->Grab(kWidth, kHeight, copy)) << "the first copy is still in flight";
    // Flush hands over the copy still under way, without needing another grab.
    ASSERT_TRUE(capture->Flush(copy));
    ASSERT_EQ(copy.width, 270);
    ASSERT_EQ(copy.height, 480);
    // Looks up a pixel in tightly packed rows 270 wide: (135, 10) starts at byte (10 * 270 + 135)
    // * 4 = 11340.
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 270u + static_cast<std::size_t>(x)) * 4u;
        return glm::ivec3(copy.rgba[i], copy.rgba[i + 1], copy.rgba[i + 2]);
    };
    // Row 10 is red, so the bottom row comes first. Both samples lie far from the border at row
    // 240, where scaling could blend the colours.
    EXPECT_EQ(at(135, 10), glm::ivec3(255, 0, 0));
    EXPECT_EQ(at(135, 470), glm::ivec3(0, 0, 255));
    EXPECT_FALSE(capture->Flush(copy)) << "nothing left in flight";
    // Grabs in a row hand over the one before.
    EXPECT_FALSE(capture->Grab(kWidth, kHeight, copy));
    // Two grabs give two copies, the first from this call and the second from the flush after it.
    EXPECT_TRUE(capture->Grab(kWidth, kHeight, copy));
    EXPECT_TRUE(capture->Flush(copy));
}

}  // namespace
