#pragma once

#include <string>

namespace Engine {

// Where the save of a clip stands.
struct ClipSave {
    enum class EnState { IDLE, WORKING, SAVED, FAILED };
    EnState state = EnState::IDLE;
    float progress = 0.0f;  // 0..1 while WORKING
    std::string path;       // SAVED: where the file went (a browser: the download's name)
    std::string message;    // FAILED: what went wrong, in words for the player
};

// Keeps the last few seconds of what is drawn, while asked to, and writes them
// out as a short animated clip the player can send. The desktop front end
// records the window into a file, a browser build makes a download; the
// default makes nothing and says so.
class ClipRecorder {
public:
    virtual ~ClipRecorder() = default;
    // False where clips cannot be made at all; UnavailableReason() then says why.
    virtual bool Available() const = 0;
    virtual std::string UnavailableReason() const = 0;
    // Begins keeping frames, dropping the clip kept before (a save under way finishes first).
    virtual void Start() = 0;
    // Stops keeping frames; what was kept stays until the next Start.
    virtual void Stop() = 0;
    // A stopped recording with frames in it, ready to save.
    virtual bool HasClip() const = 0;
    // Begins writing the kept clip and returns where that stands: WORKING, or
    // FAILED with the reason (nothing kept, unavailable). Asked again while a
    // save is working, it starts nothing and returns the save's state.
    virtual ClipSave Save() = 0;
    // The latest save's state (IDLE before the first); read once a frame while it works.
    virtual ClipSave Poll() = 0;
};

// Makes no clips: the default until a front end sets the device's.
class NoClipRecorder final : public ClipRecorder {
public:
    bool Available() const override { return false; }
    std::string UnavailableReason() const override { return "Clips can't be made here"; }
    void Start() override {}
    void Stop() override {}
    bool HasClip() const override { return false; }
    ClipSave Save() override { return {.state = ClipSave::EnState::FAILED, .message = UnavailableReason()}; }
    ClipSave Poll() override { return {}; }
};

}  // namespace Engine
