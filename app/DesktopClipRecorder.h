#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/ClipRecorder.h"

namespace App {

class ClipCapture;
class ClipFrames;

// Clips on the desktop: while recording, a small copy of every few drawn
// frames goes into a ring of the last seconds; Save codes the ring as an
// animated WebP on a thread of its own and writes it to a new file in the
// pictures folder. Memory: one ring of fps x seconds frames of at most
// 270 x 480 pixels at 1.5 bytes each (about 14 MB at the defaults), and a
// second while an earlier clip is still being written.
class DesktopClipRecorder final : public Engine::ClipRecorder {
public:
    struct Settings {
        int fps = 12;
        int seconds = 6;
        // Where clips go; called on the coding thread at each save.
        std::function<std::string()> folder;  // default: the user's pictures folder
    };

    explicit DesktopClipRecorder(Settings settings);
    ~DesktopClipRecorder() override;
    DesktopClipRecorder(const DesktopClipRecorder&) = delete;
    DesktopClipRecorder& operator=(const DesktopClipRecorder&) = delete;

    // The GPU side; without one (or after NoCapture) the recorder is unavailable, saying why.
    void SetCapture(std::unique_ptr<ClipCapture> capture);
    void NoCapture(std::string reason);

    // After each drawn frame, with the framebuffer still bound (GL thread):
    // grabs a copy when one is due, game time dt after the last frame.
    void AfterFrame(float dt, int width, int height);
    // Keeps one frame (RGBA8, bottom row first), as a grab would.
    void AddFrame(const std::uint8_t* rgba, int width, int height);
    int FrameCount() const;

    bool Available() const override;
    std::string UnavailableReason() const override;
    void Start() override;
    void Stop() override;
    bool HasClip() const override;
    Engine::ClipSave Save() override;
    Engine::ClipSave Poll() override;

private:
    void Join();

    Settings settings;
    std::unique_ptr<ClipCapture> capture;
    std::string unavailable;
    // Shared with a save that codes it; no frame is added to it after that.
    std::shared_ptr<ClipFrames> frames;
    bool sealed = false;
    bool recording = false;
    double sinceGrab = 0.0;

    std::thread worker;
    std::atomic<float> progress{0.0f};
    mutable std::mutex mutex;  // guards last
    Engine::ClipSave last;
};

}  // namespace App
