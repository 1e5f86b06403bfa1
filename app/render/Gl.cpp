#include "app/render/Gl.h"

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace App::Gl {

#define FW_GL_DEFINE(type, name) type name = nullptr;
FW_GL_FUNCTIONS(FW_GL_DEFINE)
#undef FW_GL_DEFINE

bool parallelCompile = false;

namespace {

// Object and function pointers may differ in C++; copying the bits is the portable cast.
template <class Function>
bool Fetch(ProcLoader loader, const char* name, Function& out) {
    void* address = loader(name);
    if (!address) return false;
    static_assert(sizeof(Function) == sizeof(address), "function pointers are pointer-sized");
    std::memcpy(&out, &address, sizeof(out));
    return true;
}

#ifndef __EMSCRIPTEN__
bool HasExtension(PFNGLGETSTRINGIPROC getStringi, std::string_view wanted) {
    GLint count = 0;
    GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (name && wanted == reinterpret_cast<const char*>(name)) return true;
    }
    return false;
}
#endif

// Shaders compile on the driver's threads while the game goes on with its start. The browser's
// WebGL has its own switch for it, which the page does not use: there every program is waited for.
void AskForParallelCompile(ProcLoader loader) {
    parallelCompile = false;
#ifndef __EMSCRIPTEN__
    PFNGLGETSTRINGIPROC getStringi = nullptr;
    if (!Fetch(loader, "glGetStringi", getStringi)) return;
    using MaxThreads = void(APIENTRYP)(GLuint);
    MaxThreads maxThreads = nullptr;
    for (const auto& [extension, function] :
         {std::pair{"GL_KHR_parallel_shader_compile", "glMaxShaderCompilerThreadsKHR"},
          std::pair{"GL_ARB_parallel_shader_compile", "glMaxShaderCompilerThreadsARB"}})
        if (HasExtension(getStringi, extension) && Fetch(loader, function, maxThreads)) break;
    if (!maxThreads) return;
    maxThreads(0xFFFFFFFFu);  // as many as the driver sees fit
    parallelCompile = true;
#else
    (void)loader;
#endif
}

}  // namespace

bool Load(ProcLoader loader, std::string* missing) {
#define FW_GL_FETCH(type, name)             \
    if (!Fetch(loader, "gl" #name, name)) { \
        if (missing) *missing = "gl" #name; \
        return false;                       \
    }
    FW_GL_FUNCTIONS(FW_GL_FETCH)
#undef FW_GL_FETCH
    AskForParallelCompile(loader);
    return true;
}

}  // namespace App::Gl
