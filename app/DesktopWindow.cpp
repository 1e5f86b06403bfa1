/*
 * Brings up SDL's video, a window and its OpenGL context as one unit, and takes them down again.
 * Open tries a multisampled window first and a plain one second, and builds a DesktopWindow only
 * when both window and context exist, so the other methods can use them unchecked.
 */
#include "app/DesktopWindow.h"

#include <cstring>

#include <SDL.h>

namespace App {

namespace {

// SDL applies these attributes while it creates the window and the context, so this must run
// before each attempt. The reset clears what the attempt before had asked for.
void RequestContext(bool multisample) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const Settings& settings, std::string* error) {
    // The message is built before SDL is shut down, so the text from SDL_GetError is already
    // copied by then.
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display to open a window on (") + SDL_GetError() +
                    "); to run without one, set SDL_VIDEODRIVER=offscreen");
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An empty variable counts as unset: only a driver named on purpose may be headless.
    if (headless && !(asked && *asked))
        return fail("no display to open a window on (SDL fell back to its '" + std::string(driver) +
                    "' driver); to run without one on purpose, set SDL_VIDEODRIVER=offscreen");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Anti-aliased if the driver can; without it otherwise.
    for (const bool multisample : {true, false}) {
        RequestContext(multisample);
        window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
        // Multisampling can be refused here or at the context below; either way the loop goes on
        // to the plain attempt. The window is made anew because its pixel format is tied to its
        // creation.
        if (!window) continue;
        context = SDL_GL_CreateContext(window);
        if (context) break;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    if (!context) return fail(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, context);
    // Interval 0 swaps without waiting. Interval -1 is adaptive vsync, where a frame that missed
    // the refresh is shown at once instead of waiting for the next one.
    if (!settings.vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);  // no adaptive vsync here: the plain kind
    }
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, context));
}

DesktopWindow::~DesktopWindow() {
    // The reverse of the order in Open: the context goes before its window, and both before the
    // video subsystem.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 DesktopWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 DesktopWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window); }

void* DesktopWindow::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace App
