/*
 * Finds the user's pictures folder, makes a file stem from a local time, and writes bytes to a
 * file that did not exist before. PicturesDirectory gathers the environment and the text of the
 * user-dirs file, then leaves the choice to PicturesDirectoryFrom, which works on its two
 * arguments alone. WriteNewFile takes folder, stem and extension from its caller and does no
 * lookup itself. No state is kept between calls.
 */
#include "app/ClipFile.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace App {

namespace {

std::string Joined(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // An empty dir gains the slash too, so the result is then a path at the root and not a
    // relative one. PicturesDirectoryFrom tests for an empty home before joining for that reason.
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string Home() {
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset, and the password entry is asked instead. The
    // result is empty when neither gives a folder.
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// The value of one assignment as the shell would read it: quoted with \-escapes, or bare.
std::string Unquoted(std::string_view value) {
    std::string out;
    if (value.empty() || value.front() != '"') {
        // With no blank or # in the value, end is npos and substr takes all of it.
        const std::size_t end = value.find_first_of(" \t#");
        return std::string(value.substr(0, end));
    }
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '"') break;
        if (c == '\\' && i + 1 < value.size())
            out += value[++i];
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string UserDirsFile(std::string_view home, std::string_view configHome) {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules ask.
    if (!configHome.empty() && configHome.front() == '/') return Joined(configHome, "user-dirs.dirs");
    return Joined(Joined(home, ".config"), "user-dirs.dirs");
}

std::string PicturesDirectoryFrom(std::string_view text, std::string_view home) {
    std::string found;
    std::size_t at = 0;
    // After the last line, at becomes size + 1 and the loop ends. Empty text gives one blank line,
    // which is skipped.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (line.substr(0, key.size()) != key) continue;
        const std::string value = Unquoted(line.substr(key.size()));
        // The name must end after $HOME: "$HOME/Shots" is expanded, while "$HOMER/Shots" fits
        // neither branch and leaves an earlier find in place.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (!home.empty()) found = std::string(home) + value.substr(5);
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    if (!found.empty()) return found;
    return home.empty() ? "" : Joined(home, "Pictures");
}

std::string PicturesDirectory() {
    const std::string home = Home();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::ifstream file(UserDirsFile(home, config ? config : ""));
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which leads to the default folder.
    if (file) text << file.rdbuf();
    return PicturesDirectoryFrom(text.str(), home);
}

std::string ClipFileStem(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return std::string("fireworks-") + stamp;
}

bool WriteNewFile(const std::string& dir, const std::string& stem, const std::string& ext, std::string_view bytes,
                  std::string* path, std::string* error) {
    int fd = -1;
    std::string name;
    for (int n = 1; n <= 100 && fd < 0; ++n) {
        name = Joined(dir, stem + (n == 1 ? "" : "-" + std::to_string(n)) + "." + ext);
        // O_EXCL: taken names are skipped, never written over.
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another number. Other errors, such as a missing folder, would
        // repeat for each name.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error = code == EEXIST ? "too many clips of that second in " + dir
                                    : "cannot write into " + dir + ": " + std::strerror(code);
        return false;
    }
    int code = 0;
    for (std::size_t done = 0; code == 0 && done < bytes.size();) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        // A write that returns 0 counts as a full disk, since retrying it could loop forever.
        if (put <= 0)
            code = put == 0 ? ENOSPC : errno;
        else
            done += static_cast<std::size_t>(put);
    }
    // EINVAL means the descriptor does not support syncing, so it is not taken as lost data.
    if (code == 0 && fsync(fd) != 0 && errno != EINVAL) code = errno;
    // The file is closed even after an error, but the first error is the one reported.
    if (close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        unlink(name.c_str());
        if (error) *error = "cannot write " + name + ": " + std::strerror(code);
        return false;
    }
    if (path) *path = name;
    return true;
}

}  // namespace App
