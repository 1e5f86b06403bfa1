#pragma once

#include <string>
#include <utility>

namespace Engine {

// An image the renderer uploads: a name, its size in pixels and the file it is read from.
// Pixels stay with the renderer; this is what the scene and the game refer to.
class Texture {
public:
    Texture() = default;
    // Sizes below 1 pixel are raised to 1.
    Texture(std::string name, int width, int height, std::string source = {});

    const std::string& Name() const { return name; }
    int Width() const { return width; }
    int Height() const { return height; }
    // The image file the renderer loads; empty for a texture the renderer makes itself.
    const std::string& Source() const { return source; }

private:
    std::string name;
    int width = 1;
    int height = 1;
    std::string source;
};

}  // namespace Engine
