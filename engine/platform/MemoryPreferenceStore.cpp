/*
 * Preferences live in one sorted map from key to a variant of int, float or string. The getters
 * and KindOf look keys up through Find, while the setters replace whatever the key held, so a key
 * has one kind at a time.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include <utility>

namespace Engine {

// The pointer leads into the map, so it must not be kept across a write or delete of that key.
const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    // get_if matches the exact kind without converting: a key stored as float 2.0 gives GetInt's
    // default, not 2.
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

PreferenceStore::Kind MemoryPreferenceStore::KindOf(std::string_view key) const {
    const Value* value = Find(key);
    if (!value) return Kind::NONE;
    if (std::holds_alternative<int>(*value)) return Kind::INTEGER;
    if (std::holds_alternative<float>(*value)) return Kind::FLOAT;
    return Kind::STRING;
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    values.insert_or_assign(std::string(key), Value(value));
    return true;
}

bool MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    values.insert_or_assign(std::string(key), Value(value));
    return true;
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Naming the string alternative builds it straight from the view, which does not convert to
    // std::string implicitly.
    values.insert_or_assign(std::string(key), Value(std::in_place_type<std::string>, value));
    return true;
}

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    // Erasing by string_view needs C++23; find first so absent keys cost no allocation.
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    return true;
}

}  // namespace Engine
