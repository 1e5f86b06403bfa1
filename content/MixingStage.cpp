/*
 * Builds the scene objects of the mixing stage and hands them to StageMixing and MixingScreen. The
 * spoon's animator takes triggers named by StageMixing and walks a chain of states in which the
 * place in the chain is the count of stirs done. Each stir clip raises a "Stir" event, and that
 * one event drives both the sound and the progress ring. BuildMixingStage makes the spoon first,
 * since the ring's callback binds to its animator, and draws the hand art before the panel, ring
 * and hands that use its sprites.
 */
#include "content/MixingStage.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/Shapes.h"
#include "content/StirProgress.h"
#include "content/UiKit.h"
#include "content/audio/SoundBank.h"
#include "engine/anim/Animator.h"
#include "engine/camera/LookRotation.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIViewData.h"
#include "game/picking/ItemDragManager.h"
#include "game/stages/AnimationFinish.h"
#include "game/stages/MixingScreen.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StageMixing.h"
#include "game/stages/StagesManager.h"
#include "game/stages/SwipePanel.h"
#include "game/stages/TutorialHand.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// Spoon poses: the arm's origin is the tip of the spoon's bowl, over the container's centre.
const glm::vec3 kRaised{0.0f, 0.16f, 0.0f};
// Lower ends here, Ready holds here, a stir leaves from here and comes back, and Lift starts here.
// Sharing one constant keeps the bowl from jumping when the animator changes state.
const glm::vec3 kInPowder{0.0f, 0.028f, 0.0f};
const glm::vec3 kTilt{0.0f, 0.0f, -14.0f};
// The circle passes through the resting point instead of being centred on it, so the bowl reaches
// twice this far to one side: 0.026 half-way round.
constexpr float kStirRadius = 0.013f;
constexpr float kStirTime = 0.42f;

using Engine::AnimationClip;
using Engine::AnimationCurve;
using Engine::EnTransformProperty;

// A still pose: one key at time 0 for each property leaves nothing to interpolate. The curves are
// addressed to "Arm", the child BuildSpoon makes under the animator's object, so the names have to
// match.
std::shared_ptr<AnimationClip> Hold(const glm::vec3& at) {
    auto clip = std::make_shared<AnimationClip>(0.5f, true);
    clip->AddCurve("Arm", EnTransformProperty::POSITION, {{0.0f, at}});
    clip->AddCurve("Arm", EnTransformProperty::EULER_ROTATION, {{0.0f, kTilt}});
    return clip;
}

std::shared_ptr<AnimationClip> Move(const glm::vec3& from, const glm::vec3& to, float seconds) {
    auto clip = std::make_shared<AnimationClip>(seconds);
    // Eased in and out by hand: a few keys along a smoothstep.
    AnimationCurve<glm::vec3> path;
    for (int k = 0; k <= 6; ++k) {
        const float t = static_cast<float>(k) / 6.0f;
        // For the lowering, 0.16 down to 0.028 in 0.35 seconds, key 1 has covered only about 7% of
        // the way (y about 0.150), key 3 is at the middle, 0.094, at 0.175 s, and key 6 lands on
        // the target.
        path.AddKey(t * seconds, from + (to - from) * (t * t * (3.0f - 2.0f * t)));
    }
    clip->AddCurve("Arm", EnTransformProperty::POSITION, std::move(path));
    clip->AddCurve("Arm", EnTransformProperty::EULER_ROTATION, {{0.0f, kTilt}});
    return clip;
}

// One round of the powder, starting and ending at the resting point; +1 clockwise seen from above.
std::shared_ptr<AnimationClip> Stir(int direction) {
    auto clip = std::make_shared<AnimationClip>(kStirTime);
    AnimationCurve<glm::vec3> path;
    AnimationCurve<glm::vec3> lean;
    // The centre lies one radius to the side, +x for direction 1 and -x for -1. With 1 the first
    // offset is (-0.013, 0, 0), which brings the bowl back to kInPowder; with -1 both signs flip,
    // so the start is the same point.
    const glm::vec3 centre = kInPowder + glm::vec3(kStirRadius * static_cast<float>(direction), 0.0f, 0.0f);
    const int keys = 12;
    // The bound is inclusive: 13 keys, 30 degrees apart, the last repeating the first so that the
    // round closes.
    for (int k = 0; k <= keys; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(keys);
        // Starts at the rest point (angle pi from the centre) and goes once round.
        const float angle = kPi - static_cast<float>(direction) * 2.0f * kPi * t;
        const glm::vec3 offset{std::cos(angle) * kStirRadius, 0.0f, std::sin(angle) * kStirRadius};
        path.AddKey(t * kStirTime, centre + offset * static_cast<float>(direction));
        // The handle leans after the bowl, so the round reads as a stir.
        lean.AddKey(t * kStirTime, kTilt + glm::vec3(std::sin(angle) * 10.0f, 0.0f, std::cos(angle) * 8.0f));
    }
    clip->AddCurve("Arm", EnTransformProperty::POSITION, std::move(path));
    clip->AddCurve("Arm", EnTransformProperty::EULER_ROTATION, std::move(lean));
    // Time 0 makes the sound and the ring start with the round, not after it. Listeners bind to
    // this name in BuildSpoon and BuildMixingStage.
    clip->AddEvent(0.0f, "Stir");
    return clip;
}

