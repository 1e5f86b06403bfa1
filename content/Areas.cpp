#include "content/Areas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/Shapes.h"
#include "content/UiKit.h"
#include "content/audio/SoundBank.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/BreakFlashes.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIViewData.h"
#include "game/menus/AreaScreen.h"
#include "game/menus/AreaView.h"
#include "game/menus/StageAreaScreen.h"
#include "game/stages/BurstAcoustics.h"
#include "game/stages/Crowd.h"
#include "game/stages/StagesManager.h"

namespace Fireworks::Content {

void AreaSky::OnEnable() {
    const Engine::RenderSettings& look = GetScene().Service<Engine::RenderSettings>();
    ambientSky = look.ambientSky;
    ambientGround = look.ambientGround;
}

void AreaSky::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main(GetScene());
    if (!camera) return;
    const float distance = glm::distance(camera->GetTransform().Position(), GetTransform().Position());
    const float t = std::clamp((farDistance - distance) / (farDistance - nearDistance), 0.0f, 1.0f);
    const float here = t * t * (3.0f - 2.0f * t);
    Engine::RenderSettings& look = GetScene().Service<Engine::RenderSettings>();
    // Each break lights the sky and everything around for a moment, in its colour.
    const glm::vec3 glow = GetScene().Service<Engine::BreakFlashes>().Glow() * here;
    look.skyZenith = awayZenith + (zenith - awayZenith) * here + glow * flashSky;
    look.skyHorizon = awayHorizon + (horizon - awayHorizon) * here + glow * (1.5f * flashSky);
    look.ambientSky = ambientSky + glow * flashAmbient;
    look.ambientGround = ambientGround + glow * (0.6f * flashAmbient);
}

void AreaSky::OnDisable() {
    Engine::RenderSettings& look = GetScene().Service<Engine::RenderSettings>();
    look.skyZenith = awayZenith;
    look.skyHorizon = awayHorizon;
    look.ambientSky = ambientSky;
    look.ambientGround = ambientGround;
}

void WaterMirror::LateUpdate() {
    Engine::RenderSettings& look = GetScene().Service<Engine::RenderSettings>();
    const Engine::Camera* camera = Engine::Camera::Main(GetScene());
    const glm::vec3 at = GetTransform().Position();
    look.mirror = camera && glm::distance(camera->GetTransform().Position(), at) < nearDistance;
    look.mirrorHeight = at.y;
    look.mirrorStrength = strength;
}

void WaterMirror::OnDisable() { GetScene().Service<Engine::RenderSettings>().mirror = false; }

const std::vector<LaunchArea>& LaunchAreas() {
    static const std::vector<LaunchArea> areas = {
        {"Meadow", "AreaMeadow", std::string(Sounds::AMBIENT_MEADOW)},
        {"Harbour", "AreaHarbour", std::string(Sounds::AMBIENT_HARBOUR)},
        {"Snowy hills", "AreaSnow", std::string(Sounds::AMBIENT_SNOW)},
    };
    return areas;
}

namespace {

constexpr float kPi = 3.14159265f;

// A fixed scatter, so every copy of an area has its trees in the same places.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    std::uint32_t state;
};

float SmoothStep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

using HeightFn = std::function<float(float x, float z)>;
using ColorFn = std::function<glm::vec4(float x, float z, float height)>;

// A square grid of ground centred on the origin, facing up, coloured per vertex.
Engine::Mesh Terrain(float size, int cells, const HeightFn& height, const ColorFn& color) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    const int side = cells + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(cells);
            const float v = static_cast<float>(j) / static_cast<float>(cells);
            const float x = (u - 0.5f) * size, z = (v - 0.5f) * size;
            const float y = height(x, z);
            positions.emplace_back(x, y, z);
            uvs.emplace_back(u, v);
            colors.push_back(color(x, z, y));
        }
    std::vector<std::uint32_t> indices;
    const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Whichever way the frame turns, the front faces the sky.
        if (Engine::Mesh::FaceNormal(positions[a], positions[b], positions[c]).y < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const auto at = [side](int x, int z) { return static_cast<std::uint32_t>(z * side + x); };
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    Engine::Mesh mesh("Terrain");
    mesh.SetPositions(std::move(positions));
    mesh.SetUvs(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetIndices(std::move(indices));
    mesh.RecalculateNormals();
    return mesh;
}

// Many copies of a small part as one mesh, so a sky of stars is one draw.
Engine::Mesh Merge(const Engine::Mesh& part, std::span<const glm::mat4> placements) {
    Engine::Mesh mesh;
    for (const glm::mat4& placement : placements) mesh.Append(part, placement);
    return mesh;
}

glm::mat4 At(const glm::vec3& position, float scale = 1.0f, float yawDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, glm::vec3(scale));
}

// What the three environments share: the sky's stars, the moon and the pad the rocket stands on.
struct Common {
    const Engine::Mesh* stars = nullptr;
    const Engine::Mesh* moon = nullptr;
    const Engine::Mesh* pad = nullptr;
    Engine::Material* starLight = nullptr;
    Engine::Material* moonLight = nullptr;
    Engine::Material* padWood = nullptr;
    glm::vec3 awayZenith{0.0f}, awayHorizon{0.0f};  // the workshop's sky
};

