#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Error, Warning, Info, Debug };

// The engine's log. Every line goes to the sink when one is set. Errors and
// warnings are also printed on stderr whatever sink is set (or none), so that
// a refused call is never silent; info and debug lines only reach the sink.
// Lines of a level are prefixed: "error: ", "warning: ", "info: "; debug
// lines are written as they are. The sink is process-wide, like stderr; the
// desktop app sends it to stderr (SetConsoleSink), tests capture it with
// ScopedLogCapture.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line at the given level. Never throws.
    static void Write(LogLevel level, std::string_view line);
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    // The last line before an abort: an error that reaches stderr even while a
    // test captures the log.
    static void Fatal(std::string_view line);

    // Replaces the sink (an empty function leaves only errors and warnings, on
    // stderr); returns the previous one.
    static Sink SetSink(Sink sink);
    // Sends every line to stderr, once (errors and warnings are not repeated).
    static void SetConsoleSink();
    static bool HasSink();
};

// Collects every line logged while it lives (errors and warnings included,
// which it keeps off stderr: the test reads them) and restores the previous
// sink after.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view fragment) const;
    // How many lines contain the fragment.
    std::size_t Count(std::string_view fragment) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::Sink previous;
    bool previousWasConsole = false;
    bool previousWasCaptured = false;
};

}  // namespace Engine
