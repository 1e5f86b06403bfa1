#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/render/Gl.h"

namespace App {

// Small copies of finished frames for a clip, made on the GPU: the frame is
// scaled down by a blit into a framebuffer of the clip's size and read back
// through a pixel buffer, one grab late, so the CPU never waits for the GPU
// to finish the frame it just drew.
//
// Needs a current GL context on the calling thread for its whole life.
class ClipCapture {
public:
    // The clip's pixels for a screen: the shorter side 270, the longer kept in
    // proportion up to 480 (then the shorter shrinks with it), both even.
    struct Size {
        int width = 0, height = 0;
    };
    static Size SizeFor(int screenWidth, int screenHeight);

    // One copy, RGBA8, rows bottom first.
    struct Copy {
        std::vector<std::uint8_t> rgba;
        int width = 0, height = 0;
    };

    // Fetches the entry points it needs beyond the renderer's; nullptr with the reason when missing.
    static std::unique_ptr<ClipCapture> Create(Gl::ProcLoader loader, std::string* error);
    ~ClipCapture();
    ClipCapture(const ClipCapture&) = delete;
    ClipCapture& operator=(const ClipCapture&) = delete;

    // Starts the copy of the framebuffer bound now (width x height pixels) and
    // fills out with the previous grab's copy, when one is waiting. False when
    // nothing was handed over (the first grab, or the driver refused).
    bool Grab(int width, int height, Copy& out);
    // Hands over the copy still in flight, if any (waiting for it).
    bool Flush(Copy& out);
    // The driver refused a target, the blit or the read: no copies come any more.
    bool Failed() const { return failed; }

private:
    ClipCapture() = default;
    bool Target(int width, int height);
    bool Resolve(int width, int height);

    using MapBufferRange = void* (*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
    using UnmapBuffer = GLboolean (*)(GLenum);
    MapBufferRange mapBufferRange = nullptr;
    UnmapBuffer unmapBuffer = nullptr;

    GLuint smallFramebuffer = 0, smallColor = 0;
    GLuint resolveFramebuffer = 0, resolveColor = 0;  // only for a multisampled screen
    Size small;
    Size resolved;
    GLuint pixelBuffers[2] = {0, 0};
    int next = 0;          // the pixel buffer the next grab reads into
    int pending = 0;       // the one holding the copy not yet handed over
    bool waiting = false;  // whether there is such a copy
    bool failed = false;
    Size pendingSize;
};

}  // namespace App