Common MakeCommon(ContentAssets& assets) {
    Common c;
    Scatter scatter(7);
    std::vector<glm::mat4> placements;
    const Engine::Mesh dot = Engine::Mesh::Sphere(1.0f, 6, 4);
    for (int i = 0; i < 320; ++i) {
        // Over the whole dome but the lowest haze, a few bright ones among many faint.
        const float yaw = scatter.Range(0.0f, 2.0f * kPi);
        const float rise = std::asin(scatter.Range(0.12f, 1.0f));
        const glm::vec3 dir{std::cos(rise) * std::sin(yaw), std::sin(rise), std::cos(rise) * std::cos(yaw)};
        const float size = scatter.Next() < 0.1f ? 0.9f : scatter.Range(0.3f, 0.55f);
        placements.push_back(At(dir * 260.0f, size));
    }
    c.stars = assets.Keep(Merge(dot, placements));
    c.moon = assets.Keep(Engine::Mesh::Sphere(7.0f, 32, 16));
    c.pad = assets.Keep(Engine::Mesh::Box({1.6f, 0.12f, 1.6f}));
    c.starLight = assets.Glow("AreaStar", {1.0f, 0.96f, 0.86f, 1.0f});
    c.moonLight = assets.Glow("AreaMoon", {1.0f, 0.94f, 0.76f, 1.0f});
    c.padWood = assets.Paint("PadWood", {0.45f, 0.32f, 0.22f, 1.0f}, 0.2f);
    return c;
}

Engine::GameObject& AreaRoot(Engine::Scene& scene, Engine::Transform* parent, const std::string& name,
                             const Common& common, glm::vec3 zenith, glm::vec3 horizon, glm::vec3 moonAt) {
    Engine::GameObject& root = scene.CreateObject(name, parent);
    auto& sky = root.AddComponent<AreaSky>();
    sky.zenith = zenith;
    sky.horizon = horizon;
    sky.awayZenith = common.awayZenith;
    sky.awayHorizon = common.awayHorizon;
    NoShadow(Place(scene, "Stars", common.stars, {common.starLight}, {0, 0, 0}, &root.GetTransform()));
    NoShadow(Place(scene, "Moon", common.moon, {common.moonLight}, moonAt, &root.GetTransform()));
    return root;
}

// How the area carries a burst's sound: the watchers by the launch camera,
// and the hills (if any, a local point) that send an echo back.
void Acoustics(Engine::Scene& scene, Engine::GameObject& root, const glm::vec3* hills) {
    auto& acoustics = root.AddComponent<BurstAcoustics>();
    Engine::GameObject& watchers = scene.CreateObject("Crowd", &root.GetTransform());
    watchers.GetTransform().SetLocalPosition({0.0f, 1.6f, -36.0f});
    acoustics.crowd = &watchers.AddComponent<Crowd>();
    if (!hills) return;
    Engine::GameObject& echo = scene.CreateObject("EchoHills", &root.GetTransform());
    echo.GetTransform().SetLocalPosition(*hills);
    acoustics.echoFrom = &echo.GetTransform();
}

// --- Meadow ------------------------------------------------------------------

float MeadowHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    float h = 1.1f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.5f * std::sin(x * 0.13f + z * 0.07f);
    // Hills close the far side of the field.
    h += std::max(0.0f, z - 60.0f) * 0.16f * (0.6f + 0.4f * std::sin(x * 0.03f));
    return h * SmoothStep(8.0f, 26.0f, r) - 0.1f;
}

struct Tree {
    glm::vec3 at;
    float scale;
    bool round;
};

// Trees outside the clearing, none in the line from the watchers to the pad.
std::vector<Tree> PlantTrees(std::uint32_t seed, int count, const HeightFn& height, float roundShare) {
    Scatter scatter(seed);
    std::vector<Tree> trees;
    while (static_cast<int>(trees.size()) < count) {
        const float angle = scatter.Range(0.0f, 2.0f * kPi);
        const float r = scatter.Range(22.0f, 130.0f);
        const float x = r * std::sin(angle), z = r * std::cos(angle);
        if (z < 10.0f && std::abs(x) < 16.0f + 0.25f * std::abs(z)) continue;
        trees.push_back({{x, height(x, z), z}, scatter.Range(0.8f, 1.5f), scatter.Next() < roundShare});
    }
    return trees;
}

