/*
 * Builds the stage where the player pours powders into a container, both the workshop objects and
 * the screen over them. Art is drawn first, then the container's spot, mouth and pouring pose are
 * placed, the stage's four steps are filled in, and the cup strip, step row, burst preview and
 * screen component are wired to one another by pointer. At play time a cup that arrives goes
 * through the strip's drag event, which picks a colour from the current step and adds a layer to
 * the container after a delay. The stage, the strip and the container's spot are shared by these
 * parts, so they have to exist before the parts that point at them.
 */
#include "content/FillingStage.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/Cups.h"
#include "content/ItemStrip.h"
#include "content/PlayerNames.h"
#include "content/PowderCharge.h"
#include "content/Shapes.h"
#include "content/UiKit.h"
#include "content/audio/SoundBank.h"
#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIViewData.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/BurstPreview.h"
#include "game/stages/CupData.h"
#include "game/stages/FillingScreen.h"
#include "game/stages/FillingStepView.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// The container's size: it must slip into the narrowest tube of the catalogue.
constexpr float kContainerRadius = 0.04f;
constexpr float kContainerHeight = 0.07f;

// Holds borrowed pointers to sprites that live in the asset store, so it can be copied freely, but
// the store must outlive the copies and must not move its sprites as more are added.
struct FillingArt {
    const Engine::Sprite* stepIcons[4] = {};  // form, number, colour, trail
    const Engine::Sprite* stepDefault = nullptr;
    const Engine::Sprite* stepSelected = nullptr;
    const Engine::Sprite* done = nullptr;
};

// Degrees run counter-clockwise from the right, with y pointing up. Polar(24, 45) gives about (17,
// 17), the upper right dot of the colour icon.
glm::vec2 Polar(float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return radius * glm::vec2(std::cos(a), std::sin(a));
}

