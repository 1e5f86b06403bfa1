/*
 * Shows the powder in the container as stacked layers with flecks on top, and blends their colours
 * as the spoon stirs. AddLayer records the poured colour and builds the meshes, while Stir moves
 * one shared progress value from 0 towards 1. Both end in Tint, which takes colours from
 * DrawnColour, a mix of the poured colour and the mean of all pours. The poured colours themselves
 * are never changed, so the blend can be worked out afresh at any progress.
 */
#include "content/PowderCharge.h"

#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace Fireworks::Content {

namespace {

constexpr float kTwoPi = 6.28318531f;
// Flecks laid on the top of each new layer, in a ring, so the top reads as streaks of colour.
constexpr int kFlecksPerLayer = 5;
constexpr float kFleckRing = 0.022f;

}  // namespace

// Does nothing without the layers' parent or the layer mesh; the swirl and the puff are optional.
// Progress is not reset, so a layer added after stirring shows up already blended that far.
void PowderCharge::AddLayer(const glm::vec4& _colour) {
    if (!layers || !layerMesh) return;
    const int index = LayerCount();
    colours.push_back(_colour);
    Engine::Scene& scene = GetScene();
    Engine::GameObject& layer = Place(scene, "Layer" + std::to_string(index), layerMesh, {powder},
                                      {0.0f, layerHeight * static_cast<float>(index), 0.0f}, layers.Get());
    NoShadow(layer);
    renderers.emplace_back(layer.GetComponent<Engine::MeshRenderer>());
    // It rises from a film on the one below.
    layer.GetTransform().SetLocalScale({1.0f, 0.05f, 1.0f});
    Engine::Tweens::Scale(layer.GetTransform(), glm::vec3(1.0f), growTime);

    if (swirl && fleckMesh) {
        // Lifts the swirl to the new top, and the older flecks ride up with it: with layers 0.01
        // thick, the third (index 2) puts it at 0.03.
        swirl->SetLocalPosition({0.0f, layerHeight * static_cast<float>(index + 1), 0.0f});
        for (int k = 0; k < kFlecksPerLayer; ++k) {
            // Flecks of one layer stand 72 degrees apart, and each further layer is turned by 0.37
            // of that, about 27 degrees, so new flecks do not land on those of the layer before.
            const float angle = kTwoPi * (static_cast<float>(k) + 0.37f * static_cast<float>(index)) /
                                static_cast<float>(kFlecksPerLayer);
            // The remainder 0, 1 or 2 gives 0.55, 0.775 or 1.0 of kFleckRing, which scatters the
            // flecks between radius 0.0121 and 0.022.
            const float ring = kFleckRing * (0.55f + 0.45f * static_cast<float>((k + index) % 3) / 2.0f);
            Engine::GameObject& fleck = Place(scene, "Fleck", fleckMesh, {powder},
                                              {std::cos(angle) * ring, 0.0f, std::sin(angle) * ring}, swirl.Get());
            NoShadow(fleck);
            fleck.GetTransform().SetLocalEulerAngles({0.0f, -angle * 57.2957795f, 0.0f});
            renderers.emplace_back(fleck.GetComponent<Engine::MeshRenderer>());
            fleckLayer.push_back(index);
        }
    }
    Tint();
    if (puff) {
        puff->SetStartColor(glm::vec4(glm::mix(glm::vec3(_colour), glm::vec3(1.0f), 0.35f), 0.8f));
        puff->Emit(14);
    }
}

void PowderCharge::Stir(float _progress) {
    const float target = glm::clamp(_progress, 0.0f, 1.0f);
    // Stirring only goes forward: a repeated or lower value changes nothing and does not turn the
    // swirl either.
    if (target <= progress) return;
    const float from = progress;
    // The colours run together over one round of the spoon, and the top turns with it.
    Engine::Tweens::Number(*this, from, target, 0.42f, [this](float value) {
        progress = value;
        Tint();
    });
    if (swirl) {
        Engine::Transform& top = *swirl;
        // The turn is added to the present yaw, and after 360 degrees the swirl faces the way it
        // did before.
        const float start = top.LocalEulerAngles().y;
        Engine::Ref<Engine::Transform> topRef(&top);
        Engine::Tweens::Number(*this, 0.0f, 1.0f, 0.42f, [topRef, start](float t) {
            if (topRef) topRef->SetLocalEulerAngles({0.0f, start - 360.0f * t, 0.0f});
        });
    }
}

// Each pour weighs the same, so two red layers and a blue one give two thirds red. With no layers
// it returns zero instead of dividing by zero.
glm::vec4 PowderCharge::Mean() const {
    glm::vec4 sum(0.0f);
    for (const glm::vec4& c : colours) sum += c;
    return colours.empty() ? sum : sum / static_cast<float>(colours.size());
}

glm::vec4 PowderCharge::DrawnColour(int _layer) const {
    if (_layer < 0 || _layer >= LayerCount()) return glm::vec4(0.0f);
    // A red layer over a blue one has the mean (0.5, 0, 0.5); at progress 0.5 the red one is drawn
    // as (0.75, 0, 0.25), and at 1 both are the mean.
    return glm::mix(colours[static_cast<std::size_t>(_layer)], Mean(), progress);
}

void PowderCharge::Tint() {
    const std::size_t layerCount = colours.size();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Engine::MeshRenderer* renderer = renderers[i].Get();
        if (!renderer) continue;
        const int layer = i < layerCount ? static_cast<int>(i) : fleckLayer[i - layerCount];
        glm::vec4 colour = DrawnColour(layer);
        // Flecks are a little lighter, so the streaks on top show until they are stirred in.
        if (i >= layerCount) colour = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.2f), 1.0f);
        renderer->GetMaterial()->color = glm::vec4(glm::vec3(colour), 1.0f);
    }
}

}  // namespace Fireworks::Content
