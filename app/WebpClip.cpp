/*
 * Codes a ring of frames into an animated WebP held in memory, using libwebp. Each frame is
 * converted into one reused picture and added with its start time, then an empty frame closes the
 * timeline and the encoder assembles the file. The encoder and the picture have owners that free
 * them on every way out.
 */
#include "app/WebpClip.h"

#include <cstdint>
#include <memory>

#include <webp/encode.h>
#include <webp/mux.h>

#include "app/ClipFrames.h"

namespace App {

namespace {

struct EncoderDeleter {
    void operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }
};

}  // namespace

bool EncodeWebpAnimation(const ClipFrames& frames, int fps, std::string* webp, std::string* error,
                         std::atomic<float>* progress) {
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (frames.Count() == 0) return fail("nothing was recorded");
    if (fps < 1) fps = 1;
    WebPAnimEncoderOptions options;
    WebPConfig config;
    // These calls compare the library's version with that of the headers and fail when the two
    // don't fit.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config)) return fail("the WebP coder is too old");
    options.anim_params.loop_count = 0;  // for ever, as a clip on a phone plays
    // A key frame now and then keeps a long clip quick to seek, without a key every frame's cost.
    options.kmin = 9;
    options.kmax = 17;
    config.quality = 72.0f;
    config.method = 3;  // the middle of speed and size: a 6 s clip codes in a second or two
    if (!WebPValidateConfig(&config)) return fail("the WebP settings are refused");
    std::unique_ptr<WebPAnimEncoder, EncoderDeleter> encoder(
        WebPAnimEncoderNew(frames.Width(), frames.Height(), &options));
    if (!encoder) return fail("out of memory for the WebP coder");

    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return fail("the WebP coder is too old");
    // This must be set before WebPPictureAlloc, which chooses by it whether to allocate the argb
    // buffer that ToArgb fills.
    picture.use_argb = 1;
    picture.width = frames.Width();
    picture.height = frames.Height();
    if (!WebPPictureAlloc(&picture)) return fail("out of memory for a clip frame");
    struct FreePicture {
        WebPPicture& picture;
        ~FreePicture() { WebPPictureFree(&picture); }
    } freePicture{picture};

    // Each time is worked out from the start in milliseconds, so rounding doesn't add up: at 12
    // fps the frames start at 0, 83, 166 and 250.
    const auto stamp = [fps](int frame) { return static_cast<int>(static_cast<long long>(frame) * 1000 / fps); };
    for (int i = 0; i < frames.Count(); ++i) {
        frames.ToArgb(i, picture.argb);
        if (!WebPAnimEncoderAdd(encoder.get(), &picture, stamp(i), &config))
            return fail(std::string("the WebP coder stopped: ") + WebPAnimEncoderGetError(encoder.get()));
        // The last 5 percent are left for assembling the file.
        if (progress) progress->store(0.95f * static_cast<float>(i + 1) / static_cast<float>(frames.Count()));
    }
    // A null frame gives the time at which the last picture ends; 72 frames at 12 fps end at 6000
    // ms.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, stamp(frames.Count()), nullptr))
        return fail(std::string("the WebP coder stopped: ") + WebPAnimEncoderGetError(encoder.get()));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder.get(), &data))
        return fail(std::string("the WebP coder stopped: ") + WebPAnimEncoderGetError(encoder.get()));
    // The bytes are copied out first, because WebPDataClear frees them.
    if (webp) webp->assign(reinterpret_cast<const char*>(data.bytes), data.size);
    WebPDataClear(&data);
    if (progress) progress->store(1.0f);
    return true;
}

}  // namespace App