// Lays the four icons, two step backgrounds and the tick on one 512 by 512 sheet. The same
// rectangles place the drawing and cut the sprites, so a change to one moves both. They must not
// overlap and must stay inside the sheet: the tick, the rightmost, ends at 430 + 72 = 502.
FillingArt DrawFillingArt(ContentAssets& assets) {
    const Engine::Rect icons[4] = {{0, 0, 128, 128}, {128, 0, 128, 128}, {256, 0, 128, 128}, {384, 0, 128, 128}};
    const Engine::Rect plain{0, 160, 200, 200};
    const Engine::Rect lit{220, 160, 200, 200};
    const Engine::Rect check{430, 160, 72, 72};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("FillingArt", [&] {
        Engine::Canvas2D art(512, 512);
        const glm::vec4 gold{1.0f, 0.85f, 0.45f, 1.0f};
        {
            // Twelve rays 30 degrees apart, each ending in a dot. The dots reach 48 + 5 = 53 from
            // the centre, inside the cell's half width of 64.
            const glm::vec2 c = icons[0].Center();
            for (int i = 0; i < 12; ++i) {
                art.DrawLine(c + Polar(14, 30.0f * i), c + Polar(42, 30.0f * i), 5, gold);
                art.FillCircle(c + Polar(48, 30.0f * i), 5, gold);
            }
        }
        {
            // Three small stars at x offsets -34, 0 and 34, the middle one raised. The outer rays
            // end at 34 + 15 = 49 from the centre, so they stay clear of the neighbouring icons.
            const glm::vec2 c = icons[1].Center();
            for (int i = 0; i < 3; ++i) {
                const glm::vec2 p = c + glm::vec2(-34.0f + 34.0f * i, (i == 1) ? 14.0f : -8.0f);
                for (int k = 0; k < 8; ++k) art.DrawLine(p, p + Polar(15, 45.0f * k), 4, gold);
            }
        }
        {
            // Dots of radius 20 sit on the diagonals, 24 from the centre. Neighbouring centres are
            // about 34 apart, less than two radii, so the dots overlap into one cluster, later
            // ones on top.
            const glm::vec2 c = icons[2].Center();
            const glm::vec4 dots[] = {
                {1.0f, 0.25f, 0.25f, 1}, {0.3f, 0.9f, 0.45f, 1}, {0.35f, 0.55f, 1.0f, 1}, {1.0f, 0.82f, 0.28f, 1}};
            for (int i = 0; i < 4; ++i) art.FillCircle(c + Polar(24, 45.0f + 90.0f * i), 20, dots[i]);
        }
        {
            // The comet's tail runs down to the left from the head. As t goes from 0 to 0.9, the
            // radius shrinks from 15 to 3.3 and the opacity falls from 1 to 0.28.
            const glm::vec2 head = icons[3].Center() + glm::vec2(28, 30);
            for (int k = 0; k < 10; ++k) {
                const float t = static_cast<float>(k) / 10.0f;
                art.FillCircle(head + glm::vec2(-64, -64) * t, 13.0f * (1.0f - t) + 2.0f,
                               glm::vec4(1.0f, 0.6f + 0.3f * t, 0.3f, 1.0f - 0.8f * t));
            }
            // Drawn after the tail, whose first circle has radius 15, so an orange ring stays
            // visible around the white core.
            art.FillCircle(head, 9, glm::vec4(1.0f));
        }
        // Both backgrounds are inset by 6 on each side, filling 188 of the 200 units, which leaves
        // the rims room at the sprite's edge. Keep the two insets equal, or a step view seems to
        // change size when it is selected.
        art.FillRoundedRect({plain.x + 6, plain.y + 6, 188, 188}, 34, glm::vec4(0.07f, 0.07f, 0.2f, 0.85f));
        art.StrokeRoundedRect({plain.x + 6, plain.y + 6, 188, 188}, 34, 4, glm::vec4(1.0f, 0.8f, 0.4f, 0.5f));
        art.FillRoundedRect({lit.x + 6, lit.y + 6, 188, 188}, 34,
                            Engine::Paint::Linear({0, lit.YMax()}, {0, lit.y}, glm::vec4(0.3f, 0.22f, 0.5f, 0.95f),
                                                  glm::vec4(0.14f, 0.1f, 0.3f, 0.95f)));
        art.StrokeRoundedRect({lit.x + 6, lit.y + 6, 188, 188}, 34, 9, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
        art.FillCircle(check.Center(), 32, glm::vec4(0.2f, 0.75f, 0.35f, 1.0f));
        art.StrokeCircle(check.Center(), 32, 4, glm::vec4(1.0f));
        const glm::vec2 tick[] = {check.Center() + glm::vec2(-16, 0), check.Center() + glm::vec2(-4, -13),
                                  check.Center() + glm::vec2(17, 13)};
        art.StrokePolyline(tick, 8, glm::vec4(1.0f));

        return art.ToTexture("FillingArt");
    }));
    FillingArt out;
    const char* names[4] = {"StepForm", "StepNumber", "StepColor", "StepTrail"};
    // The order form, number, colour, trail is relied on again in BuildFillingStage, where an icon
    // is given to its step by index.
    for (int i = 0; i < 4; ++i) out.stepIcons[i] = &assets.sprites.emplace_back(&texture, icons[i], names[i]);
    out.stepDefault = &assets.sprites.emplace_back(&texture, plain, "StepBackground");
    out.stepSelected = &assets.sprites.emplace_back(&texture, lit, "StepSelected");
    out.done = &assets.sprites.emplace_back(&texture, check, "StepDone");
    return out;
}

