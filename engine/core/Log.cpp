#include "engine/core/Log.h"

#include <utility>

namespace Engine {

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Debug(std::string_view line) {
    if (auto& sink = CurrentSink()) sink(line);
}

Log::Sink Log::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

bool Log::HasSink() { return static_cast<bool>(CurrentSink()); }

ScopedLogCapture::ScopedLogCapture()
    : previous(Log::SetSink([this](std::string_view line) { lines.emplace_back(line); })) {}

ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(std::move(previous)); }

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
