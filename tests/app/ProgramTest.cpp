// The fireworks program run as a player or a script would run it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/SceneFixture.h"

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the program with the arguments, the environment less the names in `drop` and plus `add`.
Outcome RunFireworks(const std::vector<std::string>& args, const std::vector<std::string>& add = {},
                     const std::vector<std::string>& drop = {}) {
    TestSupport::TempDir dir;
    const std::string outPath = dir.Path() + "/out", errPath = dir.Path() + "/err";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool dropped = false;
        for (const std::string& name : drop) dropped |= std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
        if (!dropped) env.emplace_back(*e);
    }
    env.insert(env.end(), add.begin(), add.end());
    std::vector<std::string> argv{FW_FIREWORKS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    Outcome outcome;
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    outcome.out = Slurp(outPath);
    outcome.err = Slurp(errPath);
    return outcome;
}

struct Misuse {
    std::vector<std::string> args;
    const char* says;
};

// Test names show the command line.
void PrintTo(const Misuse& misuse, std::ostream* out) {
    for (const std::string& arg : misuse.args) *out << arg << ' ';
}

class ProgramRejects : public ::testing::TestWithParam<Misuse> {};

TEST_P(ProgramRejects, WithOneLineAndTheUsageAndStatusTwo) {
    const Outcome run = RunFireworks(GetParam().args);
    EXPECT_EQ(run.status, 2);
    const std::size_t firstBreak = run.err.find('\n');
    ASSERT_NE(firstBreak, std::string::npos) << run.err;
    const std::string first = run.err.substr(0, firstBreak);
    EXPECT_EQ(first.rfind("fireworks: ", 0), 0u) << first;
    EXPECT_NE(first.find(GetParam().says), std::string::npos) << first;
    EXPECT_EQ(run.err.compare(firstBreak + 1, 7, "usage: "), 0) << run.err;
    EXPECT_TRUE(run.out.empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramRejects,
                         ::testing::Values(Misuse{{"--windowed"}, "unknown option"},
                                           Misuse{{"--size", "big"}, "--size"}, Misuse{{"--frames", "-3"}, "--frames"},
                                           Misuse{{"--data-dir"}, "needs a value"},
                                           Misuse{{"--screenshot", "a.png"}, "--screenshot needs --frames"}));

TEST(Program, HelpPrintsTheUsage) {
    const Outcome run = RunFireworks({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: fireworks", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--screenshot FILE"), std::string::npos);
}

TEST(Program, AnUnusableDataFolderIsNamedAndStopsTheGame) {
    TestSupport::TempDir dir;
    const std::string file = dir.Path() + "/not-a-folder";
    std::ofstream(file) << "x";
    const Outcome run = RunFireworks({"--data-dir", file + "/saves", "--frames", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
}

TEST(Program, AMissingDisplayIsSaidWithTheWayAround) {
    TestSupport::TempDir dir;
    const Outcome run = RunFireworks({"--data-dir", dir.Path(), "--frames", "1"}, {},
                                     {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << run.err;
}

TEST(Program, RunsFramesOffscreenAndSavesTheLastAsPng) {
    TestSupport::TempDir dir;
    const std::string shot = dir.Path() + "/shot.png";
    const Outcome run =
        RunFireworks({"--data-dir", dir.Path(), "--size", "180x320", "--frames", "3", "--screenshot", shot},
                     {"SDL_VIDEODRIVER=offscreen"});
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = Slurp(shot);
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    // The header's size is the drawable's: the window asked for, at one pixel per unit offscreen.
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 180u);
    EXPECT_EQ(be32(20), 320u);
    // The save store was opened in the given folder.
    EXPECT_TRUE(std::ifstream(dir.Path() + "/prefs.sqlite3").good());
}

TEST(Program, AScreenshotThatCannotBeWrittenFails) {
    TestSupport::TempDir dir;
    const Outcome run = RunFireworks({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "1", "--screenshot",
                                      dir.Path() + "/missing/shot.png"},
                                     {"SDL_VIDEODRIVER=offscreen"});
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot save the screenshot"), std::string::npos) << run.err;
}

}  // namespace
