/*
 * Maps the game's keys to prefixed store keys, and typed reads to preference-store calls. The
 * static operations go through Stored and StoreOf, which look up the singleton on each call, while
 * the editor delete works on its own object's prefix and store. Integer, text and switch reads use
 * ReadKey, whose status tells an unreadable value from an absent one; float and vector reads hand
 * the default straight to the store.
 */
#include "framework/save/SaveManager.h"

#include "engine/core/Format.h"

namespace Tamber::Save {

namespace {
// With the prefix "Game", the key "Coins" is stored as "GameCoins".
std::string Stored(std::string_view key) { return SaveManager::Instance().nameProject + std::string(key); }
Engine::PreferenceStore& StoreOf() { return SaveManager::Instance().GetScene().Preferences(); }
}  // namespace

std::string SaveManager::GetKeyProject() { return Instance().nameProject; }

int SaveManager::GetKey(std::string_view _key, int _defaultValue) {
    // The default goes in first and only a good read replaces it, so one return serves a stored,
    // absent or unreadable value.
    int value = _defaultValue;
    if (ReadKey(_key, value) == Engine::PreferenceStore::ReadStatus::UNREADABLE)
        ReportDamagedRead(_key, "unreadable value; using the default " + std::to_string(_defaultValue));
    return value;
}

float SaveManager::GetKey(std::string_view _key, float _defaultValue) {
    return StoreOf().GetFloat(Stored(_key), _defaultValue);
}

std::string SaveManager::GetKey(std::string_view _key, const std::string& _defaultValue) {
    std::string value = _defaultValue;
    if (ReadKey(_key, value) == Engine::PreferenceStore::ReadStatus::UNREADABLE)
        ReportDamagedRead(_key, "unreadable text; using the default");
    return value;
}

std::string SaveManager::GetKey(std::string_view _key, const char* _defaultValue) {
    // A null default becomes empty text, because constructing a std::string from a null pointer is
    // undefined.
    return GetKey(_key, std::string(_defaultValue ? _defaultValue : ""));
}

bool SaveManager::GetKey(std::string_view _key, bool _defaultValue) {
    // Starts at -1, which SetKey never writes for a bool, so a stored 0 (off) stays distinct from
    // no value. An unreadable value leaves the -1 in place and so ends in the default too.
    int stored = -1;
    if (ReadKey(_key, stored) == Engine::PreferenceStore::ReadStatus::UNREADABLE)
        ReportDamagedRead(_key, std::string("unreadable switch; using the default ") + (_defaultValue ? "on" : "off"));
    if (stored == -1) return _defaultValue;
    return stored == 1;
}

glm::vec3 SaveManager::GetKey(std::string_view _key, const glm::vec3& _defaultValue) {
    const std::string stored = Stored(_key);
    Engine::PreferenceStore& store = StoreOf();
    return {store.GetFloat(stored + "X", _defaultValue.x), store.GetFloat(stored + "Y", _defaultValue.y),
            store.GetFloat(stored + "Z", _defaultValue.z)};
}

Engine::PreferenceStore::ReadStatus SaveManager::ReadKey(std::string_view _key, int& _value) {
    return StoreOf().ReadInt(Stored(_key), _value);
}

Engine::PreferenceStore::ReadStatus SaveManager::ReadKey(std::string_view _key, std::string& _value) {
    return StoreOf().ReadString(Stored(_key), _value);
}

// A plain read of a damaged value comes again each time its screen is built: once per key is enough.
void SaveManager::ReportDamagedRead(std::string_view _key, std::string_view _what) {
    // The second member of insert's result is true only when the key was not yet in the set, so
    // repeated reads of a damaged key log nothing more.
    if (Instance().reportedDamage.insert(Stored(_key)).second) ReportDamage(_key, _what);
}

void SaveManager::ReportDamage(std::string_view _key, std::string_view _what) {
    // The copy is requested before logging so that the line can name it; an empty result leaves
    // that part of the message out.
    const std::string copy = StoreOf().KeepDamagedCopy();
    Engine::Log::Debug("Saves: " + Stored(_key) + ": " + std::string(_what) +
                       (copy.empty() ? std::string() : "; the store as it was is kept in " + copy));
}

bool SaveManager::HasKey(std::string_view _key) { return StoreOf().HasKey(Stored(_key)); }

void SaveManager::DeleteKey(std::string_view _key) { StoreOf().DeleteKey(Stored(_key)); }

void SaveManager::EditorDeleteKey(std::string_view _key) {
    // Built from this object's own prefix, since Stored would take the registered instance's.
    const std::string stored = nameProject + std::string(_key);
    if (!Store().HasKey(stored)) {
        Engine::Log::Debug("Такого ключа не существует");
        return;
    }
    Store().DeleteKey(stored);
    Engine::Log::Debug("Ключ удалён");
}

std::string SaveManager::FloatText(float value) { return Engine::FormatFloat(value); }

}  // namespace Tamber::Save