// A one-way chain: Raised, Lower, then for each k a Ready and a StirRight or StirLeft, and at last
// Lift and Rest. No counter is kept; separate states for each stir are what make the fourth one
// lead out. The stir triggers have transitions only from Ready states, so a round cannot be cut
// short by another swipe.
std::shared_ptr<const Engine::AnimatorController> SpoonController() {
    using Engine::AnimatorCondition;
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddTrigger(std::string(StageMixing::KEY_LOWER));
    controller->AddTrigger(std::string(StageMixing::KEY_STIR_TO_RIGHT));
    controller->AddTrigger(std::string(StageMixing::KEY_STIR_TO_LEFT));
    const int raised = controller->AddState({"Raised", Hold(kRaised)});
    const int lowering = controller->AddState({"Lower", Move(kRaised, kInPowder, 0.35f)});
    const auto right = Stir(1);
    const auto left = Stir(-1);
    std::vector<int> ready;
    std::vector<int> stirRight;
    std::vector<int> stirLeft;
    for (int k = 0; k < kStirsToMix; ++k) {
        ready.push_back(controller->AddState({"Ready" + std::to_string(k), Hold(kInPowder)}));
        stirRight.push_back(controller->AddState({"StirRight" + std::to_string(k), right}));
        stirLeft.push_back(controller->AddState({"StirLeft" + std::to_string(k), left}));
    }
    const int lift = controller->AddState({"Lift", Move(kInPowder, kRaised, 0.45f)});
    const int rest = controller->AddState({"Rest", Hold(kRaised)});
    controller->AddBehaviour<AnimationFinish>(lift);

    controller->AddTransition({raised, lowering, {AnimatorCondition::Trigger(std::string(StageMixing::KEY_LOWER))}});
    // No condition, only the 1.0: the state is left when its clip has run to its end, so the bowl
    // is down in the powder before a stir can begin.
    controller->AddTransition({lowering, ready[0], {}, 1.0f});
    for (int k = 0; k < kStirsToMix; ++k) {
        controller->AddTransition(
            {ready[k], stirRight[k], {AnimatorCondition::Trigger(std::string(StageMixing::KEY_STIR_TO_RIGHT))}});
        controller->AddTransition(
            {ready[k], stirLeft[k], {AnimatorCondition::Trigger(std::string(StageMixing::KEY_STIR_TO_LEFT))}});
        // With four stirs, k = 0 to 2 go on to Ready1 to Ready3, while k = 3 has no next Ready and
        // goes to Lift.
        const int after = k + 1 < kStirsToMix ? ready[k + 1] : lift;
        controller->AddTransition({stirRight[k], after, {}, 1.0f});
        controller->AddTransition({stirLeft[k], after, {}, 1.0f});
    }
    // Lift needs a state to leave for, as it is its exit that ends the mixing. Rest holds the
    // raised pose the lift ends in, so the spoon stays put.
    controller->AddTransition({lift, rest, {}, 1.0f});
    return controller;
}

