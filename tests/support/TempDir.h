#pragma once

#include <string>

namespace TestSupport {

// A unique empty folder under FW_TEST_TMP (the build tree's test area; else
// the system's temporary folder), removed with everything in it afterwards,
// even where a test took its permissions away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    // The path of a file named `name` inside the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

}  // namespace TestSupport