void BuildMeadowTemplate(ContentAssets& assets, const Common& common) {
    const Engine::Mesh* ground = assets.Keep(Terrain(420.0f, 84, MeadowHeight, [](float x, float z, float h) {
        const float patch = 0.5f + 0.5f * std::sin(x * 0.21f) * std::cos(z * 0.17f);
        const glm::vec3 low{0.05f, 0.12f, 0.05f}, high{0.12f, 0.22f, 0.08f}, top{0.22f, 0.25f, 0.11f};
        glm::vec3 c = low + (high - low) * patch;
        c += (top - c) * std::clamp(h * 0.08f, 0.0f, 0.7f);
        return glm::vec4(c, 1.0f);
    }));
    Engine::Material* grass = assets.Paint("MeadowGround", glm::vec4(1.0f), 0.05f);
    const Engine::Mesh* trunk = assets.Keep(Engine::Mesh::Cylinder(0.28f, 2.0f, 10));
    const Engine::Mesh* needles = assets.Keep(Engine::Mesh::Cone(2.0f, 5.0f, 14));
    const Engine::Mesh* crown = assets.Keep(Engine::Mesh::Sphere(2.4f, 14, 9));
    Engine::Material* bark = assets.Paint("Bark", {0.30f, 0.20f, 0.13f, 1.0f}, 0.1f);
    Engine::Material* pine = assets.Paint("Pine", {0.09f, 0.22f, 0.12f, 1.0f}, 0.1f);
    Engine::Material* leaves = assets.Paint("Leaves", {0.16f, 0.31f, 0.13f, 1.0f}, 0.1f);
    const Engine::Mesh* post = assets.Keep(Engine::Mesh::Box({0.16f, 1.2f, 0.16f}));
    const Engine::Mesh* rail = assets.Keep(Engine::Mesh::Box({3.0f, 0.1f, 0.08f}));
    Engine::Material* fenceWood = assets.Paint("FenceWood", {0.42f, 0.31f, 0.21f, 1.0f}, 0.15f);
    const Engine::Mesh* hay = assets.Keep(Engine::Mesh::Cylinder(1.3f, 1.6f, 20));
    Engine::Material* straw = assets.Paint("Straw", {0.72f, 0.58f, 0.26f, 1.0f}, 0.1f);
    const Engine::Mesh* firefly = assets.Keep(Engine::Mesh::Sphere(0.07f, 6, 4));
    Engine::Material* glow = assets.Glow("Firefly", {0.85f, 1.0f, 0.45f, 1.0f});
    const std::vector<Tree> trees = PlantTrees(11, 46, MeadowHeight, 0.45f);

    assets.library.Add(LaunchAreas()[0].assetKey,
                       [=](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                           Engine::GameObject& root = AreaRoot(s, parent, "AreaMeadow", common, {0.02f, 0.04f, 0.14f},
                                                               {0.24f, 0.17f, 0.33f}, {-70.0f, 80.0f, 230.0f});
                           const glm::vec3 hills{0.0f, 15.0f, 110.0f};
                           Acoustics(s, root, &hills);
                           Engine::Transform* t = &root.GetTransform();
                           Place(s, "Ground", ground, {grass}, {0, 0, 0}, t);
                           Place(s, "Pad", common.pad, {common.padWood}, {0, -0.06f, 0}, t);
                           for (const Tree& tree : trees) {
                               Engine::GameObject& go = s.CreateObject("Tree", t);
                               go.GetTransform().SetLocalPosition(tree.at);
                               go.GetTransform().SetLocalScale(glm::vec3(tree.scale));
                               Place(s, "Trunk", trunk, {bark}, {0, 1.0f, 0}, &go.GetTransform());
                               if (tree.round)
                                   Place(s, "Crown", crown, {leaves}, {0, 3.8f, 0}, &go.GetTransform());
                               else
                                   Place(s, "Needles", needles, {pine}, {0, 4.2f, 0}, &go.GetTransform());
                           }
                           // A paddock fence behind the pad, open in the middle.
                           for (float side : {-1.0f, 1.0f})
                               for (int k = 0; k < 4; ++k) {
                                   const float x = side * (4.0f + 3.0f * static_cast<float>(k));
                                   Place(s, "FencePost", post, {fenceWood}, {x, 0.5f, 16.0f}, t);
                                   if (k < 3)
                                       for (float y : {0.45f, 0.9f})
                                           Place(s, "FenceRail", rail, {fenceWood}, {x + side * 1.5f, y, 16.0f}, t);
                               }
                           Place(s, "Haystack", hay, {straw}, {11.0f, 0.7f, 7.0f}, t);
                           Place(s, "Haystack", hay, {straw}, {-13.0f, 0.7f, 11.0f}, t);
                           Scatter flies(23);
                           for (int i = 0; i < 28; ++i) {
                               const float angle = flies.Range(0.0f, 2.0f * kPi), r = flies.Range(5.0f, 24.0f);
                               NoShadow(Place(s, "Firefly", firefly, {glow},
                                              {r * std::sin(angle), flies.Range(0.4f, 2.2f), r * std::cos(angle)}, t));
                           }
                           return root;
                       });
}

// --- Harbour -----------------------------------------------------------------