// A wooden spoon: a long handle with a round bowl at its tip.
Engine::Animator& BuildSpoon(Engine::Scene& scene, ContentAssets& assets, Engine::Transform& over) {
    Engine::GameObject& spoon = scene.CreateObject("Spoon");
    spoon.GetTransform().SetPosition(over.Position());
    spoon.SetActive(false);
    Engine::GameObject& arm = scene.CreateObject("Arm", &spoon.GetTransform());
    // The same pose as the Raised state, so the arm does not jump when the animator takes hold of
    // it.
    arm.GetTransform().SetLocalPosition(kRaised);
    arm.GetTransform().SetLocalEulerAngles(kTilt);
    Engine::Material* wood = assets.Paint("SpoonWood", {0.8f, 0.62f, 0.4f, 1.0f}, 0.35f);
    Place(scene, "Handle", assets.Keep(Engine::Mesh::Cylinder(0.0045f, 0.24f, 12)), {wood}, {0.0f, 0.13f, 0.0f},
          &arm.GetTransform());
    Engine::GameObject& bowl = Place(scene, "Bowl", assets.Keep(Engine::Mesh::Sphere(0.012f, 16, 8)), {wood},
                                     {0.0f, 0.006f, 0.0f}, &arm.GetTransform());
    bowl.GetTransform().SetLocalScale({1.0f, 0.55f, 1.3f});
    auto& animator = spoon.AddComponent<Engine::Animator>();
    animator.SetController(SpoonController());
    // Each round through the powder is heard.
    animator.BindEvent("Stir", [] {
        Tamber::Audio::AudioManager::Play(Sounds::STIR, Tamber::Audio::AudioManager::EnAudioType::SOUND, false);
    });
    return animator;
}

// Borrowed pointers into assets.sprites. More sprites are added after an address is taken, so that
// container must keep its elements in place as it grows, and the assets have to outlive the images
// that show them.
struct HandArt {
    const Engine::Sprite* pressed = nullptr;
    const Engine::Sprite* lifted = nullptr;
    const Engine::Sprite* clear = nullptr;
    const Engine::Sprite* dot = nullptr;  // a step of the progress ring
};

// A pointing hand, lifted, and pressed with a ring where the finger touches.
void DrawHand(Engine::Canvas2D& art, glm::vec2 o, bool pressed) {
    const glm::vec4 skin{1.0f, 0.86f, 0.72f, 1.0f};
    const glm::vec4 edge{0.45f, 0.3f, 0.22f, 1.0f};
    const glm::vec2 tip = o + glm::vec2(-20, 60);
    if (pressed) art.StrokeCircle(tip, 26, 6, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    const float lift = pressed ? 0.0f : 10.0f;
    const glm::vec2 at = o + glm::vec2(0, -lift);
    // Palm and finger are each drawn twice, the dark shape first and the skin 4 pixels inside it
    // (74 by 76 against 66 by 68), which leaves an outline.
    art.FillRoundedRect({at.x - 32, at.y - 52, 74, 76}, 28, edge);
    art.FillRoundedRect({at.x - 28, at.y - 48, 66, 68}, 24, skin);
    art.FillRoundedRect({at.x - 32, at.y + 6, 24, 66}, 12, edge);
    art.FillRoundedRect({at.x - 28, at.y + 10, 16, 58}, 8, skin);
    for (int i = 0; i < 3; ++i)
        art.FillRoundedRect({at.x - 6 + 15.0f * i, at.y + 6, 13, 26}, 6, glm::vec4(glm::vec3(skin) * 0.92f, 1.0f));
}

HandArt DrawHandArt(ContentAssets& assets) {
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("HandArt", [&] {
        Engine::Canvas2D art(512, 256);
        DrawHand(art, {128, 120}, false);
        DrawHand(art, {384, 120}, true);
        art.FillCircle({480, 220}, 17, glm::vec4(1.0f));
        return art.ToTexture("HandArt");
    }));
    HandArt out;
    out.lifted = &assets.sprites.emplace_back(&texture, Engine::Rect{0, 0, 256, 256}, "HandLifted");
    out.pressed = &assets.sprites.emplace_back(&texture, Engine::Rect{256, 0, 256, 256}, "HandPressed");
    out.clear = &assets.sprites.emplace_back(&texture, Engine::Rect{250, 250, 4, 4}, "Clear");
    out.dot = &assets.sprites.emplace_back(&texture, Engine::Rect{460, 200, 40, 40}, "RingDot");
    return out;
}

Engine::RectTransform& Point(Engine::Scene& scene, Engine::Transform& parent, const char* name, glm::vec2 at) {
    return UiBox(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, at);
}

