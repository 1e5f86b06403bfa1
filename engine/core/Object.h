#pragma once

#include <cstdint>

namespace Engine {

namespace detail {
// Shared between an object and the Refs that watch it; freed when both are gone.
struct LifeToken {
    std::uint32_t watchers = 0;
    bool alive = true;
};

// Drops one watcher and frees the token when nothing is left to watch. Kept
// out of line: inlined into every Ref destructor, g++ 12 cannot tell that a
// token freed here has no other watchers, and warns of a use after free.
void Unwatch(LifeToken* token);
}  // namespace detail

// Base of everything a Ref can point at (game objects and components).
// Not copyable: identity matters, and scenes own these through unique_ptr.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // The token Refs share; created on first use so untracked objects cost nothing.
    detail::LifeToken* Token() const;

private:
    mutable detail::LifeToken* token = nullptr;
};

}  // namespace Engine
