#pragma once

#include <memory>
#include <string>

namespace App {

// One game per data folder: two copies writing one store would each overwrite the other's saves.
// Held as an exclusive lock on a file in the folder for the object's lifetime; the system drops it
// when the process ends, however it ends, so a killed game never leaves the folder locked.
class DataFolderLock {
public:
    enum class Outcome { HELD, TAKEN, FAILED };

    // HELD with the lock, TAKEN when another process holds it (error says which, when it can),
    // FAILED when the lock file cannot be made (error says why).
    static Outcome Acquire(const std::string& dir, std::unique_ptr<DataFolderLock>* lock, std::string* error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static std::string LockFilePath(const std::string& dir);

private:
    explicit DataFolderLock(int fd) : lockFd(fd) {}
    int lockFd;
};

}  // namespace App
