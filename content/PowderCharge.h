#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Fireworks::Content {

// What the powder-charge container shows of its filling: a layer of powder
// per poured cup, in that cup's colour, stacked from the bottom, and the
// swirl on top that the spoon turns. Stirring blends the layers towards one
// mixed colour; a full stir leaves them all that colour.
class PowderCharge : public Engine::Component {
public:
    // Template settings.
    const Engine::Mesh* layerMesh = nullptr;   // one layer, its base at its origin, `layerHeight` thick
    const Engine::Mesh* fleckMesh = nullptr;   // a fleck of the swirl on top
    Engine::Material* powder = nullptr;        // copied per layer and fleck, then tinted
    Engine::Ref<Engine::Transform> layers;     // the layers' parent, at the container's floor
    Engine::Ref<Engine::Transform> swirl;      // flecks riding on the top layer
    Engine::Ref<Engine::ParticleSystem> puff;  // a small cloud out of the mouth
    float layerHeight = 0.01f;
    float growTime = 0.45f;  // seconds a new layer takes to rise

    // A new layer on top, rising from nothing, with a puff out of the mouth.
    void AddLayer(const glm::vec4& _colour);
    // How far the stirring has gone, 0 (layers apart) to 1 (one mixed colour); the swirl turns once.
    void Stir(float _progress);
    int LayerCount() const { return static_cast<int>(colours.size()); }
    // The colour a layer is drawn in now.
    glm::vec4 DrawnColour(int _layer) const;
    float StirProgress() const { return progress; }

private:
    glm::vec4 Mean() const;
    void Tint();

    std::vector<glm::vec4> colours;                            // as poured
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;  // layers, then flecks
    std::vector<int> fleckLayer;                               // for each fleck: the layer it shows
    float progress = 0.0f;
};

}  // namespace Fireworks::Content
