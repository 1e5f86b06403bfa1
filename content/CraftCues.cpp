/*
 * Puts two cues on the crafting screens: a pulsing glow where a dragged item will land, and a line
 * telling which filling of several is being made. Each Add function builds a UI object, attaches a
 * small component to it and hands over the references it reads. The glow then runs by itself in
 * LateUpdate, asking the strip whether a drag is on and projecting a workshop point to the screen.
 * The counter works out its text only when enabled, so it shows the step that is current at that
 * moment.
 */
#include "content/CraftCues.h"

#include <cmath>
#include <string>

#include <glm/vec4.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/UiKit.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/CraftingStep.h"
#include "game/data/FireworkCraftingData.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

class DropGlow : public Engine::Component {
public:
    Engine::Ref<ItemDragManager> strip;
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Image> image;

    // Starts dark, so a glow cut off by disabling doesn't flash back at its old strength.
    void OnEnable() override { level = 0.0f; }
    void LateUpdate() override {
        if (!image) return;
        const float dt = GetScene().GetTime().unscaledDeltaTime;
        const bool on = strip && strip->IsDragging();
        // Fades in over a fifth of a second and out a little faster.
        level = on ? std::min(1.0f, level + dt * 5.0f) : std::max(0.0f, level - dt * 7.0f);
        // The pulse swings between 0.5 and 1 about once a second; unscaled time keeps it and the
        // fade independent of the game's time scale.
        const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(GetScene().GetTime().unscaledTime) * 6.0f);
        image->SetColor({1.0f, 0.86f, 0.42f, level * pulse});
        Engine::Camera* camera = Engine::Camera::Main(GetScene());
        if (!camera || !target) return;
        const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
        // A point behind the camera has no useful screen position, so the glow stays where it was.
        if (screen.z > 0.0f) GetTransform().SetPosition({screen.x, screen.y, 0.0f});
    }

private:
    float level = 0.0f;
};

class FillingCounter : public Engine::Component {
public:
    Engine::Ref<StagesManager> stages;
    Engine::Ref<Engine::Text> text;

    void OnEnable() override {
        if (!text) return;
        const FireworkCraftingData* model = stages ? stages->CraftingData.Get() : nullptr;
        int total = 0;
        int current = 0;
        for (int i = 0; model && i < model->GetStepsCount(); ++i) {
            if (model->GetStep(i) != EnCraftStep::FILLING) continue;
            ++total;
            // With fillings at steps 1 and 3 and the current step at 2, only the first has been
            // reached, giving 1 of 2.
            if (i <= stages->currentCraftingStep) current = total;
        }
        // Hides the label, not the box this component sits on, so the component itself stays
        // enabled.
        text->GetGameObject().SetActive(total > 1);
        text->text = "Filling " + std::to_string(current) + " of " + std::to_string(total);
    }
};

const Engine::Sprite& GlowSprite(ContentAssets& assets) {
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("DropGlow", [&] {
        Engine::Canvas2D art(256, 256);
        const glm::vec2 c{128, 128};
        art.FillCircle(c, 124, Engine::Paint::Radial(c, 124, {1, 1, 1, 0.55f}, {1, 1, 1, 0.0f}));
        art.StrokeCircle(c, 92, 10, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
        return art.ToTexture("DropGlow");
    }));
    // The sprite is given the texture's address, so the texture goes into its deque first and
    // stays put there.
    return assets.sprites.emplace_back(&texture, Engine::Rect{0, 0, 256, 256}, "DropGlow");
}

}  // namespace

void AddDropGlow(Engine::Scene& scene, ContentAssets& assets, ItemDragManager& strip, Engine::Transform& screen,
                 Engine::Transform& target) {
    Engine::RectTransform& rect = UiBox(scene, "DropGlow", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {460, 300}, {0, 0});
    rect.SetSiblingIndex(0);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = &GlowSprite(assets);
    image.raycastTarget = false;
    image.SetColor(glm::vec4(0.0f));
    auto& glow = rect.GetGameObject().AddComponent<DropGlow>();
    glow.strip = &strip;
    glow.target = &target;
    glow.image = &image;
}

void AddFillingCounter(Engine::Scene& scene, StagesManager& stages, Engine::Transform& screen) {
    Engine::Transform* safe = screen.Find("SafeArea");
    Engine::RectTransform& box =
        UiBox(scene, "FillingCounter", safe ? *safe : screen, {0.5f, 1.0f}, {0.5f, 1.0f}, {700, 70}, {0, -630});
    Engine::Text& text = Label(scene, "Text", box, "", 44, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
    auto& counter = box.GetGameObject().AddComponent<FillingCounter>();
    counter.stages = &stages;
    counter.text = &text;
}

}  // namespace Fireworks::Content
