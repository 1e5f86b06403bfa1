#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {

constexpr const char* kAppFolder = "fireworks-workshop";

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Services and some sandboxes run without HOME; the password database still knows.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

std::string DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && xdg[0] == '/') return (std::filesystem::path(xdg) / kAppFolder).string();
    const std::string home = HomeDirectory();
    if (home.empty()) return "";
    return (std::filesystem::path(home) / ".local" / "share" / kAppFolder).string();
}

bool EnsureDirectory(const std::string& dir, std::string* error) {
    if (dir.empty()) {
        SetError(error, "no directory given");
        return false;
    }
    // Walk down from the root so each missing level is made with our mode, which
    // std::filesystem::create_directories cannot be told.
    std::filesystem::path partial;
    for (const auto& part : std::filesystem::path(dir)) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        const int code = errno;
        struct stat info {};
        // Some systems answer EACCES or EROFS rather than EEXIST for a folder that is already there.
        if (stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        SetError(error, "cannot create " + partial.string() + ": " + std::generic_category().message(code));
        return false;
    }
    struct stat info {};
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetError(error, dir + " exists and is not a directory");
        return false;
    }
    return true;
}

std::string PreferenceFilePath(const std::string& dir) {
    if (!dir.empty() && dir.back() == '/') return dir + "prefs.sqlite3";
    return dir + "/prefs.sqlite3";
}

}  // namespace Engine
