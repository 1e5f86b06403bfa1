#include "app/render/Gl.h"

#include <cstring>

namespace App::Gl {

#define FW_GL_DEFINE(type, name) type name = nullptr;
FW_GL_FUNCTIONS(FW_GL_DEFINE)
#undef FW_GL_DEFINE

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

}  // namespace

bool Load(ProcLoader loader, std::string* missing) {
#define FW_GL_FETCH(type, name)             \
    if (!Fetch(loader, "gl" #name, name)) { \
        if (missing) *missing = "gl" #name; \
        return false;                       \
    }
    FW_GL_FUNCTIONS(FW_GL_FETCH)
#undef FW_GL_FETCH
    return true;
}

}  // namespace App::Gl
