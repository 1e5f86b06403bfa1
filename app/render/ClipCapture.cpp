/*
 * Shrinks the bound framebuffer on the GPU and reads it back through two pixel buffers used in
 * turn. Each Grab starts a read into one buffer and, through Flush, maps the other, which the grab
 * before it filled; after the last Grab a separate Flush collects the remaining copy. Grab puts
 * back the framebuffer, renderbuffer and pack buffer bindings it found. Once failed is set, no
 * further copy is started.
 */
#include "app/render/ClipCapture.h"

#include <algorithm>
#include <cstring>

namespace App {

namespace {

template <class Function>
bool Fetch(Gl::ProcLoader loader, const char* name, Function& out) {
    void* address = loader(name);
    if (!address) return false;
    static_assert(sizeof(Function) == sizeof(address), "function pointers are pointer-sized");
    std::memcpy(&out, &address, sizeof(out));
    return true;
}

GLint Bound(GLenum binding) {
    GLint value = 0;
    Gl::GetIntegerv(binding, &value);
    return value;
}

// Names are created once and kept, so a size change only gives the renderbuffer new storage. Zero
// samples makes it a plain single-sample one. Both objects stay bound on return, and Grab restores
// the caller's.
bool MakeTarget(GLuint& framebuffer, GLuint& color, int width, int height) {
    if (!framebuffer) Gl::GenFramebuffers(1, &framebuffer);
    if (!color) Gl::GenRenderbuffers(1, &color);
    Gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    Gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
    Gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    return Gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

ClipCapture::Size ClipCapture::SizeFor(int screenWidth, int screenHeight) {
    constexpr double kShort = 270.0, kLong = 480.0;
    const double w = std::max(1, screenWidth), h = std::max(1, screenHeight);
    // The tighter of the two limits wins: 1920x1080 gives 0.25 from both and 480x270, while
    // 2400x1080 gives 0.25 and 0.2, so 480x216. A screen below these limits is scaled up.
    double scale = kShort / std::min(w, h);
    scale = std::min(scale, kLong / std::max(w, h));
    // Rounds to the nearest integer, then clears the lowest bit, so 271 becomes 270; a very thin
    // screen still gets 2 pixels.
    const auto even = [](double v) { return std::max(2, static_cast<int>(v + 0.5) & ~1); };
    return {even(w * scale), even(h * scale)};
}

std::unique_ptr<ClipCapture> ClipCapture::Create(Gl::ProcLoader loader, std::string* error) {
    std::unique_ptr<ClipCapture> capture(new ClipCapture());
    if (!Fetch(loader, "glMapBufferRange", capture->mapBufferRange) ||
        !Fetch(loader, "glUnmapBuffer", capture->unmapBuffer)) {
        if (error) *error = "the GL driver cannot map buffers";
        return nullptr;
    }
    Gl::GenBuffers(2, capture->pixelBuffers);
    return capture;
}

ClipCapture::~ClipCapture() {
    // When Create gives up early both names are still 0, which GL ignores.
    Gl::DeleteBuffers(2, pixelBuffers);
    for (GLuint framebuffer : {smallFramebuffer, resolveFramebuffer})
        if (framebuffer) Gl::DeleteFramebuffers(1, &framebuffer);
    for (GLuint color : {smallColor, resolveColor})
        if (color) Gl::DeleteRenderbuffers(1, &color);
}

bool ClipCapture::Target(int width, int height) {
    const Size want = SizeFor(width, height);
    if (smallFramebuffer && want.width == small.width && want.height == small.height) return true;
    // The size is stored before the target is known to work; this holds because Grab sets failed
    // on a false return and never asks again.
    small = want;
    return MakeTarget(smallFramebuffer, smallColor, small.width, small.height);
}

bool ClipCapture::Resolve(int width, int height) {
    if (resolveFramebuffer && resolved.width == width && resolved.height == height) return true;
    resolved = {width, height};
    return MakeTarget(resolveFramebuffer, resolveColor, width, height);
}

bool ClipCapture::Grab(int width, int height, Copy& out) {
    if (width < 1 || height < 1) return false;
    const GLint source = Bound(GL_FRAMEBUFFER_BINDING);
    const GLint packBuffer = Bound(GL_PIXEL_PACK_BUFFER_BINDING);
    const GLint renderbuffer = Bound(GL_RENDERBUFFER_BINDING);
    // Errors left by earlier drawing are not this copy's.
    for (int k = 0; k < 8 && Gl::GetError() != GL_NO_ERROR; ++k) {
    }
    // A multisampled screen cannot be scaled by one blit: it is resolved at full size first.
    Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
    // Must be asked while the source is bound, since Target and Resolve may bind framebuffers of
    // their own.
    const bool multisampled = Bound(GL_SAMPLE_BUFFERS) > 0;
    bool ok = !failed && Target(width, height) && (!multisampled || Resolve(width, height));
    if (!ok) failed = true;
    GLuint read = static_cast<GLuint>(source);
    if (ok && multisampled) {
        Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, read);
        Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
        Gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        read = resolveFramebuffer;
    }
    bool handed = false;
    if (ok) {
        Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, read);
        Gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, smallFramebuffer);
        Gl::BlitFramebuffer(0, 0, width, height, 0, 0, small.width, small.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // The copy this grab starts, and the one the last grab started handed over.
        Gl::BindFramebuffer(GL_READ_FRAMEBUFFER, smallFramebuffer);
        Gl::BindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[next]);
        const auto bytes = static_cast<GLsizeiptr>(small.width) * small.height * 4;
        Gl::BufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        Gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
        // With a pack buffer bound, the null pointer is an offset of 0 into it, so the pixels go
        // to the buffer and the call need not wait for them.
        Gl::ReadPixels(0, 0, small.width, small.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // A driver that refuses the blit or the read would hand over garbage: no copies from it.
        if (Gl::GetError() != GL_NO_ERROR) failed = true;
        // Flush has to run before pending and pendingSize are overwritten below, as they still
        // describe the previous grab. It also clears waiting, which is then set again for the copy
        // just started.
        if (waiting && !failed) handed = Flush(out);
        waiting = !failed;
        pending = next;
        pendingSize = small;
        next = 1 - next;
    }
    Gl::BindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    Gl::BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
    Gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
    return handed;
}

// The copy counts as spent from the start, so one that cannot be mapped is dropped, not retried.
// Its own pendingSize is used because small may have changed since the read.
bool ClipCapture::Flush(Copy& out) {
    if (!waiting) return false;
    waiting = false;
    const GLint packBuffer = Bound(GL_PIXEL_PACK_BUFFER_BINDING);
    Gl::BindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[pending]);
    const std::size_t bytes =
        static_cast<std::size_t>(pendingSize.width) * static_cast<std::size_t>(pendingSize.height) * 4u;
    bool ok = false;
    if (const void* pixels = mapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT)) {
        out.rgba.resize(bytes);
        std::memcpy(out.rgba.data(), pixels, bytes);
        out.width = pendingSize.width;
        out.height = pendingSize.height;
        // GL reports false when the buffer's contents were lost while mapped; out is filled by
        // then, so only the return value tells whether its pixels count.
        ok = unmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
    }
    Gl::BindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    return ok;
}

}  // namespace App