// The two points are made beside the hand, not under it, so they keep still while it moves. Both
// hands add a From and a To to the same parent, so reach them through firstPoint and lastPoint,
// not by name. The key is object name and saveKey in one, so it has to differ from hand to hand.
TutorialHand& Hand(Engine::Scene& scene, Engine::Transform& parent, const HandArt& art, const char* key, glm::vec2 from,
                   glm::vec2 to) {
    Engine::RectTransform& rect = UiBox(scene, key, parent, {0.5f, 0.5f}, {0.3f, 0.7f}, {220, 220}, from);
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    image.sprite = art.lifted;
    // Keeps the hand from catching the very swipe it asks for.
    image.raycastTarget = false;
    auto& hand = rect.GetGameObject().AddComponent<TutorialHand>();
    hand.saveKey = key;
    hand.icon = &image;
    hand.tapOn = art.pressed;
    hand.tapOff = art.lifted;
    hand.firstPoint = &Point(scene, parent, "From", from);
    hand.lastPoint = &Point(scene, parent, "To", to);
    hand.animationTime = 0.7f;
    return hand;
}

// Gold and cream sparks out of the container when the stir is done.
Engine::ParticleSystem& MixedSparks(Engine::Scene& scene, const glm::vec3& at) {
    Engine::GameObject& go = scene.CreateObject("MixedSparks");
    go.GetTransform().SetPosition(at);
    auto& fx = go.AddComponent<Engine::ParticleSystem>();
    fx.playOnAwake = false;
    fx.maxParticles = 96;
    fx.simulationSpace = Engine::EnSimulationSpace::WORLD;
    fx.shape.type = Engine::EnParticleShape::CONE;
    fx.shape.radius = 0.02f;
    fx.shape.angle = 50.0f;
    fx.startSpeed = Engine::MinMaxFloat(0.3f, 0.7f);
    fx.startSize = Engine::MinMaxFloat(0.006f, 0.014f);
    fx.startLifetime = Engine::MinMaxFloat(0.5f, 0.9f);
    fx.startColor = Engine::MinMaxColor({1.0f, 0.75f, 0.25f, 1.0f}, {1.0f, 0.97f, 0.8f, 1.0f});
    fx.gravity = {0.0f, -0.9f, 0.0f};
    fx.drag = 1.2f;
    // Alpha falls from 1 to 0.9 at 70% of a spark's life and to 0 at its end, so sparks fade out
    // instead of blinking out.
    fx.colorOverLifetime =
        Engine::ColorGradient{{0.0f, {1.4f, 1.4f, 1.4f, 1.0f}}, {0.7f, {1, 1, 1, 0.9f}}, {1.0f, {1, 0.8f, 0.5f, 0.0f}}};
    return fx;
}

// The ring of steps round the container, which sits at the middle of the mixing view.
StirProgress& ProgressRing(Engine::Scene& scene, Engine::Transform& screen, const HandArt& art) {
    constexpr int kSegments = 24;
    constexpr float kRadius = 250.0f;
    Engine::RectTransform& ring = UiBox(scene, "StirProgress", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0});
    auto& progress = ring.GetGameObject().AddComponent<StirProgress>();
    for (int i = 0; i < kSegments; ++i) {
        // Starts at the top and goes clockwise, 15 degrees a dot: i = 0 is at (0, 250), i = 6 at
        // (250, 0), i = 12 at (0, -250). The segments list is filled in that same order.
        const float a = kPi * 0.5f - 2.0f * kPi * static_cast<float>(i) / static_cast<float>(kSegments);
        Engine::RectTransform& dot = UiBox(scene, "Step", ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30},
                                           {kRadius * std::cos(a), kRadius * std::sin(a)});
        auto& image = dot.GetGameObject().AddComponent<Engine::Image>();
        image.sprite = art.dot;
        image.raycastTarget = false;
        progress.segments.emplace_back(&image);
    }
    Engine::RectTransform& label = UiBox(scene, "Mixed", ring, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 160}, {0, 380});
    Label(scene, "Text", label, "Mixed!", 110, kCream);
    label.GetGameObject().SetActive(false);
    progress.mixedLabel = &label.GetGameObject();
    // Count and time come from the constants that built the spoon's controller and clips, so ring
    // and spoon still agree when one is changed.
    progress.stirsToMix = kStirsToMix;
    progress.roundTime = kStirTime;
    return progress;
}

}  // namespace

