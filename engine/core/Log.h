#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Debug log lines. Quiet by default: nothing is written until a sink is set.
// The sink is process-wide, like stderr; the desktop app points it at stderr,
// tests capture it with ScopedLogCapture.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Sends one line to the sink, if any. Never throws.
    static void Debug(std::string_view line);
    // Replaces the sink (an empty function silences the log); returns the previous one.
    static Sink SetSink(Sink sink);
    static bool HasSink();
};

// Collects every line logged while it lives and restores the previous sink after.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::Sink previous;
};

}  // namespace Engine
