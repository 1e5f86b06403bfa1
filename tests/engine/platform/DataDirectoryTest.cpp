/*
 * Checks where the data directory is looked up, how it is created and how the preference file's
 * path is built from it. Lookup prefers an absolute XDG_DATA_HOME, then HOME, then the password
 * entry, so the tests steer it with ScopedEnv, which puts the variables back afterwards. The
 * environment is shared by the whole process, so these tests must not run beside threads that read
 * or change it.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace Engine {
namespace {

// Sets (or with nullptr, clears) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        // Copied into a string at once, since the pointer from getenv may no longer hold after
        // setenv.
        if (const char* old = std::getenv(name)) previous = old;
        // An empty value is set, not cleared: the lookup cases need both.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name has to outlive the scope; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

using TestSupport::TempDir;

// A failed stat gives 0, which would pass for a private mode, so that check is paired with
// is_directory.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(DataDirectory, DefaultPrefersAnAbsoluteXdgDataHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // A relative or empty XDG value counts as unset, and a trailing slash must not double.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/fireworks-workshop"},
        {"/data/xdg/", "/data/xdg/fireworks-workshop"},
        {"", "/home/ada/.local/share/fireworks-workshop"},
        {"relative/xdg", "/home/ada/.local/share/fireworks-workshop"},
        {nullptr, "/home/ada/.local/share/fireworks-workshop"},
    };
    ScopedEnv home("HOME", "/home/ada");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDirectory(), c.expected);
    }
}

TEST(DataDirectory, DefaultWithoutHomeAsksThePasswordDatabase) {
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir) GTEST_SKIP() << "this user has no password entry";
    const std::string expected = (std::filesystem::path(entry->pw_dir) / ".local/share/fireworks-workshop").string();
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    // An empty HOME must be treated like a missing one.
    for (const char* homeValue : {static_cast<const char*>(nullptr), ""}) {
        ScopedEnv home("HOME", homeValue);
        EXPECT_EQ(DefaultDataDirectory(), expected);
    }
}

TEST(DataDirectory, EnsureDirectoryCreatesMissingParentsPrivately) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    // Opened up first, so that making private folders inside can be told from tightening the
    // parent.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string target = dir.Path() + "/a/b/c";
    std::string error;
    ASSERT_TRUE(EnsureDirectory(target, &error)) << error;
    for (const std::string& made : {dir.Path() + "/a", dir.Path() + "/a/b", target}) {
        EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
        EXPECT_EQ(ModeOf(made) & 077, 0u) << made;
    }
    EXPECT_EQ(ModeOf(dir.Path()), 0755u) << "an existing folder keeps its mode";
    EXPECT_TRUE(EnsureDirectory(target, nullptr)) << "existing is fine";
    EXPECT_TRUE(EnsureDirectory(dir.Path() + "/d/", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/d"));
}

TEST(DataDirectory, EnsureDirectoryNamesWhatFailed) {
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string file = dir.Path() + "/plain-file";
    std::ofstream(file) << "x";
    for (const std::string& target : {file, file + "/sub", std::string()}) {
        SCOPED_TRACE(target);
        std::string error;
        EXPECT_FALSE(EnsureDirectory(target, &error));
        EXPECT_FALSE(error.empty());
        // Any string contains the empty one, so the search would prove nothing there.
        if (!target.empty()) {
            EXPECT_NE(error.find(target), std::string::npos) << error;
        }
        // A caller may pass no error string and still gets the verdict.
        EXPECT_FALSE(EnsureDirectory(target, nullptr));
    }
}

TEST(DataDirectory, PreferenceFileSitsInTheFolder) {
    EXPECT_EQ(PreferenceFilePath("/data/fw"), "/data/fw/prefs.sqlite3");
    EXPECT_EQ(PreferenceFilePath("/data/fw/"), "/data/fw/prefs.sqlite3");
}

}  // namespace
}  // namespace Engine
