#pragma once

#include "engine/platform/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Keeps preferences in memory only; nothing survives the object. Writes never fail.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    // The stored value, or defaultValue when the key is absent or holds another kind.
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    // The kind the key holds now, NONE when absent.
    Kind KindOf(std::string_view key) const override;

    // Stores the value, replacing any value of any kind under the key; always returns true.
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    // Removes the key if present; always returns true.
    bool DeleteKey(std::string_view key) override;

private:
    using Value = std::variant<int, float, std::string>;

    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values;
};

}  // namespace Engine
