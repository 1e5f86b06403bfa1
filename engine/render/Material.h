#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {

class Texture;

// How a surface is drawn: a colour, textures and vectors by name, and a few
// switches. Materials are assets shared by every renderer that points at one;
// MeshRenderer::GetMaterial gives a renderer its own copy to change.
//
// Names the desktop renderer reads: "_MainTex" (multiplies the colour, sampled
// at the mesh's uvs) and "_MainTex_ST" (x, y scale and z, w offset of those
// uvs; (1, 1, 0, 0) when absent). Other names are kept for the game's own use.
class Material {
public:
    static constexpr std::string_view MAIN_TEX = "_MainTex";
    static constexpr std::string_view MAIN_TEX_ST = "_MainTex_ST";

    explicit Material(std::string materialName = "Material", const glm::vec4& baseColor = glm::vec4(1.0f))
        : name(std::move(materialName)), color(baseColor) {}

    std::string name;
    glm::vec4 color{1.0f};     // RGBA 0..1; white by default
    bool unlit = false;        // drawn at its own colour, untouched by light and shadow (glows, skies, icons)
    bool transparent = false;  // blended by alpha after the opaque surfaces, back to front; casts no shadow
    bool doubleSided = false;  // both faces drawn and lit; false culls the back faces
    float smoothness = 0.25f;  // 0 matt .. 1 glossy: the size and strength of the highlight

    // The texture under name, or nullptr. Textures are not owned: they are assets that outlive materials.
    const Texture* GetTexture(std::string_view key) const;
    // nullptr removes the entry.
    void SetTexture(std::string_view key, const Texture* texture);
    bool HasTexture(std::string_view key) const { return GetTexture(key) != nullptr; }
    const Texture* MainTexture() const { return GetTexture(MAIN_TEX); }
    void SetMainTexture(const Texture* texture) { SetTexture(MAIN_TEX, texture); }

    // The vector under name, or fallback when there is none.
    glm::vec4 GetVector(std::string_view key, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    void SetVector(std::string_view key, const glm::vec4& value);
    bool HasVector(std::string_view key) const;

private:
    std::vector<std::pair<std::string, const Texture*>> textures;
    std::vector<std::pair<std::string, glm::vec4>> vectors;
};

}  // namespace Engine
