/*
 * Default reads that ask KindOf first and call the getter only when the kind matches, so the
 * default passed to it is never mistaken for a stored value. The caller's variable is left
 * untouched unless the result is FOUND.
 */
#include "engine/platform/PreferenceStore.h"

namespace Engine {

PreferenceStore::ReadStatus PreferenceStore::ReadInt(std::string_view key, int& value) const {
    switch (KindOf(key)) {
        case Kind::NONE:
            return ReadStatus::ABSENT;
        case Kind::INTEGER:
            value = GetInt(key, 0);
            return ReadStatus::FOUND;
        default:
            return ReadStatus::UNREADABLE;
    }
}

PreferenceStore::ReadStatus PreferenceStore::ReadString(std::string_view key, std::string& value) const {
    switch (KindOf(key)) {
        case Kind::NONE:
            return ReadStatus::ABSENT;
        case Kind::STRING:
            value = GetString(key, "");
            return ReadStatus::FOUND;
        default:
            return ReadStatus::UNREADABLE;
    }
}

}  // namespace Engine
