/*
 * Passes recorder calls to the page's fw_clip functions and turns the page's integer states into
 * ClipSave values. Save and Poll both go through Outcome, so a state means the same from either,
 * and the recording flag set by Start and Stop decides whether AfterFrame reaches the page.
 */
#include "app/web/BrowserClipRecorder.h"

#include <cstdlib>
#include <string>

extern "C" {
int fw_clip_available();
void fw_clip_start();
void fw_clip_frame();
void fw_clip_stop();
int fw_clip_has();
int fw_clip_save();
int fw_clip_poll();
char* fw_clip_message();
}

namespace App::Web {

namespace {

// The page's string is owned by the caller: it is copied, then freed. Null gives an empty string.
std::string Message() {
    char* text = fw_clip_message();
    if (!text) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

}  // namespace

void BrowserClipRecorder::AfterFrame() {
    if (recording) fw_clip_frame();
}

bool BrowserClipRecorder::Available() const { return fw_clip_available() != 0; }

std::string BrowserClipRecorder::UnavailableReason() const {
    return Available() ? "" : "Clips are not available in this browser";
}

void BrowserClipRecorder::Start() {
    recording = true;
    fw_clip_start();
}

void BrowserClipRecorder::Stop() {
    recording = false;
    fw_clip_stop();
}

bool BrowserClipRecorder::HasClip() const { return fw_clip_has() != 0; }

// The page reports no fraction, so work under way stays at 0.5 until it ends. A state other than
// 1, 2 or 3 gives a default ClipSave.
Engine::ClipSave BrowserClipRecorder::Outcome(int state) const {
    using State = Engine::ClipSave::EnState;
    switch (state) {
        case 1:
            return {.state = State::WORKING, .progress = 0.5f};
        case 2:
            // The browser files it where it keeps downloads; the name is what the player will find.
            return {.state = State::SAVED, .progress = 1.0f, .path = "your downloads/" + Message()};
        case 3:
            return {.state = State::FAILED, .message = Message()};
        default:
            return {};
    }
}

Engine::ClipSave BrowserClipRecorder::Save() {
    if (!Available()) return {.state = Engine::ClipSave::EnState::FAILED, .message = UnavailableReason()};
    return Outcome(fw_clip_save());
}

Engine::ClipSave BrowserClipRecorder::Poll() { return Outcome(fw_clip_poll()); }

}  // namespace App::Web
