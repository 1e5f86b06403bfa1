/*
 * Sends lines to an optional sink and, when they are errors or warnings, to stderr as well. One
 * LogState shared by the whole process holds the sink and the two flags that silence stderr.
 * SetSink clears both flags, so ScopedLogCapture sets or restores them only after calling it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace Engine {

namespace {
struct LogState {
    Log::Sink sink;
    // The sink already prints on stderr: nothing is printed a second time.
    bool sinkIsConsole = false;
    // A test's capture reads errors and warnings in place of stderr.
    bool captured = false;
};

LogState& State() {
    // Built on first use, so logging also works from the initialisers of other static objects.
    static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Info:
            return "info: ";
        case LogLevel::Debug:
            break;
    }
    return {};
}

void PrintToStderr(std::string_view line) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    const bool loud = level == LogLevel::Error || level == LogLevel::Warning;
    // Without a sink, info and debug lines stop here, before any text is built.
    if (!state.sink && !loud) return;
    const std::string_view prefix = Prefix(level);
    std::string text;
    text.reserve(prefix.size() + line.size());
    text.append(prefix).append(line);
    if (state.sink) state.sink(text);
    if (loud && !state.sinkIsConsole && !state.captured) PrintToStderr(text);
}

void Log::Fatal(std::string_view line) {
    LogState& state = State();
    std::string text = "error: ";
    text.append(line);
    if (state.sink) state.sink(text);
    // Ignores captured, unlike Write: the process is about to end, and lines held by a capture
    // would be lost with it.
    if (!state.sinkIsConsole) PrintToStderr(text);
    std::fflush(stderr);
}

Log::Sink Log::SetSink(Sink sink) {
    State().sinkIsConsole = false;
    State().captured = false;
    return std::exchange(State().sink, std::move(sink));
}

void Log::SetConsoleSink() {
    State().sink = PrintToStderr;
    State().sinkIsConsole = true;
}

bool Log::HasSink() { return static_cast<bool>(State().sink); }

// The old flags are read in the initialiser list because SetSink in the body resets them. Nested
// captures must end in reverse order, as each puts back what it found.
ScopedLogCapture::ScopedLogCapture()
    : previousWasConsole(State().sinkIsConsole), previousWasCaptured(State().captured) {
    previous = Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    State().captured = true;
}

ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(previous));
    State().sinkIsConsole = previousWasConsole;
    State().captured = previousWasCaptured;
}

bool ScopedLogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
std::size_t ScopedLogCapture::Count(std::string_view fragment) const {
    std::size_t count = 0;
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace Engine
