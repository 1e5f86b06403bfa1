/*
 * Builds the one-line messages behind the FW_ macros and hands them to Log. A refusal goes out
 * through Error and control returns to the caller, while the two abort paths use Fatal, which
 * flushes stderr, before they end the process.
 */
#include "engine/core/Check.h"

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine::detail {

namespace {
std::string Describe(const char* what, const char* function, const char* condition, std::string_view hint,
                     const char* file, int line) {
    std::string_view path = file;
    // Keeps what follows the last '/', so engine/core/Scene.cpp is shown as Scene.cpp; a path
    // without a slash stays whole.
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    std::string text;
    text.append(function).append(" ").append(what).append(": `").append(condition).append("`: ");
    text.append(hint).append(" [").append(path).append(":").append(std::to_string(line)).append("]");
    return text;
}
}  // namespace

void ReportRefusal(const char* function, const char* condition, std::string_view hint, const char* file, int line) {
    Log::Error(Describe("refused", function, condition, hint, file, line));
}

void ReportAbort(const char* function, const char* condition, std::string_view hint, const char* file, int line) {
    Log::Fatal(Describe("cannot go on", function, condition, hint, file, line));
    std::abort();
}

void AbortEmptyRef(std::string_view typeName) {
    Log::Fatal("Ref<" + std::string(typeName) +
               "> dereferenced while empty (its target was destroyed, or none was set): test the Ref, or use Get()");
    std::abort();
}

}  // namespace Engine::detail
