#include "tests/support/DiskFault.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace TestSupport {

namespace {

// Sets or clears the immutable flag of a folder; an empty string when done, else why not.
std::string SetImmutable(const std::string& folder, bool immutable) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return std::strerror(errno);
    int flags = 0;
    std::string failure;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        failure = std::strerror(errno);
    } else {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) failure = std::strerror(errno);
    }
    close(fd);
    return failure;
}

}  // namespace

DiskFault::DiskFault(Kind faultKind, const std::string& faultFolder) : kind(faultKind), folder(faultFolder) {
    if (kind == Kind::READ_ONLY) {
        reason = SetImmutable(folder, true);
        if (!reason.empty()) reason = "cannot make " + folder + " immutable: " + reason;
        active = reason.empty();
        return;
    }
    // Growing a file past the limit also raises SIGXFSZ, which would end the process instead of
    // failing the write.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previousLimit);
    rlimit limit = previousLimit;
    limit.rlim_cur = 0;
    active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!active) reason = std::string("cannot limit file sizes: ") + std::strerror(errno);
}

DiskFault::~DiskFault() {
    if (!active) return;
    if (kind == Kind::READ_ONLY) {
        SetImmutable(folder, false);
        return;
    }
    setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);
}

const char* DiskFault::Name(Kind kind) { return kind == Kind::FULL_DISK ? "FullDisk" : "ReadOnlyFolder"; }

}  // namespace TestSupport
