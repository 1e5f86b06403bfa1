#pragma once

#include <string>

#include <sys/resource.h>

namespace TestSupport {

// Disk faults that bite as root too, where folder permissions do not. While one lives, every
// write to the SQLite store in `folder` fails the way it would on a full disk or in a read-only
// data folder; reads still work. Lifting it (the destructor) makes writes work again.
class DiskFault {
public:
    enum class Kind {
        // No file may grow by a byte (RLIMIT_FSIZE 0), as on a full disk.
        FULL_DISK,
        // The folder is made immutable (as chattr +i does), so the store's rollback journal
        // cannot be created and no write can start, as in a read-only folder.
        READ_ONLY,
    };

    DiskFault(Kind kind, const std::string& folder);
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // False, with the reason, where this system cannot make the fault (no immutable flag on
    // this file system, or no right to set it); the caller skips then.
    bool Active() const { return active; }
    const std::string& Reason() const { return reason; }

    static const char* Name(Kind kind);

private:
    Kind kind;
    std::string folder;
    bool active = false;
    std::string reason;
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};

}  // namespace TestSupport