// A little cloud of powder dust out of the container's mouth, emitted on demand.
Engine::ParticleSystem& PuffCloud(Engine::Scene& s, Engine::Transform& root, float h, float r) {
    // Sits at the rim, h above the container's base, and is a child of the root so that it goes
    // wherever the container is placed.
    Engine::GameObject& go = s.CreateObject("Puff", &root);
    go.GetTransform().SetLocalPosition({0.0f, h, 0.0f});
    auto& fx = go.AddComponent<Engine::ParticleSystem>();
    // Nothing is emitted when a container appears; the puff has to be triggered through the
    // pointer given to PowderCharge.
    fx.playOnAwake = false;
    fx.maxParticles = 64;
    // Dust already in the air stays where it is if the container moves.
    fx.simulationSpace = Engine::EnSimulationSpace::WORLD;
    fx.shape.type = Engine::EnParticleShape::CONE;
    fx.shape.radius = r * 0.6f;
    fx.shape.angle = 40.0f;
    fx.startSpeed = Engine::MinMaxFloat(0.05f, 0.16f);
    fx.startSize = Engine::MinMaxFloat(0.012f, 0.024f);
    fx.startLifetime = Engine::MinMaxFloat(0.45f, 0.8f);
    fx.drag = 2.5f;
    // The positive y makes the dust drift slowly upwards once the drag has used up its starting
    // speed.
    fx.gravity = {0.0f, 0.03f, 0.0f};
    fx.colorOverLifetime =
        Engine::ColorGradient{{0.0f, {1, 1, 1, 0.9f}}, {0.5f, {1, 1, 1, 0.5f}}, {1.0f, {1, 1, 1, 0.0f}}};
    // Each puff swells as it fades: one that starts with size 0.02 goes from 0.012 to 0.032 over
    // its life.
    fx.sizeOverLifetime = Engine::FloatCurve{{0.0f, 0.6f}, {1.0f, 1.6f}};
    return fx;
}

// A cardboard powder charge: a short canister, open at the top, with a
// dark heap of gunpowder inside. Its root is its base.
const Engine::ObjectTemplate& ContainerTemplate(ContentAssets& assets) {
    const float r = kContainerRadius;
    const float h = kContainerHeight;
    // The profile is turned around the vertical axis: underside, outer wall, rim, inner wall, then
    // the inside floor. The wall is 0.12 of the radius thick and the floor lies at 0.12 of the
    // height, and the heap and the layers below are fitted to those two numbers.
    const glm::vec2 outside[] = {{0.0f, 0.0f},           {r, 0.0f},        {r, h}, {r * 0.88f, h},
                                 {r * 0.88f, h * 0.12f}, {0.0f, h * 0.12f}};
    const Engine::Mesh* shell = assets.Keep(Engine::Mesh::Lathe(outside, {.segments = 32}));
    // The heap's edge at 0.86 of the radius stays just inside the inner wall at 0.88, so the two
    // surfaces don't cut into each other.
    const glm::vec2 heap[] = {{0.0f, 0.0f}, {r * 0.86f, 0.0f}, {r * 0.5f, h * 0.18f}, {0.0f, h * 0.24f}};
    const Engine::Mesh* powder = assets.Keep(Engine::Mesh::Lathe(heap, {.segments = 24}));
    // Two points give an open sleeve without thickness. It is 2 percent wider than the shell,
    // which keeps it from flickering against the cardboard.
    const glm::vec2 band[] = {{r * 1.02f, h * 0.35f}, {r * 1.02f, h * 0.65f}};
    const Engine::Mesh* stripe = assets.Keep(Engine::Mesh::Lathe(band, {.segments = 32}));
    Engine::Material* card = assets.Paint("ChargeCard", {0.78f, 0.62f, 0.42f, 1.0f}, 0.2f);
    Engine::Material* red = assets.Paint("ChargeBand", {0.8f, 0.16f, 0.14f, 1.0f}, 0.3f);
    Engine::Material* gunpowder = assets.Paint("Gunpowder", {0.16f, 0.15f, 0.16f, 1.0f}, 0.05f);
    // The poured layers: flat discs filling the inside, and flecks of colour on the top one.
    const float layer = h * 0.12f;
    // Shares the heap's 0.86 radius for the same clearance from the wall.
    const glm::vec2 disc[] = {{0.0f, 0.0f}, {r * 0.86f, 0.0f}, {r * 0.86f, layer}, {0.0f, layer}};
    const Engine::Mesh* layerMesh = assets.Keep(Engine::Mesh::Lathe(disc, {.segments = 28}));
    const Engine::Mesh* fleck = assets.Keep(Engine::Mesh::Sphere(r * 0.16f, 10, 5));
    // White, as one material serves the layers of differently coloured powders; the colour comes
    // with each AddLayer call.
    Engine::Material* poured = assets.Paint("PouredPowder", {1.0f, 1.0f, 1.0f, 1.0f}, 0.05f);
    // The builder runs whenever a container is created, after this function has returned, so it
    // captures plain numbers and pointers by value. The meshes and materials behind the pointers
    // belong to the assets and must outlive the template.
    return assets.library.Add(
        "PowderCharge",
        [shell, powder, stripe, card, red, gunpowder, h, r, layer, layerMesh, fleck, poured](
            Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            Engine::GameObject& root = Place(s, "PowderCharge", shell, {card}, {0, 0, 0}, parent);
            Place(s, "Band", stripe, {red}, {0, 0, 0}, &root.GetTransform());
            // Raised by the thickness of the floor, so the heap rests on the inside bottom rather
            // than on the root's base.
            NoShadow(Place(s, "Gunpowder", powder, {gunpowder}, {0, h * 0.12f, 0}, &root.GetTransform()));
            auto& charge = root.AddComponent<PowderCharge>();
            Engine::GameObject& layers = s.CreateObject("Layers", &root.GetTransform());
            // Poured powder starts at 0.2 of the height, a little above the floor at 0.12. With
            // layers 0.12 high, four of them, one for each step, would end at 0.68, still below
            // the rim.
            layers.GetTransform().SetLocalPosition({0.0f, h * 0.2f, 0.0f});
            Engine::GameObject& swirl = s.CreateObject("Swirl", &layers.GetTransform());
            // Flattens whatever is put under the swirl to 30 percent of its height, so round
            // flecks lie like grains on the powder.
            swirl.GetTransform().SetLocalScale({1.0f, 0.3f, 1.0f});
            charge.layers = &layers.GetTransform();
            charge.swirl = &swirl.GetTransform();
            charge.layerMesh = layerMesh;
            charge.fleckMesh = fleck;
            charge.powder = poured;
            charge.layerHeight = layer;
            charge.puff = &PuffCloud(s, root.GetTransform(), h, r);
            return root;
        });
}

