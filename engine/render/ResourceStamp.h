#pragma once

#include <cstdint>

namespace Engine {

// Tells a renderer's cache whether what it uploaded is still current. Every
// resource gets an id no other resource in the process has had (a copy gets
// its own), so a cache keyed by address notices a new object at an old
// address; the version grows with each change of content.
class ResourceStamp {
public:
    ResourceStamp() : id(NextId()) {}
    ResourceStamp(const ResourceStamp&) : id(NextId()) {}
    ResourceStamp& operator=(const ResourceStamp&) {
        id = NextId();
        version = 0;
        return *this;
    }

    std::uint64_t Id() const { return id; }
    std::uint64_t Version() const { return version; }
    void Touch() { ++version; }

private:
    static std::uint64_t NextId();

    std::uint64_t id;
    std::uint64_t version = 0;
};

}  // namespace Engine
