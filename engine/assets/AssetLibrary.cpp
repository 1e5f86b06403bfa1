/*
 * Keeps one heap-allocated template per key.
 */
#include "engine/assets/AssetLibrary.h"

namespace Engine {

ObjectTemplate& AssetLibrary::Add(const std::string& key, ObjectTemplate::Builder build) {
    auto& slot = templates[key];
    // Replacing a key destroys its old template, so references to that one must not be kept.
    slot = std::make_unique<ObjectTemplate>(key, std::move(build));
    return *slot;
}

const ObjectTemplate* AssetLibrary::Find(std::string_view key) const {
    auto it = templates.find(key);
    return it == templates.end() ? nullptr : it->second.get();
}

}  // namespace Engine