// The colour a cup's powder shows in the container: its own for the colour
// steps; the burst-shape and burst-count powders are plain gunpowder tones.
glm::vec4 LayerColour(StageFilling& stage, const StageFilling::FillingStep& step, const CupData& cup) {
    // Steps are told apart by address, so the caller must pass the stage's own step and not a
    // copy. A copy would match neither test and get the grey of the last line.
    if (&step == &stage.stepExplosionColor || &step == &stage.stepTrailColor) return cup.GetColorData();
    if (&step == &stage.stepExplosionForm) return {0.86f, 0.8f, 0.62f, 1.0f};
    return {0.42f, 0.4f, 0.44f, 1.0f};
}

// The art is captured by value because the caller's FillingArt is a local that is gone when views
// are created. The returned reference points into the asset store, and the screen keeps its
// address.
const Engine::ObjectTemplate& StepViewTemplate(ContentAssets& assets, const FillingArt& art) {
    return assets.templates.emplace_back(
        "FillingStepView", [art](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& go = s.CreateObject<Engine::RectTransform>("StepView", parent);
            // The cast holds only because the object was created with a RectTransform as its
            // transform on the line above.
            auto& rect = static_cast<Engine::RectTransform&>(go.GetTransform());
            rect.SetSizeDelta({180, 180});
            auto& background = go.AddComponent<Engine::Image>();
            background.sprite = art.stepDefault;
            auto& button = go.AddComponent<Engine::Button>();
            auto& view = go.AddComponent<FillingStepView>();
            view.buttonSelectStep = &button;
            view.background = &background;
            view.defaultBackground = art.stepDefault;
            view.selectBackground = art.stepSelected;
            Engine::RectTransform& icon = UiBox(s, "Icon", rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 120}, {0, 0});
            auto& iconImage = icon.GetGameObject().AddComponent<Engine::Image>();
            // The icon covers the middle of the button, so it must not take the presses meant for
            // it. The caption and the tick are switched off for the same reason.
            iconImage.raycastTarget = false;
            view.icon = &iconImage;
            // Empty until the count is chosen; only the count step writes it.
            Engine::RectTransform& count = UiBox(s, "Caption", rect, {0.5f, 1.0f}, {0.5f, 1.0f}, {160, 56}, {0, -10});
            Engine::Text& countText = Label(s, "Text", count, "", 44, glm::vec4(1.0f, 0.85f, 0.45f, 1.0f));
            countText.fontStyle = Engine::EnFontStyle::BOLD;
            countText.raycastTarget = false;
            view.caption = &countText;
            // Centred 18 units in from the top right corner; with half its size being 32, the
            // badge sticks out 14 units past the view's edges.
            Engine::RectTransform& done = UiBox(s, "Done", rect, {1.0f, 1.0f}, {0.5f, 0.5f}, {64, 64}, {-18, -18});
            auto& doneImage = done.GetGameObject().AddComponent<Engine::Image>();
            doneImage.sprite = art.done;
            doneImage.raycastTarget = false;
            view.completionIndicator = &done.GetGameObject();
            // A new view starts as not completed. The view already holds the pointer, so it can
            // show the badge later.
            done.GetGameObject().SetActive(false);
            return go;
        });
}

