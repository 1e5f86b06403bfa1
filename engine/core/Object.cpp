/*
 * Each side frees the shared token only when the other is already gone, so it is deleted exactly
 * once.
 */
#include "engine/core/Object.h"

namespace Engine {

Object::~Object() {
    if (!token) return;
    token->alive = false;
    if (token->watchers == 0) delete token;
}

void detail::Unwatch(LifeToken* token) {
    if (--token->watchers == 0 && !token->alive) delete token;
}

detail::LifeToken* Object::Token() const {
    if (!token) token = new detail::LifeToken();
    return token;
}

}  // namespace Engine
