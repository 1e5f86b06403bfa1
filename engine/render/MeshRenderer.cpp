/*
 * Keeps the materials a renderer draws with, as two lists of equal length. A slot holds the
 * pointer that is drawn, and the owned entry beside it is set when that pointer is the renderer's
 * private copy. MakeOwn indexes both unchecked, so the lists must be resized together.
 */
#include "engine/render/MeshRenderer.h"

#include <utility>

#include "engine/render/Material.h"

namespace Engine {

MeshRenderer::MeshRenderer() = default;
// Defined here because destroying the owned copies needs the complete Material type, which the
// header only forward-declares.
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::SetSharedMaterial(Material* material) {
    if (slots.empty()) {
        slots.push_back(material);
        owned.resize(1);
        return;
    }
    slots.front() = material;
    // Destroys the private copy, so pointers GetMaterial returned for it become invalid.
    owned.front().reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<Material*> materials) {
    slots = std::move(materials);
    owned.clear();
    owned.resize(slots.size());
}

Material* MeshRenderer::MakeOwn(std::size_t slot) {
    if (!owned[slot]) {
        const Material* source = slots[slot];
        owned[slot] = source ? std::make_unique<Material>(*source) : std::make_unique<Material>();
        if (source) owned[slot]->name = source->name + " (Instance)";
        slots[slot] = owned[slot].get();
    }
    return owned[slot].get();
}

Material* MeshRenderer::GetMaterial() {
    if (slots.empty()) {
        slots.push_back(nullptr);
        owned.resize(1);
    }
    return MakeOwn(0);
}

const std::vector<Material*>& MeshRenderer::GetMaterials() {
    for (std::size_t i = 0; i < slots.size(); ++i) MakeOwn(i);
    return slots;
}

Material* MeshRenderer::MaterialFor(std::size_t subMesh) const {
    if (slots.empty()) return nullptr;
    return slots[subMesh < slots.size() ? subMesh : slots.size() - 1];
}

}  // namespace Engine