// The preview's frame: a gold rim like the step views', open in the middle, where the sky shows.
const Engine::Sprite& PreviewFrameSprite(ContentAssets& assets) {
    // The same size as the preview's portrait box, so the rim is drawn there at its own scale.
    // Change the two together.
    constexpr float kWidth = 340.0f, kHeight = 280.0f;
    Engine::Canvas2D art(static_cast<int>(kWidth), static_cast<int>(kHeight));
    // The wide dark stroke goes first and the narrow gold one over it, leaving a dark edge beside
    // the gold. In the other order the gold would be hidden.
    art.StrokeRoundedRect({5, 5, kWidth - 10, kHeight - 10}, 22, 10, glm::vec4(0.07f, 0.07f, 0.2f, 0.9f));
    art.StrokeRoundedRect({6, 6, kWidth - 12, kHeight - 12}, 21, 5, glm::vec4(1.0f, 0.82f, 0.38f, 1.0f));
    const Engine::Texture& texture = assets.textures.emplace_back(art.ToTexture("PreviewFrame"));
    return assets.sprites.emplace_back(&texture, Engine::Rect{0, 0, kWidth, kHeight}, "PreviewFrame");
}

// A window of night sky below the step title, clear of the step views, the
// strip and the cups' way to the container: on the left over the tube in
// portrait, on the right under the side panel in landscape. Its camera and
// its bursts are far above the world, on a layer of their own.
void BuildBurstPreview(Engine::Scene& scene, ContentAssets& assets, Engine::Transform& screen, Engine::Transform& top,
                       StageFilling& stage, ItemDragManager& strip, const Engine::ObjectTemplate* defaultBurst) {
    Engine::RectTransform& frame =
        UiBox(scene, "BurstPreview", top, {0.0f, 1.0f}, {0.0f, 1.0f}, {340, 280}, {24, -720});
    Landscape(frame, {1.0f, 1.0f}, {1.0f, 1.0f}, {420, 280}, {-24, -462});
    // The sky shows inside the rim; the rim covers its square corners.
    Engine::RectTransform& sky = UiFill(scene, "Sky", frame);
    // The sky is smaller than the frame by 7 units on each side, so its edge lies under the rim
    // instead of showing outside it.
    sky.SetOffsetMin({7, 7});
    sky.SetOffsetMax({-7, -7});
    auto& rim = UiFill(scene, "Frame", frame).GetGameObject().AddComponent<Engine::Image>();
    rim.sprite = &PreviewFrameSprite(assets);
    rim.raycastTarget = false;

    Engine::GameObject& skyPoint = scene.CreateObject("PreviewSky");
    // At 3000 units up, the sky is ten times farther from the workshop than the camera's far plane
    // of 300 reaches.
    skyPoint.GetTransform().SetPosition({0.0f, 3000.0f, 0.0f});
    Engine::GameObject& cameraObject = scene.CreateObject("PreviewCamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 300.0f;
    camera.backgroundColor = glm::vec4(kNight.r, kNight.g, kNight.b, 1.0f);
    // Draws this one layer only. The preview gets the same constant as its layer below; if the two
    // differed, the bursts would not appear in the window.
    camera.cullingMask = 1u << kPreviewLayer;
    cameraObject.SetActive(false);  // the preview wakes it while the screen shows

    // Added to the screen's object and not to the frame, so the preview shares the screen's active
    // state.
    auto& preview = screen.GetGameObject().AddComponent<BurstPreview>();
    preview.stage = &stage;
    preview.dragManager = &strip;
    preview.camera = &camera;
    preview.window = &sky;
    preview.skyPoint = &skyPoint.GetTransform();
    preview.defaultForm = defaultBurst;
    preview.layer = kPreviewLayer;
}

}  // namespace

