/*
 * Starts the program with the address as its single argument and remembers the child's pid, so
 * that a later launch or the destructor can collect it without blocking.
 */
#include "engine/platform/LinkLauncher.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace Engine {

SpawnLinkLauncher::~SpawnLinkLauncher() { Reap(false); }

bool SpawnLinkLauncher::Launch(const std::string& url) {
#if defined(__EMSCRIPTEN__)
    (void)url;
    Log::Debug("Opening links is not available here");
    return false;
#else
    Reap(false);
    std::string programArg = program;
    std::string urlArg = url;
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error code directly, so rc and not errno goes to strerror.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Debug("Could not start " + program + ": " + std::strerror(rc));
        return false;
    }
    children.push_back(pid);
    return true;
#endif
}

void SpawnLinkLauncher::Reap(bool wait) {
#if !defined(__EMSCRIPTEN__)
    std::erase_if(children, [wait](int pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        // Zero from WNOHANG means still running, so the pid stays listed; ECHILD means there is
        // nothing left to wait for.
        return done == pid || (done < 0 && errno == ECHILD);
    });
#else
    (void)wait;
#endif
}

}  // namespace Engine
