/*
 * Keeps copies of recently drawn frames and saves them as a clip in the background. Frames go from
 * the capture through AfterFrame and AddFrame into a ring, which Save shares with a worker thread
 * that codes it and writes the file. The worker reports back through last, which the mutex guards,
 * and the atomic progress; Save and Poll read both. Recording again during a save is possible
 * because Start takes a new ring.
 */
#include "app/DesktopClipRecorder.h"

#include <ctime>
#include <utility>

#include "app/ClipFile.h"
#include "app/ClipFrames.h"
#include "app/WebpClip.h"
#include "app/render/ClipCapture.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"

namespace App {

using State = Engine::ClipSave::EnState;

DesktopClipRecorder::DesktopClipRecorder(Settings _settings) : settings(std::move(_settings)) {
    if (settings.fps < 1) settings.fps = 1;
    if (settings.seconds < 1) settings.seconds = 1;
    if (!settings.folder) settings.folder = [] { return PicturesDirectory(); };
}

DesktopClipRecorder::~DesktopClipRecorder() { Join(); }

// A std::thread that is still joinable ends the program when it is destroyed or assigned to, so
// both the destructor and Save come through here first.
void DesktopClipRecorder::Join() {
    if (worker.joinable()) worker.join();
}

void DesktopClipRecorder::SetCapture(std::unique_ptr<ClipCapture> _capture) {
    capture = std::move(_capture);
    if (capture) unavailable.clear();
}

void DesktopClipRecorder::NoCapture(std::string reason) {
    capture.reset();
    // The text doubles as the flag that Available tests, so an empty reason must be replaced or
    // the recorder would still count as available.
    unavailable = reason.empty() ? "Clips can't be recorded here" : std::move(reason);
}

bool DesktopClipRecorder::Available() const { return unavailable.empty(); }

std::string DesktopClipRecorder::UnavailableReason() const { return unavailable; }

void DesktopClipRecorder::AfterFrame(float dt, int width, int height) {
    if (!capture) return;
    ClipCapture::Copy copy;
    if (!recording) {
        // The last grab of a recording lands a frame late.
        if (capture->Flush(copy)) AddFrame(copy.rgba.data(), copy.width, copy.height);
        return;
    }
    const double step = 1.0 / settings.fps;
    sinceGrab += dt;
    // The time past the step is carried over, which keeps the average rate. At 12 fps the step is
    // about 0.083 s: a grab at 0.100 leaves 0.017, while one at 0.200 would leave 0.117, more than
    // a step, and starts from 0 instead.
    if (sinceGrab < step) return;
    // A long stall takes one frame, not a burst of them.
    sinceGrab = sinceGrab - step < step ? sinceGrab - step : 0.0;
    if (capture->Grab(width, height, copy)) AddFrame(copy.rgba.data(), copy.width, copy.height);
    // NoCapture destroys the capture, so nothing may use it after this. Dropping the ring as well
    // makes HasClip false.
    if (capture->Failed()) {
        Engine::Log::Warning("fireworks: the GL driver cannot copy frames for clips; clips are off");
        NoCapture("Clips can't be recorded on this display");
        frames.reset();
    }
}

void DesktopClipRecorder::AddFrame(const std::uint8_t* rgba, int width, int height) {
    // Once Save has shared the ring, the worker reads it without a lock; frames are dropped until
    // Start opens a new one.
    if (sealed) return;
    // A new shape (the window resized) starts the ring anew: a clip has one size.
    if (!frames || frames->Width() != width || frames->Height() != height)
        frames = std::make_shared<ClipFrames>(width, height, settings.fps * settings.seconds);
    frames->Push(rgba, width, height);
}

int DesktopClipRecorder::FrameCount() const { return frames ? frames->Count() : 0; }

void DesktopClipRecorder::Start() {
    // A save under way keeps the frames it took; the new recording gets a ring of its own.
    frames.reset();
    sealed = false;
    recording = true;
    sinceGrab = 1.0 / settings.fps;  // the first frame is grabbed at once
}

void DesktopClipRecorder::Stop() { recording = false; }

bool DesktopClipRecorder::HasClip() const { return !recording && FrameCount() > 0; }

Engine::ClipSave DesktopClipRecorder::Save() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A call during a save starts no second one and just reports how far the first has come.
        if (last.state == State::WORKING) {
            Engine::ClipSave now = last;
            now.progress = progress.load();
            return now;
        }
    }
    // The worker has stored its result by now, so this waits only for the thread to finish, not
    // for any coding.
    Join();
    Engine::ClipSave started;
    if (!Available()) {
        started = {.state = State::FAILED, .message = UnavailableReason()};
    } else if (!HasClip()) {
        started = {.state = State::FAILED, .message = "nothing was recorded"};
    } else {
        started.state = State::WORKING;
        progress.store(0.0f);
        // The worker gets its own hold on the ring and copies of the settings, so Start can drop
        // frames while the coding goes on.
        std::shared_ptr<const ClipFrames> taken = frames;
        sealed = true;
        const int fps = settings.fps;
        const std::function<std::string()> folder = settings.folder;
        const std::time_t when = std::time(nullptr);
        {
            // WORKING has to be stored before the thread starts. Otherwise a quick worker's result
            // could be overwritten, and Save and Poll would report a save that never ends.
            std::lock_guard<std::mutex> lock(mutex);
            last = started;
        }
        // The thread uses progress, mutex and last through this, which is why the destructor waits
        // for it.
        worker = std::thread([this, taken, fps, folder, when] {
            Engine::ClipSave done;
            std::string webp, error, dir = folder();
            if (!EncodeWebpAnimation(*taken, fps, &webp, &error, &progress)) {
                done = {.state = State::FAILED, .message = error};
            } else if (dir.empty()) {
                done = {.state = State::FAILED, .message = "no pictures folder (no home folder)"};
            } else if (!Engine::EnsureDirectory(dir, &error) ||
                       !WriteNewFile(dir, ClipFileStem(when), "webp", webp, &done.path, &error)) {
                done = {.state = State::FAILED, .message = error};
            } else {
                done.state = State::SAVED;
                done.progress = 1.0f;
            }
            std::lock_guard<std::mutex> lock(mutex);
            last = done;
        });
        // The frames stay, so that a second tap after a failure codes them again.
        return started;
    }
    // A refusal is stored too, so that Poll gives the same answer as this call.
    std::lock_guard<std::mutex> lock(mutex);
    last = started;
    return started;
}

Engine::ClipSave DesktopClipRecorder::Poll() {
    std::lock_guard<std::mutex> lock(mutex);
    Engine::ClipSave now = last;
    // The progress inside last is not updated during the coding; the live figure is in the atomic.
    if (now.state == State::WORKING) now.progress = progress.load();
    return now;
}

}  // namespace App
