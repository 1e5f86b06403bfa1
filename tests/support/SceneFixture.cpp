/*
 * Creates a scratch folder under FW_TEST_TMP, or the system's temporary folder when that is unset
 * or empty, and deletes it on destruction.
 */
#include "tests/support/SceneFixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace TestSupport {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    const char* root = std::getenv("FW_TEST_TMP");
    fs::path base = root && *root ? fs::path(root) : fs::temp_directory_path();
    fs::create_directories(base);
    std::string pattern = (base / "fwtest-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a mutable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) ADD_FAILURE() << "mkdtemp failed under " << base;
    path = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace TestSupport
