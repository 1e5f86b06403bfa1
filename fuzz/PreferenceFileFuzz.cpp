#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/PreferenceFileEntry.h"

namespace {

// One folder for the whole run under $TMPDIR, emptied before each input and removed at exit. Kept
// in a plain array: a std::string would be destroyed before the exit handler that needs it.
char folder[4096];

const char* Folder() {
    if (!folder[0]) {
        const std::string pattern = (std::filesystem::temp_directory_path() / "fw-fuzz-prefs-XXXXXX").string();
        if (pattern.size() >= sizeof folder) std::abort();
        pattern.copy(folder, pattern.size());
        if (!mkdtemp(folder)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = FuzzEntry::PreferenceFile(data, size, Folder());
    if (!failure.empty()) {
        std::fprintf(stderr, "preference file: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
