// The fireworks program run as a player or a script would run it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/SceneFixture.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// The status stays -1 when no child was there to wait for, which no real exit can give.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a check on its contents fails instead
// of the helper.
std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The program started with the arguments, the environment less the names in `drop` and plus
// `add`; Wait() gives how it ended.
class Started {
public:
    Started(const std::vector<std::string>& args, const std::vector<std::string>& add = {},
            const std::vector<std::string>& drop = {});
    ~Started() {
        // A test that stops early may leave the game running. It is killed and then waited for, so
        // neither a live process nor a zombie stays behind.
        if (pid > 0) {
            kill(pid, SIGKILL);
            Wait();
        }
    }
    // Two copies would signal and reap the same child.
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    Outcome Wait();
    void Signal(int number) const {
        // Signalling process 0 would reach the test's own process group, so nothing is sent
        // without a child.
        if (pid > 0) kill(pid, number);
    }

private:
    TestSupport::TempDir dir;
    // Members are initialised in the order they are declared, so the folder has to stand before
    // the paths built from it.
    std::string outPath = dir.Path() + "/out", errPath = dir.Path() + "/err";
    // Zero means there is no child to signal or reap: not started, failed to start, or already
    // waited for.
    pid_t pid = 0;
};

Started::Started(const std::vector<std::string>& args, const std::vector<std::string>& add,
                 const std::vector<std::string>& drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool dropped = false;
        // The equals sign is part of the comparison, hence the size plus one. Dropping DISPLAY
        // thus removes "DISPLAY=:0" but keeps a variable such as "DISPLAY_MODE=x".
        for (const std::string& name : drop) dropped |= std::strncmp(*e, (name + "=").c_str(), name.size() + 1) == 0;
        if (!dropped) env.emplace_back(*e);
    }
    env.insert(env.end(), add.begin(), add.end());
    std::vector<std::string> argv{FW_FIREWORKS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp, envp;
    // The pointers are taken once both lists are complete, because a vector that grows moves its
    // strings and would leave earlier pointers dangling.
    for (std::string& a : argv) argp.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    // Both arrays must end in a null pointer, which is how the new program finds their ends.
    argp.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, not pipes, so the child cannot block on a full pipe while nobody reads
    // it.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program is started by its path with no search through PATH. On failure the pid is set
    // back to 0, so later calls see no child.
    if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

Outcome Started::Wait() {
    Outcome outcome;
    if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The system may give the number to another process once the child is reaped, so it is
        // forgotten here and the destructor sends nothing.
        pid = 0;
        // As in a shell, death by a signal is reported as 128 plus its number: SIGKILL, which is
        // 9, gives 137.
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Read after the child has ended, when its output is complete.
    outcome.out = Slurp(outPath);
    outcome.err = Slurp(errPath);
    return outcome;
}

Outcome RunFireworks(const std::vector<std::string>& args, const std::vector<std::string>& add = {},
                     const std::vector<std::string>& drop = {}) {
    // The temporary lives until the end of this statement, so its folder is still there while
    // Wait() reads the output, and the outcome is returned by value.
    return Started(args, add, drop).Wait();
}

// Waits (a few seconds at most) until a started game has opened its store in dir, signal handlers set.
bool WaitUntilPlaying(const std::string& dir) {
    // 300 tries 20 ms apart come to about six seconds.
    for (int tries = 0; tries < 300; ++tries) {
        if (std::ifstream(dir + "/prefs.sqlite3").good()) {
            // The file's presence says only that the store is being opened, so the extra 200 ms
            // leave the rest of the start-up time to get done before a signal is sent.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A command line the program must refuse, with a piece of text that its message has to contain.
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
    // Without a line break there is no first line to cut out, so the test stops here and shows
    // what was printed.
    ASSERT_NE(firstBreak, std::string::npos) << run.err;
    const std::string first = run.err.substr(0, firstBreak);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(first.rfind("fireworks: ", 0), 0u) << first;
    EXPECT_NE(first.find(GetParam().says), std::string::npos) << first;
    // The usage must follow on the very next line; 7 is the length of "usage: ".
    EXPECT_EQ(run.err.compare(firstBreak + 1, 7, "usage: "), 0) << run.err;
    EXPECT_TRUE(run.out.empty());
}

INSTANTIATE_TEST_SUITE_P(CommandLines, ProgramRejects,
                         ::testing::Values(Misuse{{"--windowed"}, "unknown option"},
                                           Misuse{{"--size", "big"}, "--size"}, Misuse{{"--frames", "-3"}, "--frames"},
                                           Misuse{{"--data-dir"}, "needs a value"},
                                           Misuse{{"--screenshot", "a.png"}, "--screenshot needs --frames"},
                                           Misuse{{"--data-dir", "--frames", "3"}, "not \"--frames\""},
                                           Misuse{{"--frames", "3", "--frames", "3"}, "given twice"}));

TEST(Program, HelpPrintsTheUsage) {
    const Outcome run = RunFireworks({"--help"});
    EXPECT_EQ(run.status, 0);
    // Help that was asked for goes to standard output with status 0, while after a mistake the
    // usage goes to the error stream with status 2.
    EXPECT_EQ(run.out.rfind("usage: fireworks", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--screenshot FILE"), std::string::npos);
}

TEST(Program, AnUnusableDataFolderIsNamedAndStopsTheGame) {
    TestSupport::TempDir dir;
    const std::string file = dir.Path() + "/not-a-folder";
    // A folder cannot be made beneath a regular file, whoever runs the test; a folder without
    // write permission would not stop root.
    std::ofstream(file) << "x";
    const Outcome run = RunFireworks({"--data-dir", file + "/saves", "--frames", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot use the data folder"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
}

TEST(Program, AMissingDisplayIsSaidWithTheWayAround) {
    TestSupport::TempDir dir;
    // All three variables are taken out, so neither an X or Wayland session nor a driver chosen
    // for the test run gives the program a display.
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
    // Status 3 is also what a machine without OpenGL gives, and that says nothing about
    // screenshots, so the test is skipped.
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = Slurp(shot);
    // A PNG's signature is 8 bytes and its header chunk 25, which makes 33. Stopping here on a
    // shorter file keeps the reads below in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    // The header's size is the drawable's: the window asked for, at one pixel per unit offscreen.
    const auto be32 = [&](std::size_t at) {
        // PNG stores its numbers with the highest byte first. Going through unsigned char keeps a
        // byte such as 180 from turning negative where char is signed: the bytes 0, 0, 0, 180 give
        // 180.
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    // The width follows the 8 byte signature and the chunk's length and type of 4 bytes each, so
    // it starts at byte 16, and the height four later.
    EXPECT_EQ(be32(16), 180u);
    EXPECT_EQ(be32(20), 320u);
    // The save store was opened in the given folder.
    EXPECT_TRUE(std::ifstream(dir.Path() + "/prefs.sqlite3").good());
}

TEST(Program, AScreenshotThatCannotBeWrittenFails) {
    TestSupport::TempDir dir;
    // The folder "missing" is not created, so the file cannot even be opened; the test with
    // /dev/full covers a failure that comes later.
    const Outcome run = RunFireworks({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "1", "--screenshot",
                                      dir.Path() + "/missing/shot.png"},
                                     {"SDL_VIDEODRIVER=offscreen"});
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot save the screenshot"), std::string::npos) << run.err;
}

TEST(Program, AStorePathThatIsNoFileIsNamed) {
    TestSupport::TempDir dir;
    // A folder takes the place of the store's file. There is no skip for status 3 here, so the
    // program has to notice this before a lack of OpenGL can end it.
    std::filesystem::create_directory(dir.Path() + "/prefs.sqlite3");
    const Outcome run = RunFireworks({"--data-dir", dir.Path(), "--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("it is a folder, not a file"), std::string::npos) << run.err;
}

TEST(Program, AShortScreenshotWriteFails) {
    TestSupport::TempDir dir;
    // On Linux /dev/full opens without trouble but fails every write for lack of space, so the
    // error has to be caught while writing or closing and not on opening.
    const Outcome run =
        RunFireworks({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "1", "--screenshot", "/dev/full"},
                     {"SDL_VIDEODRIVER=offscreen"});
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot save the screenshot"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No space left"), std::string::npos) << run.err;
}

// A second copy of the game on one data folder, or another program writing its store, is refused.
TEST(Program, OneGamePerDataFolder) {
    TestSupport::TempDir dir;
    // With this many frames the game does not finish by itself within the test; the SIGTERM below
    // ends it.
    Started first({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "100000000", "--autoplay"},
                  {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(WaitUntilPlaying(dir.Path()));
    const Outcome second =
        RunFireworks({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"});
    // A folder in use has its own status, 4, apart from the 1 of a store that cannot be used.
    EXPECT_EQ(second.status, 4) << second.err;
    EXPECT_NE(second.err.find("already running with the data folder " + dir.Path()), std::string::npos) << second.err;
    first.Signal(SIGTERM);
    // The first game has to be gone before the next part, so that the lock met there is the one
    // this test takes.
    const Outcome firstRun = first.Wait();
    if (firstRun.status == 3) GTEST_SKIP() << "no OpenGL here: " << firstRun.err;
    EXPECT_EQ(firstRun.status, 0) << firstRun.err;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() + "/prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once without anything being written, and it is
    // held until the connection closes, after the program has run.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Outcome locked =
        RunFireworks({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "1"}, {"SDL_VIDEODRIVER=offscreen"});
    sqlite3_close(other);
    // Here the holder is not another copy of the game, so the status is 1 and the message speaks
    // of another program.
    EXPECT_EQ(locked.status, 1) << locked.err;
    EXPECT_NE(locked.err.find("another program holds its lock"), std::string::npos) << locked.err;
}

class ProgramQuitsOn : public ::testing::TestWithParam<int> {};

// Every quit signal ends the game at the end of a frame, as closing the window does.
TEST_P(ProgramQuitsOn, TheSignalLikeAClosedWindow) {
    TestSupport::TempDir dir;
    Started game({"--data-dir", dir.Path(), "--size", "90x160", "--frames", "100000000", "--autoplay"},
                 {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_TRUE(WaitUntilPlaying(dir.Path()));
    game.Signal(GetParam());
    const Outcome run = game.Wait();
    if (run.status == 3) GTEST_SKIP() << "no OpenGL here: " << run.err;
    // A signal left to its default action would show as 128 plus its number, such as 143 for
    // SIGTERM. Zero means the game caught it and ended normally.
    EXPECT_EQ(run.status, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramQuitsOn, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& signal) {
                             // Gives short names such as TERM or INT, which are valid in a test
                             // name and easier to read than signal numbers.
                             return std::string(sigabbrev_np(signal.param));
                         });

}  // namespace
