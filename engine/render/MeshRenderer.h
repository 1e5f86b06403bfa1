#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Material;
class Mesh;

// Draws a mesh at its object's transform. Sub-mesh i is drawn with material
// slot i (the last slot when there are fewer slots than sub-meshes).
//
// Materials are shared: every renderer pointing at a material draws with it,
// so changing a shared material changes them all. GetMaterial (or
// GetMaterials) gives this renderer its own copy, made on the first call and
// owned by the renderer, so that a change reaches no one else; from then on
// the slot draws with that copy, and SharedMaterial reports it too.
class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Not owned: meshes are assets that outlive the scene. nullptr draws nothing.
    const Mesh* mesh = nullptr;
    // Into the light's shadow map; true by default.
    bool castShadows = true;
    // Darkened by the shadows of others; true by default.
    bool receiveShadows = true;
    // Which cameras draw it, its shadow included (Camera::cullingMask); 0 by default.
    int layer = 0;

    // What slot 0 draws with: this renderer's own copy if it has one, else the
    // shared material; nullptr when the renderer has no slot.
    Material* SharedMaterial() const { return slots.empty() ? nullptr : slots.front(); }
    // Points slot 0 at a shared material (not owned), dropping this renderer's own copy of it.
    void SetSharedMaterial(Material* material);
    // Every slot, as drawn.
    const std::vector<Material*>& SharedMaterials() const { return slots; }
    // Replaces every slot with shared materials, dropping all own copies.
    void SetSharedMaterials(std::vector<Material*> materials);

    // This renderer's own copy of slot 0, made from what the slot held on the
    // first call (a default white material when it held nothing).
    Material* GetMaterial();
    // Own copies of every slot, made as GetMaterial does; the same list as SharedMaterials() after.
    const std::vector<Material*>& GetMaterials();
    bool HasOwnMaterial(std::size_t slot) const { return slot < owned.size() && owned[slot] != nullptr; }

    // The material sub-mesh index is drawn with; nullptr when there is no slot.
    Material* MaterialFor(std::size_t subMesh) const;

private:
    Material* MakeOwn(std::size_t slot);

    std::vector<Material*> slots;
    std::vector<std::unique_ptr<Material>> owned;  // per slot; empty while the slot is shared
};

}  // namespace Engine
