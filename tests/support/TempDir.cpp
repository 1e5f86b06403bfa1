/*
 * Makes a uniquely named folder and removes it on destruction; an empty path marks a folder that
 * was never made, and the destructor then does nothing.
 */
#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

namespace TestSupport {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    const char* root = std::getenv("FW_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    std::error_code ignored;
    fs::create_directories(base, ignored);
    std::string pattern = (base / "fwtest-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        ADD_FAILURE() << "mkdtemp failed under " << base;
    else
        path = buffer.data();
}

TempDir::~TempDir() {
    if (path.empty()) return;
    // Owner rights come back first, as an ordinary user cannot empty a folder without them.
    chmod(path.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace TestSupport
