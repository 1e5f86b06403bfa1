#pragma once

#include "engine/platform/ClipRecorder.h"

namespace App::Web {

// Clips in a browser: the page's own recorder keeps the launch (glue.js) and
// a save is a download of it. Where the browser has no MediaRecorder or
// canvas capture, it says clips are not available there.
class BrowserClipRecorder final : public Engine::ClipRecorder {
public:
    // After each drawn frame, while the drawing buffer still holds it.
    void AfterFrame();

    bool Available() const override;
    std::string UnavailableReason() const override;
    void Start() override;
    void Stop() override;
    bool HasClip() const override;
    Engine::ClipSave Save() override;
    Engine::ClipSave Poll() override;

private:
    Engine::ClipSave Outcome(int state) const;

    bool recording = false;
};

}  // namespace App::Web
