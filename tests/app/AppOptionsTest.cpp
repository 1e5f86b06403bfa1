/*
 * Checks the command line parser from outside: each test builds an argument list, passes it
 * through Parse and looks at the options or the error that come back. Accepted lines are compared
 * field by field. Refused lines form a table of arguments with a fragment of the expected message,
 * and one parameterised test runs over all of them.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

App::ParsedOptions Parse(std::vector<const char*> args) {
    // The parser receives arguments as main does, with the program name first, so the tests list
    // only what follows it. The vector is taken by value, so this insertion leaves the caller's
    // list alone.
    args.insert(args.begin(), "fireworks");
    return App::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(AppOptions, DefaultsToAPortraitWindowThatRunsUntilClosed) {
    const App::ParsedOptions parsed = Parse({});
    ASSERT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed.options.width, 540);
    EXPECT_EQ(parsed.options.height, 960);
    // Zero stands for no frame limit here, yet typing "--frames 0" is refused in the table below.
    EXPECT_EQ(parsed.options.frames, 0);
    EXPECT_TRUE(parsed.options.dataDir.empty());
    EXPECT_FALSE(parsed.options.help);
    EXPECT_EQ(parsed.options.safeArea.top, 0);
    EXPECT_TRUE(parsed.options.os.empty());
}

TEST(AppOptions, EmulatesAPhonesCutOutsAndSystemText) {
    const App::ParsedOptions parsed = Parse({"--safe-area", "12,90,8,34", "--os", "Android OS 8.1 / API-27 (x)"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    // The four numbers are all different, so two sides read in the wrong order would show.
    const App::AppOptions::Insets& cut = parsed.options.safeArea;
    EXPECT_EQ(cut.left, 12);
    EXPECT_EQ(cut.top, 90);
    EXPECT_EQ(cut.right, 8);
    EXPECT_EQ(cut.bottom, 34);
    EXPECT_EQ(parsed.options.os, "Android OS 8.1 / API-27 (x)");
}

TEST(AppOptions, ReadsEveryOption) {
    const App::ParsedOptions parsed = Parse({"--size", "720x1280", "--data-dir", "/tmp/fw", "--frames", "30",
                                             "--screenshot", "shot.png", "--clips-dir", "/tmp/clips"});
    ASSERT_TRUE(parsed.Ok()) << parsed.error;
    EXPECT_EQ(parsed.options.width, 720);
    EXPECT_EQ(parsed.options.height, 1280);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/fw");
    EXPECT_EQ(parsed.options.frames, 30);
    EXPECT_EQ(parsed.options.screenshot, "shot.png");
    EXPECT_EQ(parsed.options.clipsDir, "/tmp/clips");
    EXPECT_TRUE(Parse({"-h"}).options.help);
    // Help wins over a half-finished request.
    EXPECT_TRUE(Parse({"--screenshot", "x.png", "--help"}).Ok());
}

// One refused command line and a piece of text its error must contain.
struct BadLine {
    std::vector<const char*> args;
    const char* says;
};

// Test names show the command line.
void PrintTo(const BadLine& line, std::ostream* out) {
    for (const char* arg : line.args) *out << '"' << arg << "\" ";
}

class AppOptionsRejects : public ::testing::TestWithParam<BadLine> {};

TEST_P(AppOptionsRejects, WithAOneLineReason) {
    const App::ParsedOptions parsed = Parse(GetParam().args);
    EXPECT_FALSE(parsed.Ok());
    // Only a fragment is searched for, so the rest of the wording may change without breaking a
    // case.
    EXPECT_NE(parsed.error.find(GetParam().says), std::string::npos) << parsed.error;
    // The reason has to stay on a single line, even when it quotes the user's own text.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

// The cases cover missing, empty, malformed and out-of-range values, options that depend on
// another, and repeats. An option name is never taken as a value: in "--data-dir --frames 3" the
// error names "--frames" instead of using it as a folder. Both spellings of help count as one
// option, so "-h --help" is a repeat. A new rule in the parser needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, AppOptionsRejects,
    ::testing::Values(
        BadLine{{"--fullscreen"}, "unknown option \"--fullscreen\""}, BadLine{{"--frames"}, "--frames needs a value"},
        BadLine{{"--frames", "ten"}, "\"ten\""}, BadLine{{"--frames", "0"}, "--frames needs a whole number"},
        BadLine{{"--frames", "-5"}, "--frames needs a whole number"}, BadLine{{"--frames", "12abc"}, "\"12abc\""},
        BadLine{{"--frames", "999999999999999999999"}, "--frames"},
        BadLine{{"--size", "540"}, "--size needs WIDTHxHEIGHT"},
        BadLine{{"--size", "540x"}, "--size needs WIDTHxHEIGHT"},
        BadLine{{"--size", "10x960"}, "--size needs WIDTHxHEIGHT"},
        BadLine{{"--size", "+540x960"}, "--size needs WIDTHxHEIGHT"},
        BadLine{{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        BadLine{{"--safe-area", "0,90,0"}, "--safe-area needs LEFT,TOP,RIGHT,BOTTOM"},
        BadLine{{"--safe-area", "0,90,0,0,0"}, "\"0,90,0,0,0\""},
        BadLine{{"--safe-area", "0,-90,0,0"}, "--safe-area needs"},
        BadLine{{"--safe-area", "0,,0,0"}, "--safe-area needs"},
        BadLine{{"--safe-area", "0,90,0,0,"}, "--safe-area needs"},
        BadLine{{"--safe-area", "0,9000,0,0"}, "--safe-area needs"},
        BadLine{{"--safe-area"}, "--safe-area needs a value"}, BadLine{{"--os", ""}, "--os needs a non-empty value"},
        BadLine{{"--screenshot", "shot.png"}, "--screenshot needs --frames"},
        BadLine{{"--data-dir", "--frames", "3"}, "--data-dir needs a value, not \"--frames\""},
        BadLine{{"--screenshot", "-h", "--frames", "3"}, "--screenshot needs a value, not \"-h\""},
        BadLine{{"--clips-dir", "--autoplay"}, "--clips-dir needs a value, not \"--autoplay\""},
        BadLine{{"--frames", "3", "--frames", "4"}, "--frames is given twice"},
        BadLine{{"--autoplay", "--autoplay"}, "--autoplay is given twice"},
        BadLine{{"-h", "--help"}, "--help is given twice"}));

}  // namespace