void BuildHarbourTemplate(ContentAssets& assets, const Common& common) {
    constexpr float kWater = -1.6f;
    // Small swells so the moon and the bursts glint off the water.
    const Engine::Mesh* water = assets.Keep(Terrain(
        520.0f, 104,
        [](float x, float z) {
            return kWater + 0.12f * std::sin(x * 0.35f + z * 0.11f) + 0.08f * std::sin(z * 0.47f - x * 0.2f);
        },
        [](float, float, float) { return glm::vec4(1.0f); }));
    Engine::Material* sea = assets.Paint("Sea", {0.03f, 0.08f, 0.15f, 1.0f}, 0.95f);
    const Engine::Mesh* quay = assets.Keep(Engine::Mesh::Box({140.0f, 4.0f, 60.0f}));
    const Engine::Mesh* coping = assets.Keep(Engine::Mesh::Box({140.0f, 0.25f, 0.9f}));
    Engine::Material* stone = assets.Paint("QuayStone", {0.33f, 0.32f, 0.34f, 1.0f}, 0.15f);
    Engine::Material* edge = assets.Paint("QuayEdge", {0.52f, 0.50f, 0.48f, 1.0f}, 0.2f);
    const Engine::Mesh* deck = assets.Keep(Engine::Mesh::Box({8.0f, 0.3f, 14.0f}));
    const Engine::Mesh* pile = assets.Keep(Engine::Mesh::Cylinder(0.25f, 3.0f, 10));
    Engine::Material* planks = assets.Paint("Planks", {0.40f, 0.29f, 0.20f, 1.0f}, 0.2f);
    const Engine::Mesh* bollard = assets.Keep(Engine::Mesh::Cylinder(0.3f, 0.6f, 12));
    Engine::Material* iron = assets.Paint("Iron", {0.12f, 0.12f, 0.14f, 1.0f}, 0.6f);
    const Engine::Mesh* lampPost = assets.Keep(Engine::Mesh::Cylinder(0.1f, 5.0f, 8));
    const Engine::Mesh* bulb = assets.Keep(Engine::Mesh::Sphere(0.32f, 12, 8));
    Engine::Material* lamp = assets.Glow("HarbourLamp", {1.0f, 0.80f, 0.45f, 1.0f});
    const Engine::Mesh* hull = assets.Keep(Engine::Mesh::Box({2.8f, 1.3f, 8.0f}));
    const Engine::Mesh* cabin = assets.Keep(Engine::Mesh::Box({2.0f, 1.4f, 2.6f}));
    const Engine::Mesh* mast = assets.Keep(Engine::Mesh::Cylinder(0.07f, 8.0f, 8));
    Engine::Material* paintRed = assets.Paint("HullRed", {0.55f, 0.14f, 0.12f, 1.0f}, 0.5f);
    Engine::Material* paintWhite = assets.Paint("HullWhite", {0.80f, 0.80f, 0.78f, 1.0f}, 0.5f);
    const Engine::Mesh* tower = assets.Keep(Engine::Mesh::Cylinder(2.0f, 14.0f, 24));
    const Engine::Mesh* band = assets.Keep(Engine::Mesh::Cylinder(2.05f, 2.0f, 24));
    const Engine::Mesh* roof = assets.Keep(Engine::Mesh::Cone(2.3f, 2.2f, 24));
    const Engine::Mesh* beacon = assets.Keep(Engine::Mesh::Sphere(1.3f, 16, 10));
    const Engine::Mesh* rock = assets.Keep(Engine::Mesh::Sphere(3.0f, 10, 7));
    Engine::Material* rockGrey = assets.Paint("Rock", {0.22f, 0.22f, 0.24f, 1.0f}, 0.1f);
    Engine::Material* beaconLight = assets.Glow("Beacon", {1.0f, 0.95f, 0.7f, 1.0f});
    const Engine::Mesh* shore = assets.Keep(Engine::Mesh::Sphere(1.0f, 20, 10));
    Engine::Material* shoreDark = assets.Paint("FarShore", {0.05f, 0.06f, 0.08f, 1.0f}, 0.0f);
    const Engine::Mesh* window = assets.Keep(Engine::Mesh::Box({0.9f, 0.7f, 0.2f}));
    Engine::Material* windowLight = assets.Glow("TownWindow", {1.0f, 0.75f, 0.38f, 1.0f});
    const Engine::Mesh* glint = assets.Keep(Engine::Mesh::Box({1.0f, 0.02f, 1.0f}));
    Engine::Material* moonPath = assets.Glow("MoonPath", {1.0f, 0.93f, 0.72f, 0.22f});
    moonPath->transparent = true;

    assets.library.Add(
        LaunchAreas()[1].assetKey, [=](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            const glm::vec3 moonAt{-55.0f, 55.0f, 250.0f};
            Engine::GameObject& root =
                AreaRoot(s, parent, "AreaHarbour", common, {0.02f, 0.04f, 0.12f}, {0.09f, 0.19f, 0.29f}, moonAt);
            // Open water: nothing near enough to answer.
            Acoustics(s, root, nullptr);
            Engine::Transform* t = &root.GetTransform();
            Place(s, "Water", water, {sea}, {0, 0, 0}, t);
            Engine::GameObject& mirror = s.CreateObject("WaterMirror", t);
            mirror.GetTransform().SetLocalPosition({0.0f, kWater, 0.0f});
            mirror.AddComponent<WaterMirror>();
            // The watchers stand on the quay; a pier runs out to the pad over the water.
            Place(s, "Quay", quay, {stone}, {0, -2.0f, -38.0f}, t);
            Place(s, "QuayEdge", coping, {edge}, {0, 0.05f, -8.5f}, t);
            Place(s, "Pier", deck, {planks}, {0, -0.15f, -1.0f}, t);
            for (float x : {-3.6f, 3.6f})
                for (float z : {-6.0f, -1.0f, 5.5f}) Place(s, "Pile", pile, {planks}, {x, -1.5f, z}, t);
            for (int k = -3; k <= 3; ++k) {
                if (k == 0) continue;
                Place(s, "Bollard", bollard, {iron}, {10.0f * static_cast<float>(k), 0.3f, -9.3f}, t);
            }
            for (float x : {-16.0f, 16.0f}) {
                Place(s, "LampPost", lampPost, {iron}, {x, 2.5f, -10.5f}, t);
                NoShadow(Place(s, "Lamp", bulb, {lamp}, {x, 5.2f, -10.5f}, t));
            }
            struct Boat {
                glm::vec3 at;
                float yaw;
                Engine::Material* paint;
            };
            const Boat boats[] = {{{-9.5f, -1.3f, 3.0f}, 8.0f, paintRed},
                                  {{11.0f, -1.3f, 0.5f}, -6.0f, paintWhite},
                                  {{-26.0f, -1.3f, 14.0f}, 30.0f, paintWhite}};
            for (const Boat& boat : boats) {
                Engine::GameObject& go = s.CreateObject("Boat", t);
                go.GetTransform().SetLocalPosition(boat.at);
                go.GetTransform().SetLocalEulerAngles({0, boat.yaw, 0});
                Place(s, "Hull", hull, {boat.paint}, {0, 0, 0}, &go.GetTransform());
                Place(s, "Cabin", cabin, {paintWhite}, {0, 1.3f, -1.0f}, &go.GetTransform());
                Place(s, "Mast", mast, {paintWhite}, {0, 4.6f, 1.2f}, &go.GetTransform());
                NoShadow(Place(s, "MastLight", bulb, {lamp}, {0, 8.7f, 1.2f}, &go.GetTransform()));
            }
            // A lighthouse on the rocks off to the right.
            Engine::GameObject& light = s.CreateObject("Lighthouse", t);
            light.GetTransform().SetLocalPosition({48.0f, kWater, 72.0f});
            Engine::Transform* lt = &light.GetTransform();
            for (const glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(3.5f, -0.8f, 2), glm::vec3(-3, -1, -1.5f)})
                Place(s, "Rock", rock, {rockGrey}, at, lt);
            Place(s, "Tower", tower, {paintWhite}, {0, 9.0f, 0}, lt);
            Place(s, "Band", band, {paintRed}, {0, 11.0f, 0}, lt);
            NoShadow(Place(s, "Beacon", beacon, {beaconLight}, {0, 17.0f, 0}, lt));
            Place(s, "Roof", roof, {paintRed}, {0, 19.2f, 0}, lt);
            // The far shore: low dark hills with a town's lit windows.
            Scatter town(31);
            for (int k = 0; k < 9; ++k) {
                const float x = -240.0f + 60.0f * static_cast<float>(k);
                Engine::GameObject& hill = Place(s, "FarShore", shore, {shoreDark}, {x, kWater, 230.0f}, t);
                hill.GetTransform().SetLocalScale({40.0f, town.Range(8.0f, 18.0f), 12.0f});
                NoShadow(hill);
            }
            for (int i = 0; i < 60; ++i)
                NoShadow(Place(s, "TownWindow", window, {windowLight},
                               {town.Range(-150.0f, 150.0f), town.Range(0.0f, 6.0f), town.Range(214.0f, 218.0f)}, t));
            // The moon's path on the water, widening towards the horizon.
            for (int i = 0; i < 16; ++i) {
                const float u = static_cast<float>(i) / 15.0f;
                const float z = 20.0f + 200.0f * u * u;
                Engine::GameObject& streak =
                    Place(s, "MoonGlint", glint, {moonPath}, {moonAt.x * (z / moonAt.z), kWater + 0.2f, z}, t);
                streak.GetTransform().SetLocalScale({1.0f + 9.0f * u, 1.0f, 0.6f + 3.0f * u});
                NoShadow(streak);
            }
            return root;
        });
}

