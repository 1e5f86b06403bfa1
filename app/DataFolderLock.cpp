/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor open for as long
 * as the lock object lives. The file's text, a process number, serves only the message shown to a
 * second copy. The file itself stays behind after the lock is dropped, so its presence alone says
 * nothing about a running game.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace App {

std::string DataFolderLock::LockFilePath(const std::string& dir) {
    return !dir.empty() && dir.back() == '/' ? dir + "fireworks.lock" : dir + "/fireworks.lock";
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::string& dir, std::unique_ptr<DataFolderLock>* lock,
                                                std::string* error) {
    const std::string path = LockFilePath(dir);
    // There is no O_TRUNC here, as that would wipe the holder's number before the lock is tried.
    // O_CLOEXEC keeps a program started by the game from inheriting the lock.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return Outcome::FAILED;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close may change errno.
        const int code = errno;
        char text[32] = {};
        const ssize_t got = pread(fd, text, sizeof text - 1, 0);
        close(fd);
        if (code != EWOULDBLOCK) {
            *error = "cannot lock " + path + ": " + std::strerror(code);
            return Outcome::FAILED;
        }
        std::string holder(text, got > 0 ? static_cast<size_t>(got) : 0);
        // Keeps the leading digits: "4321" and a newline become "4321", and an empty file leaves
        // no number to show.
        holder = holder.substr(0, holder.find_first_not_of("0123456789"));
        *error = "the game is already running with the data folder " + dir +
                 (holder.empty() ? std::string() : " (process " + holder + ")") +
                 "; close it first, or pass another --data-dir";
        return Outcome::TAKEN;
    }
    // Who holds it, for the message a second copy gives; the lock itself is what counts, so a number
    // that cannot be written only makes that message shorter.
    const std::string pid = std::to_string(getpid()) + "\n";
    const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(noted);
    lock->reset(new DataFolderLock(fd));
    return Outcome::HELD;
}

// Closing the descriptor is what releases the lock.
DataFolderLock::~DataFolderLock() { close(lockFd); }

}  // namespace App
