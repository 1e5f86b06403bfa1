/*
 * Loads the files checked in for one fuzz target, corpus first and then regressions, each as a
 * name and its raw bytes.
 */
#include "tests/support/FuzzInputs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace TestSupport {

std::vector<FuzzInput> FuzzInputs(const std::string& target) {
    namespace fs = std::filesystem;
    std::vector<FuzzInput> inputs;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(FW_SOURCE_DIR) / "fuzz" / folder / target;
        // With an error code a folder that does not exist gives an empty loop instead of an
        // exception, so a target may have just one of the two.
        std::error_code ignored;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, ignored))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory iteration has no fixed order.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            inputs.push_back({std::string(folder) + "/" + file.filename().string(),
                              std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
        }
    }
    if (inputs.empty()) ADD_FAILURE() << "no checked-in inputs for the fuzz target " << target;
    return inputs;
}

}  // namespace TestSupport
