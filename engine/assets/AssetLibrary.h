#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/ObjectTemplate.h"

namespace Engine {

// The templates the content provides, by key. It outlives every scene that
// loads from it; templates never move once added.
class AssetLibrary {
public:
    // Adds (or replaces) the template under key and returns it.
    ObjectTemplate& Add(const std::string& key, ObjectTemplate::Builder build);
    // The template under key, or nullptr.
    const ObjectTemplate* Find(std::string_view key) const;
    std::size_t Count() const { return templates.size(); }

private:
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates;
};

}  // namespace Engine
