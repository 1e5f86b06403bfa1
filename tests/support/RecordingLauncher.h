#pragma once

#include <string>
#include <vector>

#include "engine/platform/LinkLauncher.h"

namespace TestSupport {

// Keeps every address it is handed instead of starting a browser.
class RecordingLauncher : public Engine::LinkLauncher {
public:
    explicit RecordingLauncher(std::vector<std::string>& into) : opened(into) {}
    bool Launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& opened;
};

}  // namespace TestSupport
