#pragma once

#include <string>
#include <vector>

namespace Engine {

// Hands an address to the system's browser. Implementations start a program
// with the address as one argument and never go through a shell.
class LinkLauncher {
public:
    virtual ~LinkLauncher() = default;
    // True when the launch was handed over; no waiting for the browser.
    virtual bool Launch(const std::string& url) = 0;
};

// The desktop launcher: runs `program url` (xdg-open by default) with
// posix_spawnp, reaping finished children on later calls.
class SpawnLinkLauncher final : public LinkLauncher {
public:
    explicit SpawnLinkLauncher(std::string programName = "xdg-open") : program(std::move(programName)) {}
    ~SpawnLinkLauncher() override;
    bool Launch(const std::string& url) override;

private:
    void Reap(bool wait);
    std::string program;
    std::vector<int> children;
};

}  // namespace Engine