// --- Snowy hills -------------------------------------------------------------

float SnowHeight(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    float h = 2.4f * std::sin(x * 0.045f) * std::cos(z * 0.035f) + 1.1f * std::sin(x * 0.11f - z * 0.08f) + 1.2f;
    h += std::max(0.0f, z - 45.0f) * 0.28f * (0.65f + 0.35f * std::sin(x * 0.05f));
    h += std::max(0.0f, std::abs(x) - 70.0f) * 0.2f;
    // A clearing for the pad and a gentle slope where the watchers stand.
    const float corridor = z < 0.0f ? SmoothStep(10.0f, 30.0f, std::abs(x)) * 0.7f + 0.3f : 1.0f;
    return h * SmoothStep(9.0f, 28.0f, r) * corridor - 0.1f;
}

void BuildSnowTemplate(ContentAssets& assets, const Common& common) {
    const Engine::Mesh* ground = assets.Keep(Terrain(420.0f, 96, SnowHeight, [](float x, float z, float h) {
        // Blue in the hollows, brighter on the crests.
        const float light = std::clamp(0.55f + 0.05f * h + 0.1f * std::sin(x * 0.3f + z * 0.2f), 0.0f, 1.0f);
        const glm::vec3 hollow{0.46f, 0.53f, 0.68f}, crest{0.74f, 0.77f, 0.86f};
        return glm::vec4(hollow + (crest - hollow) * light, 1.0f);
    }));
    Engine::Material* snow = assets.Paint("Snow", glm::vec4(1.0f), 0.45f);
    const Engine::Mesh* trunk = assets.Keep(Engine::Mesh::Cylinder(0.25f, 1.6f, 10));
    const Engine::Mesh* needles = assets.Keep(Engine::Mesh::Cone(1.9f, 5.2f, 14));
    const Engine::Mesh* snowCap = assets.Keep(Engine::Mesh::Cone(1.0f, 2.2f, 14));
    Engine::Material* bark = assets.Paint("SnowBark", {0.26f, 0.18f, 0.12f, 1.0f}, 0.1f);
    Engine::Material* pine = assets.Paint("SnowPine", {0.06f, 0.17f, 0.11f, 1.0f}, 0.1f);
    const Engine::Mesh* walls = assets.Keep(Engine::Mesh::Box({5.0f, 3.0f, 4.0f}));
    const Engine::Mesh* roofSide = assets.Keep(Engine::Mesh::Box({5.6f, 0.3f, 3.0f}));
    const Engine::Mesh* chimney = assets.Keep(Engine::Mesh::Box({0.6f, 1.6f, 0.6f}));
    const Engine::Mesh* pane = assets.Keep(Engine::Mesh::Box({0.9f, 0.8f, 0.06f}));
    Engine::Material* logs = assets.Paint("Logs", {0.36f, 0.22f, 0.13f, 1.0f}, 0.1f);
    Engine::Material* window = assets.Glow("CabinWindow", {1.0f, 0.72f, 0.35f, 1.0f});
    const Engine::Mesh* ball = assets.Keep(Engine::Mesh::Sphere(1.0f, 16, 10));
    const Engine::Mesh* nose = assets.Keep(Engine::Mesh::Cone(0.08f, 0.45f, 8));
    Engine::Material* carrot = assets.Paint("Carrot", {0.95f, 0.45f, 0.10f, 1.0f}, 0.2f);
    Engine::Material* coal = assets.Paint("Coal", {0.05f, 0.05f, 0.05f, 1.0f}, 0.5f);
    const std::vector<Tree> trees = PlantTrees(17, 60, SnowHeight, 0.0f);

    assets.library.Add(
        LaunchAreas()[2].assetKey, [=](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            Engine::GameObject& root = AreaRoot(s, parent, "AreaSnow", common, {0.04f, 0.07f, 0.18f},
                                                {0.33f, 0.39f, 0.55f}, {60.0f, 70.0f, 240.0f});
            const glm::vec3 hills{0.0f, 20.0f, 85.0f};
            Acoustics(s, root, &hills);
            Engine::Transform* t = &root.GetTransform();
            Place(s, "Ground", ground, {snow}, {0, 0, 0}, t);
            Place(s, "Pad", common.pad, {common.padWood}, {0, -0.06f, 0}, t);
            for (const Tree& tree : trees) {
                Engine::GameObject& go = s.CreateObject("Pine", t);
                go.GetTransform().SetLocalPosition(tree.at - glm::vec3(0, 0.3f, 0));
                go.GetTransform().SetLocalScale(glm::vec3(tree.scale));
                Place(s, "Trunk", trunk, {bark}, {0, 0.8f, 0}, &go.GetTransform());
                Place(s, "Needles", needles, {pine}, {0, 4.0f, 0}, &go.GetTransform());
                Place(s, "SnowCap", snowCap, {snow}, {0, 5.9f, 0}, &go.GetTransform());
            }
            // A cabin with its lamp lit, facing the watchers.
            Engine::GameObject& cabin = s.CreateObject("Cabin", t);
            cabin.GetTransform().SetLocalPosition({-17.0f, SnowHeight(-17.0f, 20.0f) - 0.2f, 20.0f});
            cabin.GetTransform().SetLocalEulerAngles({0, 15.0f, 0});
            Engine::Transform* ct = &cabin.GetTransform();
            Place(s, "Walls", walls, {logs}, {0, 1.5f, 0}, ct);
            for (float side : {-1.0f, 1.0f}) {
                Engine::GameObject& half = Place(s, "Roof", roofSide, {snow}, {0, 3.55f, side * 1.05f}, ct);
                half.GetTransform().SetLocalEulerAngles({side * 35.0f, 0, 0});
            }
            Place(s, "Chimney", chimney, {logs}, {1.6f, 4.0f, 0.6f}, ct);
            for (float x : {-1.2f, 1.2f}) NoShadow(Place(s, "Window", pane, {window}, {x, 1.6f, -2.02f}, ct));
            // A snowman keeps watch beside the pad.
            Engine::GameObject& snowman = s.CreateObject("Snowman", t);
            snowman.GetTransform().SetLocalPosition({6.5f, 0.0f, -4.0f});
            snowman.GetTransform().SetLocalEulerAngles({0, 200.0f, 0});
            Engine::Transform* st = &snowman.GetTransform();
            const float sizes[] = {0.75f, 0.52f, 0.36f};
            const float heights[] = {0.6f, 1.6f, 2.35f};
            for (int i = 0; i < 3; ++i) {
                Engine::GameObject& part = Place(s, "Snowball", ball, {snow}, {0, heights[i], 0}, st);
                part.GetTransform().SetLocalScale(glm::vec3(sizes[i]));
            }
            Engine::GameObject& carrotNose = Place(s, "Nose", nose, {carrot}, {0, 2.35f, 0.5f}, st);
            carrotNose.GetTransform().SetLocalEulerAngles({90.0f, 0, 0});
            for (float x : {-0.13f, 0.13f}) {
                Engine::GameObject& eye = Place(s, "Eye", ball, {coal}, {x, 2.48f, 0.31f}, st);
                eye.GetTransform().SetLocalScale(glm::vec3(0.05f));
            }
            return root;
        });
}

