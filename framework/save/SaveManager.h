#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "framework/save/Singleton.h"

namespace Tamber::Save {

// The game's only way to persistent storage: typed values under the project
// prefix (prefix + key, no separator) in the scene's preference store.
// Every static operation resolves the instance anew; nothing is cached.
class SaveManager : public Singleton<SaveManager> {
public:
    enum class TypeOfKey : std::int32_t { INTEGER = 0, FLOAT = 1, STRING = 2 };

    TypeOfKey enKeyType = TypeOfKey::INTEGER;  // key type chosen in the developer panel
    bool isBanSave = false;                    // when true, every SetKey is dropped
    std::string nameProject;                   // the project prefix; empty leaves keys unchanged
    std::string key;                           // key typed into the developer panel
    std::string value;                         // value text typed into the developer panel

    // Registers as the instance and stays across scene loads, or, as a
    // duplicate, removes its own object.
    void Awake() override { SetDontDestroy(); }

    static std::string GetKeyProject();

    // Keeps the saves made during its lifetime together: after a crash the
    // store holds all of them or none (for a record spread over several keys).
    class Batch {
    public:
        Batch() : batch(Instance().Store()) {}

    private:
        Engine::PreferenceBatch batch;
    };

    // Writes by the value's type: int, float, double (stored as float),
    // string (std::string, string_view or C string), bool (as 1 or 0), and
    // glm::vec3 (three float keys with the suffixes X, Y and Z). Any other
    // type writes nothing. Dropped while isBanSave is set.
    template <class T>
    static void SetKey(std::string_view _key, const T& _value) {
        SaveManager& self = Instance();
        if (self.isBanSave) return;
        Engine::PreferenceStore& store = self.Store();
        const std::string stored = self.nameProject + std::string(_key);
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, std::int32_t>) {
            store.SetInt(stored, _value);
        } else if constexpr (std::is_same_v<V, float>) {
            store.SetFloat(stored, _value);
        } else if constexpr (std::is_same_v<V, double>) {
            store.SetFloat(stored, static_cast<float>(_value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            store.SetString(stored, std::string_view(_value));
        } else if constexpr (std::is_same_v<V, bool>) {
            store.SetInt(stored, _value ? 1 : 0);
        } else if constexpr (std::is_same_v<V, glm::vec3>) {
            store.SetFloat(stored + "X", _value.x);
            store.SetFloat(stored + "Y", _value.y);
            store.SetFloat(stored + "Z", _value.z);
        }
    }

    // Typed reads: the stored value, or the caller's default when absent.
    // A value that is there but unreadable (another kind, damaged) also
    // gives the default, and is reported as damage (ReportDamage).
    static int GetKey(std::string_view _key, int _defaultValue);
    static float GetKey(std::string_view _key, float _defaultValue);
    static std::string GetKey(std::string_view _key, const std::string& _defaultValue);
    // Without this overload a string literal default would pick the bool read.
    static std::string GetKey(std::string_view _key, const char* _defaultValue);
    // Reads the stored integer: absent (or -1) gives the default, 1 gives true, any other value false.
    static bool GetKey(std::string_view _key, bool _defaultValue);
    // Each component falls back on its own to the default's.
    static glm::vec3 GetKey(std::string_view _key, const glm::vec3& _defaultValue);

    // Reads that tell "absent" (ABSENT, _value untouched) from "present but unreadable"
    // (UNREADABLE: another kind or a damaged value, _value untouched), for values whose loss
    // matters; the caller reports UNREADABLE with ReportDamage.
    static Engine::PreferenceStore::ReadStatus ReadKey(std::string_view _key, int& _value);
    static Engine::PreferenceStore::ReadStatus ReadKey(std::string_view _key, std::string& _value);
    // Bad stored data under prefix + _key: logs one line that names the key, what is wrong and what the game does
    // instead, and has the store keep a copy of itself as it stands (once per store), so the original can be recovered
    // whatever the game writes there later.
    static void ReportDamage(std::string_view _key, std::string_view _what);

    static bool HasKey(std::string_view _key);
    // Removes prefix + key; not affected by isBanSave.
    static void DeleteKey(std::string_view _key);

    // Developer-panel operations on this object's own prefix, ignoring isBanSave.
    // Writes an int, float or string and logs "Ключ создан"; other types do nothing.
    template <class T>
    void EditorAddKey(std::string_view _key, const T& _value) {
        using V = std::decay_t<T>;
        const std::string stored = nameProject + std::string(_key);
        if constexpr (std::is_same_v<V, std::int32_t>) {
            Store().SetInt(stored, _value);
        } else if constexpr (std::is_same_v<V, float>) {
            Store().SetFloat(stored, _value);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<V, bool>) {
            Store().SetString(stored, std::string_view(_value));
        } else {
            return;
        }
        Engine::Log::Debug("Ключ создан");
    }
    // Logs the stored value as text, read as T (int, float or string), or
    // "Такого ключа не существует" when the key is absent.
    template <class T>
    void EditorGetKey(std::string_view _key) {
        using V = std::decay_t<T>;
        const std::string stored = nameProject + std::string(_key);
        if (!Store().HasKey(stored)) {
            Engine::Log::Debug("Такого ключа не существует");
            return;
        }
        if constexpr (std::is_same_v<V, std::int32_t>) {
            Engine::Log::Debug(std::to_string(Store().GetInt(stored, 0)));
        } else if constexpr (std::is_same_v<V, float>) {
            Engine::Log::Debug(FloatText(Store().GetFloat(stored, 0.0f)));
        } else if constexpr (std::is_same_v<V, std::string>) {
            Engine::Log::Debug(Store().GetString(stored, ""));
        }
    }
    // Deletes the key and logs "Ключ удалён", or logs "Такого ключа не существует".
    void EditorDeleteKey(std::string_view _key);

private:
    std::set<std::string> reportedDamage;  // stored keys whose damaged read was reported

    static void ReportDamagedRead(std::string_view _key, std::string_view _what);

    Engine::PreferenceStore& Store() const { return GetScene().Preferences(); }
    static std::string FloatText(float value);
};

}  // namespace Tamber::Save
