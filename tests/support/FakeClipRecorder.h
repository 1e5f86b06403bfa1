#pragma once

#include <string>
#include <utility>

#include "engine/platform/ClipRecorder.h"

namespace TestSupport {

// A recorder the test steers: it counts frames as the game starts and stops
// it, and a save stays WORKING until the test says how it ended.
class FakeClipRecorder final : public Engine::ClipRecorder {
public:
    struct Log {
        int starts = 0, stops = 0, saves = 0;
        bool recording = false;
    };
    // The log outlives the recorder, which the platform owns.
    explicit FakeClipRecorder(Log& into, std::string reason = "") : log(into), unavailable(std::move(reason)) {}

    bool Available() const override { return unavailable.empty(); }
    std::string UnavailableReason() const override { return unavailable; }
    void Start() override {
        ++log.starts;
        log.recording = true;
    }
    void Stop() override {
        if (log.recording) ++log.stops;
        log.recording = false;
    }
    bool HasClip() const override { return log.starts > 0 && !log.recording; }
    Engine::ClipSave Save() override {
        ++log.saves;
        state = {.state = Engine::ClipSave::EnState::WORKING, .progress = 0.25f};
        return state;
    }
    Engine::ClipSave Poll() override { return state; }

    // How the save under way ends.
    void Finish(Engine::ClipSave outcome) { state = std::move(outcome); }

private:
    Log& log;
    std::string unavailable;
    Engine::ClipSave state;
};

}  // namespace TestSupport
