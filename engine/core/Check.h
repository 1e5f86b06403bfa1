#pragma once

#include <string_view>

// Refusing a call that cannot be right. Each macro tests a condition that
// marks a caller's mistake and, when it holds, logs one error line naming the
// function, the condition and a hint at the fix, in every build:
//   error: Scene::Destroy refused: `&object.GetScene() != this` (an object of another scene): ... [Scene.cpp:80]
// then
//   FW_FAIL_IF(cond, hint)          returns from a void function;
//   FW_FAIL_IF_V(cond, value, hint) returns value;
//   FW_ABORT_IF(cond, hint)         aborts: only where no safe value exists.
// hint is anything a std::string_view can be made from.

namespace Engine::detail {
// Logs the refusal; never throws.
void ReportRefusal(const char* function, const char* condition, std::string_view hint, const char* file, int line);
// Logs the reason and aborts.
[[noreturn]] void ReportAbort(const char* function, const char* condition, std::string_view hint, const char* file,
                              int line);
}  // namespace Engine::detail

#define FW_FAIL_IF(cond, hint)                                                            \
    do {                                                                                  \
        if (cond) [[unlikely]] {                                                          \
            ::Engine::detail::ReportRefusal(__func__, #cond, (hint), __FILE__, __LINE__); \
            return;                                                                       \
        }                                                                                 \
    } while (false)

#define FW_FAIL_IF_V(cond, value, hint)                                                   \
    do {                                                                                  \
        if (cond) [[unlikely]] {                                                          \
            ::Engine::detail::ReportRefusal(__func__, #cond, (hint), __FILE__, __LINE__); \
            return value;                                                                 \
        }                                                                                 \
    } while (false)

#define FW_ABORT_IF(cond, hint)                                                         \
    do {                                                                                \
        if (cond) [[unlikely]]                                                          \
            ::Engine::detail::ReportAbort(__func__, #cond, (hint), __FILE__, __LINE__); \
    } while (false)
