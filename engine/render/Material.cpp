/*
 * Keeps a material's named textures and vectors in two lists of pairs, where getters and setters
 * find an entry by linear scan and setters overwrite a match before they append, so a key appears
 * at most once in each list.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace Engine {

namespace {

// Materials hold a handful of properties: a scan beats a map here.
template <class List>
auto Find(List& list, std::string_view key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == key; });
}

}  // namespace

const Texture* Material::GetTexture(std::string_view key) const {
    const auto found = Find(textures, key);
    return found == textures.end() ? nullptr : found->second;
}

void Material::SetTexture(std::string_view key, const Texture* texture) {
    const auto found = Find(textures, key);
    // Null erases instead of being stored, so the list holds no null pointers; removing an absent
    // key does nothing.
    if (!texture) {
        if (found != textures.end()) textures.erase(found);
    } else if (found != textures.end()) {
        found->second = texture;
    } else {
        // The key is copied into a string, so the caller's view need not outlive the call.
        textures.emplace_back(std::string(key), texture);
    }
}

glm::vec4 Material::GetVector(std::string_view key, const glm::vec4& fallback) const {
    const auto found = Find(vectors, key);
    return found == vectors.end() ? fallback : found->second;
}

void Material::SetVector(std::string_view key, const glm::vec4& value) {
    const auto found = Find(vectors, key);
    if (found != vectors.end()) {
        found->second = value;
    } else {
        vectors.emplace_back(std::string(key), value);
    }
}

bool Material::HasVector(std::string_view key) const { return Find(vectors, key) != vectors.end(); }

}  // namespace Engine
