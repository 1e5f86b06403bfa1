#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Names a template in the asset library, for the asynchronous loader.
// An empty reference names nothing.
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string assetKey) : key(std::move(assetKey)) {}

    const std::string& Key() const { return key; }
    bool IsSet() const { return !key.empty(); }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string key;
};

}  // namespace Engine
