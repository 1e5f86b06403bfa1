#pragma once

// C++20 coroutines through one name, Engine::co. Standard libraries that do
// not yet ship <coroutine> (the WebAssembly toolchain's libc++) still offer
// <experimental/coroutine> with the same types.
#include <version>

#if defined(__cpp_lib_coroutine)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Engine::co
#else
#include <experimental/coroutine>
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Engine::co
#endif
