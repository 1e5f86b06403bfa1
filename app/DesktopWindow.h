#pragma once

#include <memory>
#include <string>

#include <glm/ext/vector_int2.hpp>

struct SDL_Window;

namespace App {

// The SDL window with its OpenGL 3.3 core context, current on the thread
// that opened it. Opening also starts SDL's video; closing ends it.
class DesktopWindow {
public:
    struct Settings {
        int width = 540;  // window units
        int height = 960;
        const char* title = "Fireworks Workshop";
        bool visible = true;
        bool vsync = true;
    };

    // nullptr, with a one-line reason in error, when there is no display (SDL
    // falling back to a headless driver nobody asked for counts as none: the
    // reason then suggests SDL_VIDEODRIVER=offscreen) or no OpenGL 3.3 core context.
    static std::unique_ptr<DesktopWindow> Open(const Settings& settings, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    glm::ivec2 WindowSize() const;
    // The framebuffer's size in pixels (larger than the window's on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    void Swap();
    SDL_Window* Handle() const { return window; }

    // GL entry points of the current context, for the renderer.
    static void* GetProcAddress(const char* name);

private:
    DesktopWindow(SDL_Window* sdlWindow, void* glContext) : window(sdlWindow), context(glContext) {}

    SDL_Window* window;
    void* context;
};

}  // namespace App