// --- The area screen ---------------------------------------------------------

struct AreaArt {
    const Engine::Sprite* previews[3] = {};
    const Engine::Sprite* card = nullptr;
    const Engine::Sprite* check = nullptr;
};

AreaArt DrawAreaArt(ContentAssets& assets) {
    const Engine::Rect cells[3] = {{0, 0, 300, 200}, {310, 0, 300, 200}, {620, 0, 300, 200}};
    const Engine::Rect cardCell{0, 220, 330, 470};
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("AreaArt", [&] {
        Engine::Canvas2D art(1024, 1024);
        const glm::vec4 star{1.0f, 0.96f, 0.86f, 1.0f};
        const auto night = [&](const Engine::Rect& cell, const glm::vec4& zenith, const glm::vec4& horizon) {
            art.FillRoundedRect(cell, 28, Engine::Paint::Linear({0, cell.YMax()}, {0, cell.y}, zenith, horizon));
            Scatter scatter(static_cast<std::uint32_t>(cell.x) + 3u);
            for (int i = 0; i < 14; ++i) {
                const glm::vec2 at{cell.x + scatter.Range(20, cell.width - 20), cell.y + scatter.Range(110, 185)};
                art.FillCircle(at, scatter.Range(1.2f, 2.6f), star);
            }
        };
        // Meadow: a moon over rolling grass and a lone tree.
        {
            const Engine::Rect c = cells[0];
            night(c, {0.03f, 0.05f, 0.18f, 1}, {0.28f, 0.2f, 0.38f, 1});
            art.FillCircle({c.x + 230, c.y + 150}, 20, glm::vec4(1.0f, 0.94f, 0.76f, 1.0f));
            std::vector<glm::vec2> hill;
            for (int i = 0; i <= 30; ++i) {
                const float x = c.x + 10 + (c.width - 20) * static_cast<float>(i) / 30.0f;
                hill.emplace_back(x, c.y + 80 + 14 * std::sin(static_cast<float>(i) * 0.35f));
            }
            hill.emplace_back(c.x + c.width - 10, c.y + 10);
            hill.emplace_back(c.x + 10, c.y + 10);
            art.FillPolygon(hill, glm::vec4(0.12f, 0.30f, 0.12f, 1.0f));
            const glm::vec2 tree[] = {{c.x + 70, c.y + 84}, {c.x + 100, c.y + 84}, {c.x + 85, c.y + 140}};
            art.FillPolygon(tree, glm::vec4(0.06f, 0.18f, 0.09f, 1.0f));
            for (int i = 0; i < 6; ++i)
                art.FillCircle({c.x + 150 + 22 * static_cast<float>(i), c.y + 40 + 9 * static_cast<float>(i % 3)}, 2.5f,
                               glm::vec4(0.85f, 1.0f, 0.45f, 1.0f));
        }
        // Harbour: a moonlit path on the water, a lighthouse and a boat.
        {
            const Engine::Rect c = cells[1];
            night(c, {0.02f, 0.05f, 0.15f, 1}, {0.10f, 0.24f, 0.34f, 1});
            art.FillCircle({c.x + 80, c.y + 150}, 18, glm::vec4(1.0f, 0.94f, 0.76f, 1.0f));
            art.FillRoundedRect({c.x, c.y, c.width, 95}, 28, glm::vec4(0.04f, 0.10f, 0.20f, 1.0f));
            for (int i = 0; i < 6; ++i) {
                const float y = c.y + 85 - 13 * static_cast<float>(i);
                const float w = 10 + 8 * static_cast<float>(i);
                art.DrawLine({c.x + 80 - w, y}, {c.x + 80 + w, y}, 3, glm::vec4(1.0f, 0.93f, 0.72f, 0.6f));
            }
            art.FillRect({c.x + 230, c.y + 95, 16, 56}, glm::vec4(0.92f, 0.92f, 0.9f, 1.0f));
            art.FillRect({c.x + 230, c.y + 118, 16, 10}, glm::vec4(0.75f, 0.2f, 0.18f, 1.0f));
            art.FillCircle({c.x + 238, c.y + 160}, 8, glm::vec4(1.0f, 0.95f, 0.7f, 1.0f));
            const glm::vec2 hull[] = {
                {c.x + 140, c.y + 70}, {c.x + 200, c.y + 70}, {c.x + 190, c.y + 55}, {c.x + 150, c.y + 55}};
            art.FillPolygon(hull, glm::vec4(0.7f, 0.2f, 0.16f, 1.0f));
            art.DrawLine({c.x + 170, c.y + 70}, {c.x + 170, c.y + 125}, 3, glm::vec4(0.9f, 0.9f, 0.88f, 1.0f));
        }
        // Snowy hills: white slopes, dark pines with snow on top.
        {
            const Engine::Rect c = cells[2];
            night(c, {0.05f, 0.08f, 0.22f, 1}, {0.38f, 0.44f, 0.62f, 1});
            const glm::vec2 back[] = {
                {c.x + 10, c.y + 60},   {c.x + 110, c.y + 135},         {c.x + 200, c.y + 90},
                {c.x + 260, c.y + 120}, {c.x + c.width - 10, c.y + 95}, {c.x + c.width - 10, c.y + 10},
                {c.x + 10, c.y + 10}};
            art.FillPolygon(back, glm::vec4(0.78f, 0.84f, 0.95f, 1.0f));
            art.FillRoundedRect({c.x, c.y, c.width, 60}, 28, glm::vec4(0.93f, 0.95f, 1.0f, 1.0f));
            for (const float x : {60.0f, 92.0f, 240.0f}) {
                const glm::vec2 pine[] = {{c.x + x - 16, c.y + 55}, {c.x + x + 16, c.y + 55}, {c.x + x, c.y + 112}};
                art.FillPolygon(pine, glm::vec4(0.06f, 0.2f, 0.13f, 1.0f));
                const glm::vec2 cap[] = {{c.x + x - 6, c.y + 93}, {c.x + x + 6, c.y + 93}, {c.x + x, c.y + 112}};
                art.FillPolygon(cap, glm::vec4(1.0f));
            }
        }
        // The card behind each entry.
        art.FillRoundedRect({6, 226, 318, 458}, 36,
                            Engine::Paint::Linear({0, 684}, {0, 226}, glm::vec4(0.10f, 0.10f, 0.26f, 0.88f),
                                                  glm::vec4(0.05f, 0.05f, 0.16f, 0.80f)));
        art.StrokeRoundedRect({6, 226, 318, 458}, 36, 4, glm::vec4(1.0f, 0.80f, 0.40f, 0.75f));
        // The mark of the current area: a gold badge with a tick.
        const glm::vec2 badge{420, 290};
        art.FillCircle(badge, 54,
                       Engine::Paint::Radial(badge + glm::vec2(-14, 16), 70, {1.0f, 0.9f, 0.5f, 1.0f},
                                             {0.88f, 0.55f, 0.1f, 1.0f}));
        const glm::vec2 tick[] = {badge + glm::vec2(-26, 2), badge + glm::vec2(-8, -18), badge + glm::vec2(28, 20)};
        art.StrokePolyline(tick, 12, glm::vec4(1.0f));
        return art.ToTexture("AreaArt");
    }));
    AreaArt out;
    const char* names[3] = {"MeadowPreview", "HarbourPreview", "SnowPreview"};
    for (int i = 0; i < 3; ++i) out.previews[i] = &assets.sprites.emplace_back(&texture, cells[i], names[i]);
    out.card = &assets.sprites.emplace_back(&texture, cardCell, "AreaCard");
    out.check = &assets.sprites.emplace_back(&texture, Engine::Rect{364, 234, 112, 112}, "AreaMark");
    return out;
}

}  // namespace