// The order of the steps matters: the spot is placed before world positions are read from its
// mouth, and the strip is built before the preview and the screen component that point at it. The
// stage, stages manager, screen and menu button are used without a check, so they must be set, and
// the menu button's object must carry an Image.
FillingStageBuilt BuildFillingStage(Engine::Scene& scene, ContentAssets& assets, const FillingStageParts& parts) {
    const FillingArt art = DrawFillingArt(assets);

    // The workshop side: the container's spot beside the tube, its mouth, and where a cup pours from.
    Engine::GameObject& spot = scene.CreateObject("PowderChargeSpot", parts.table);
    // Beside the tube on the crafting spot, on the side the cameras see.
    spot.GetTransform().SetLocalPosition({0.19f, 0.04f, -0.17f});
    Engine::GameObject& mouth = scene.CreateObject("PowderChargeMouth", &spot.GetTransform());
    mouth.GetTransform().SetLocalPosition({0.0f, kContainerHeight * 0.8f, 0.0f});
    // World position, so the spot and the mouth must already be in place. With an unscaled table,
    // 0.8 plus 0.2 of the height puts the pouring point exactly at the rim, 0.07 above the base.
    const CupPose pour = PourPose(mouth.GetTransform().Position() + glm::vec3(0.0f, kContainerHeight * 0.2f, 0.0f));
    // Has no parent, since the pose is in world space.
    Engine::GameObject& pourSpot = scene.CreateObject("CupPourSpot");
    pourSpot.GetTransform().SetPosition(pour.position);
    pourSpot.GetTransform().SetRotation(pour.rotation);

    StageFilling& stage = *parts.stage;
    // Close over the container, so each layer of powder is seen landing; the tube stands at the edge of the view.
    if (Engine::VirtualCamera* camera = stage.cameraSettings.Get()) {
        const glm::vec3 at = mouth.GetTransform().Position() + glm::vec3(-0.05f, -0.02f, 0.04f);
        // The eye is about 0.61 from the point it looks at and looks down at roughly 41 degrees,
        // steep enough to see into the open top.
        const glm::vec3 eye = at + glm::vec3(0.02f, 0.4f, -0.46f);
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetRotation(Engine::LookRotation(at - eye));
    }
    stage.stagesManager = parts.stages;
    stage.powderChargeContainerPrefab = &ContainerTemplate(assets);
    stage.fillingCraftPosition = &spot.GetTransform();
    // Steps, titles and icons are matched by index, so the three lists must keep one order.
    StageFilling::FillingStep* steps[4] = {&stage.stepExplosionForm, &stage.stepExplosionNumber,
                                           &stage.stepExplosionColor, &stage.stepTrailColor};
    const char* titles[4] = {"Burst shape", "Bursts", "Burst colour", "Trail colour"};
    for (int i = 0; i < 4; ++i) {
        steps[i]->name = titles[i];
        steps[i]->icon = art.stepIcons[i];
    }

    Engine::Transform& screen = parts.screen->GetTransform();
    ItemDragManager& strip = BuildItemStrip(scene, screen, assets, *parts.stages, pourSpot.GetTransform());
    // Registered so that a reset of the stage covers the strip as well.
    stage.componentsForReset.push_back(&strip);

    // Below the title bar, inside the safe area with it.
    Engine::Transform* safe = screen.Find("SafeArea");
    // A screen without a safe area still works; the widgets then hang from the screen itself.
    Engine::Transform& top = safe ? *safe : screen;
    // In portrait the row spans 350 to 530 below the top, the title 545 to 635, and the preview
    // starts at 720. In landscape they span 170 to 350, 360 to 450 and 462 to 742. Changing one
    // height means moving what lies below it.
    Engine::RectTransform& views = UiBox(scene, "StepViews", top, {0.5f, 1.0f}, {0.5f, 1.0f}, {800, 180}, {0, -350});
    // Landscape: a side panel on the right, clear of the cups in the middle of the view.
    Landscape(views, {1.0f, 1.0f}, {1.0f, 1.0f}, {800, 180}, {-24, -170});
    auto& row = views.GetGameObject().AddComponent<Engine::HorizontalLayout>();
    // Four views of 180 with three gaps of 24 take 792 of the row's 800 units, so a wider gap or a
    // fifth view would not fit.
    row.spacing = 24;
    Engine::RectTransform& titleBox = UiBox(scene, "StepName", top, {0.5f, 1.0f}, {0.5f, 1.0f}, {1000, 90}, {0, -545});
    Landscape(titleBox, {1.0f, 1.0f}, {1.0f, 1.0f}, {800, 90}, {-24, -360});
    // Empty here; the screen component receives this text as its step name.
    Engine::Text& title = Label(scene, "Text", titleBox, "", 58, kCream);
    Engine::RectTransform& next =
        UiBox(scene, PlayerNames::kButtonContinue, screen, {0.5f, 0.0f}, {0.5f, 0.0f}, {560, 150}, {0, 360});
    Landscape(next, {1.0f, 0.0f}, {1.0f, 0.0f}, {500, 150}, {-24, 100});
    // Borrows the menu button's sprite, so both buttons keep the same look.
    Engine::Button& continueButton = SpriteButton(
        scene, next, parts.menuButton->GetGameObject().GetComponent<Engine::Image>()->sprite, "Continue", 60);

    // Each arrived cup's powder lands in the container as a layer of its own, with a puff and its sound.
    // Added before the screen's own handler, so the cup and its step are still the current ones.
    Engine::Ref<StageFilling> stageRef(stage);
    Engine::Ref<ItemDragManager> stripRef(strip);
    // The handler holds Refs and tests them on each call, since the stage or the strip may be gone
    // by then. A drag that did not arrive adds no powder, nor does one without a cup, a container
    // or a current step.
    strip.onCompleteDragItem.Add([stageRef, stripRef](bool arrived) {
        if (!arrived || !stageRef || !stripRef || !stripRef->CurrentItem) return;
        const auto* cup = stripRef->CurrentItem->GetGameObject().GetComponent<CupData>();
        Engine::Transform* container = stageRef->CurrentPowderChargeContainer();
        if (!cup || !container || !stageRef->CurrentFillingStep()) return;
        Engine::Ref<PowderCharge> charge(container->GetGameObject().GetComponent<PowderCharge>());
        // Worked out now and copied into the callback, because the current cup and step may have
        // changed once the delay is over.
        const glm::vec4 colour = LayerColour(*stageRef, *stageRef->CurrentFillingStep(), *cup);
        // The first lump lands one flight after the pour begins.
        Engine::Tweens::NewSequence(stageRef->GetScene())
            .AppendInterval(cup->movingTime)
            .AppendCallback([charge, colour] {
                // The container can be destroyed during the delay, or may have had no PowderCharge
                // at all; in both cases neither the layer nor the sound follows.
                if (!charge) return;
                charge->AddLayer(colour);
                Tamber::Audio::AudioManager::Play(Sounds::PUFF, Tamber::Audio::AudioManager::EnAudioType::SOUND, false);
            });
    });

    // Needs the finished strip, which the preview keeps a pointer to.
    BuildBurstPreview(scene, assets, screen, top, stage, strip, parts.defaultBurst);

    auto& fillingScreen = parts.screen->GetGameObject().AddComponent<FillingScreen>();
    fillingScreen.stagesManager = parts.stages;
    fillingScreen.stagesFilling = &stage;
    fillingScreen.dragManager = &strip;
    fillingScreen.buttonContinue = &continueButton;
    fillingScreen.buttonMenu = parts.menuButton;
    fillingScreen.stepViewPrefab = &StepViewTemplate(assets, art);
    fillingScreen.stepsViewParent = &views;
    fillingScreen.stepName = &title;
    // The mouth's marker, at 0.8 of the container's height, and not the pouring spot, which is
    // where the cup is held.
    fillingScreen.animationFinishPosition = &mouth.GetTransform();
    // Both pointers are borrowed: the objects belong to the scene and are valid only as long as it
    // keeps them.
    return {&strip, &spot.GetTransform()};
}

}  // namespace Fireworks::Content