// The stage, screen and containerSpot are dereferenced without a check, and the screen must have a
// parent, the canvas. The other parts are only passed on.
void BuildMixingStage(Engine::Scene& scene, ContentAssets& assets, const MixingStageParts& parts) {
    StageMixing& stage = *parts.stage;
    stage.stagesManager = parts.stages;
    stage.stageFilling = parts.filling;
    stage.tubeDragManager = parts.tubeStrip;
    stage.spoon = &BuildSpoon(scene, assets, *parts.containerSpot);
    // Looking down into the container from the front, so the stir is where the player looks.
    if (Engine::VirtualCamera* camera = stage.cameraSettings.Get()) {
        const glm::vec3 at = parts.containerSpot->Position() + glm::vec3(0.0f, 0.045f, 0.0f);
        const glm::vec3 eye = at + glm::vec3(0.0f, 0.36f, -0.34f);
        camera->GetTransform().SetPosition(eye);
        camera->GetTransform().SetRotation(Engine::LookRotation(at - eye));
    }
    // Up and over the tube's rim, then down into it.
    stage.containerFlightHeight = 0.75f;
    stage.containerFinishAnimationTime = 1.0f;

    // Watching the container rise from its spot and drop into the tube beside it.
    Engine::GameObject& cameraObject = scene.CreateObject("CameraMixingFinish");
    // World coordinates, unlike the stage camera above, which is placed from containerSpot: if the
    // spot or the tube moves, these two points have to be moved by hand.
    const glm::vec3 eye{0.62f, 1.55f, 0.05f};
    const glm::vec3 target{0.08f, 1.12f, 0.78f};
    cameraObject.GetTransform().SetPosition(eye);
    cameraObject.GetTransform().SetRotation(Engine::LookRotation(target - eye));
    auto& finishCamera = cameraObject.AddComponent<Engine::VirtualCamera>();
    finishCamera.fieldOfView = 55.0f;
    finishCamera.SetPriority(0);
    stage.finishCamera = &finishCamera;

    // While the container flies nothing is on screen: a view of its own, empty.
    Engine::Transform* canvas = parts.screen->GetTransform().Parent();
    // A sibling of the mixing screen, not a child, so it can be shown while that screen is hidden.
    Engine::RectTransform& flight = UiFill(scene, "MixingFinishScreen", *canvas);
    stage.transitionScreen = &flight.GetGameObject().AddComponent<Tamber::UI::UIViewData>();
    flight.GetGameObject().SetActive(false);
    // The pop's word stays up while the container flies.
    Engine::RectTransform& mixed = UiBox(scene, "Mixed", flight, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 160}, {0, 380});
    // Same text, size and offset as the label in ProgressRing, so the word seems to stay where it
    // is when one view gives way to the other. Change both together.
    Label(scene, "Text", mixed, "Mixed!", 110, kCream);

    const HandArt art = DrawHandArt(assets);
    Engine::Transform& screen = parts.screen->GetTransform();
    Engine::RectTransform& surface = UiFill(scene, "SwipePanel", screen);
    auto& surfaceImage = surface.GetGameObject().AddComponent<Engine::Image>();
    surfaceImage.sprite = art.clear;
    surfaceImage.SetColor(glm::vec4(0.0f));  // only something to swipe on: skipped by the renderer, still hit
    auto& panel = surface.GetGameObject().AddComponent<SwipePanel>();
    // The ring's dots and the hands are added later and lie over this panel; they turn
    // raycastTarget off so that swipes still reach it.
    surface.SetSiblingIndex(0);  // under the title bar

    auto& mixingScreen = parts.screen->GetGameObject().AddComponent<MixingScreen>();
    mixingScreen.stageMixing = &stage;
    mixingScreen.swipePanel = &panel;
    mixingScreen.buttonMenu = parts.menuButton;
    StirProgress& ring = ProgressRing(scene, screen, art);
    ring.stageFilling = parts.filling;
    ring.sparks = &MixedSparks(scene, parts.containerSpot->Position());
    // The callback is kept by the spoon's animator, which may outlive the ring, so it holds a Ref
    // and checks it instead of a bare pointer.
    Engine::Ref<StirProgress> ringRef(ring);
    stage.spoon->BindEvent("Stir", [ringRef] {
        if (ringRef) ringRef->OnStir();
    });

    // Both hands work over the container, in the middle of the view.
    mixingScreen.tutorialHandVertical = &Hand(scene, screen, art, "TutorialMixingLower", {60, 300}, {60, -60});
    TutorialHand& stir = Hand(scene, screen, art, "TutorialMixingStir", {-220, 0}, {240, 0});
    stir.GetGameObject().SetActive(false);  // shown once the spoon is down
    mixingScreen.tutorialHandHorizontal = &stir;
}

}  // namespace Fireworks::Content