void BuildAreas(Engine::Scene& scene, ContentAssets& assets, const UiArt& art, Tamber::UI::UIViewData& areaScreen,
                StagesManager& stages, StageAreaScreen& areaStage, Engine::Button* menuButton) {
    Engine::GameObject& parent = scene.CreateObject("AreaParent");
    parent.GetTransform().SetPosition(kLaunchSite);
    areaStage.areaParent = &parent.GetTransform();

    Common common = MakeCommon(assets);
    const Engine::RenderSettings& look = scene.Service<Engine::RenderSettings>();
    common.awayZenith = look.skyZenith;
    common.awayHorizon = look.skyHorizon;
    BuildMeadowTemplate(assets, common);
    BuildHarbourTemplate(assets, common);
    BuildSnowTemplate(assets, common);

    auto& screen = areaScreen.GetGameObject().AddComponent<AreaScreen>();
    screen.stagesManager = &stages;
    screen.stageAreaScreen = &areaStage;
    screen.buttonMenu = menuButton;
    Engine::Transform* safeArea = areaScreen.GetTransform().Find("SafeArea");
    Engine::Transform& holder = safeArea ? *safeArea : areaScreen.GetTransform();

    // The entries sit low, so the chosen area shows above them.
    const AreaArt areaArt = DrawAreaArt(assets);
    const std::vector<LaunchArea>& areas = LaunchAreas();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 345.0f;
        Engine::RectTransform& card =
            UiBox(scene, "Area" + std::to_string(i), holder, {0.5f, 0.0f}, {0.5f, 0.0f}, {330, 470}, {x, 290});
        // Landscape: the cards in a row from the lower left, the storage button to their right.
        Landscape(card, {0.0f, 0.0f}, {0.0f, 0.0f}, {330, 470}, {24.0f + 345.0f * static_cast<float>(i), 24});
        card.GetGameObject().AddComponent<Engine::Image>().sprite = areaArt.card;
        Engine::RectTransform& preview =
            UiBox(scene, "Preview", card, {0.5f, 1.0f}, {0.5f, 1.0f}, {300, 200}, {0, -15});
        auto& picture = preview.GetGameObject().AddComponent<Engine::Image>();
        picture.sprite = areaArt.previews[i];
        picture.raycastTarget = false;
        Engine::RectTransform& name = UiBox(scene, "Name", card, {0.5f, 1.0f}, {0.5f, 1.0f}, {320, 80}, {0, -225});
        Label(scene, "Text", name, areas[i].name, 46, kCream);

        auto& view = card.GetGameObject().AddComponent<AreaView>();
        view.data = {areas[i].ambientKey, Engine::AssetRef(areas[i].assetKey)};
        view.areaScreen = &screen;
        Engine::RectTransform& select =
            UiBox(scene, "ButtonSelect", card, {0.5f, 0.0f}, {0.5f, 0.0f}, {260, 130}, {0, 30});
        view.buttonSelect = &SpriteButton(scene, select, art.menuButton, "Choose", 50);
        Engine::RectTransform& mark = UiBox(scene, "Selecting", card, {0.5f, 0.0f}, {0.5f, 0.0f}, {112, 112}, {0, 40});
        auto& badge = mark.GetGameObject().AddComponent<Engine::Image>();
        badge.sprite = areaArt.check;
        badge.raycastTarget = false;
        mark.GetGameObject().SetActive(false);
        view.selecting = &mark.GetGameObject();
        areaStage.areaViews.emplace_back(&view);
    }

    Engine::RectTransform& storage =
        UiBox(scene, "ButtonStorage", holder, {0.5f, 0.0f}, {0.5f, 0.0f}, {560, 150}, {0, 110});
    Landscape(storage, {1.0f, 0.0f}, {1.0f, 0.0f}, {560, 150}, {-24, 40});
    screen.buttonStorage = &SpriteButton(scene, storage, art.menuButton, "Storage", 60);
}

}  // namespace Fireworks::Content
