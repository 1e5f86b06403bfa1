/*
 * Assembles the workshop from generated box, sphere and lathe meshes and returns the transforms
 * that other code uses to place things in it. BuildWorkshop is the entry point: it sets the
 * ambient colours and the lamp, then has the room, table and shelves built in turn. Meshes go
 * through assets.Keep before Place puts them in the scene. Furniture parts and props hang under a
 * table or shelf root, so their positions are local to it and follow when it moves. The table must
 * exist before its crafting spot is looked up, and the shelves before storage spots are hung on
 * them.
 */
#include "content/Workshop.h"

#include <vector>

#include <glm/vec2.hpp>

#include "content/ContentAssets.h"
#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/Light.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace Fireworks::Content {

namespace {

// World space here has y up with the floor's surface at 0, and +z runs towards the window. Boxes
// are placed by their centres, so the 0.2 thick floor sits at y -0.1.
void BuildRoom(Engine::Scene& scene, ContentAssets& assets) {
    Engine::Material* floor = assets.Paint("Floor", {0.42f, 0.28f, 0.19f, 1.0f}, 0.1f);
    Engine::Material* wall = assets.Paint("Wall", {0.70f, 0.58f, 0.46f, 1.0f}, 0.05f);
    Engine::Material* trim = assets.Paint("Trim", {0.36f, 0.22f, 0.14f, 1.0f}, 0.3f);
    // The collider repeats the mesh's size as a separate literal, so resizing the floor means
    // changing both.
    Place(scene, "Floor", assets.Keep(Engine::Mesh::Box({6.0f, 0.2f, 7.0f})), {floor}, {0.0f, -0.1f, 0.0f})
        .AddComponent<Engine::BoxCollider>()
        .size = {6.0f, 0.2f, 7.0f};
    // The back wall is four blocks around a window onto the night.
    const float backZ = 2.6f;
    const float thick = 0.2f;
    const auto block = [&](const char* name, glm::vec3 size, glm::vec3 at, Engine::Material* material) {
        Place(scene, name, assets.Keep(Engine::Mesh::Box(size)), {material}, at);
    };
    // The side blocks end at x -0.8 and 0.8 (1.9 less half of 2.2). The blocks below and above
    // leave y 1.45 to 2.65 free, so the opening is 1.6 by 1.2, centred at y 2.05. The frame and
    // mullion use these same numbers and must move with them.
    block("WallLeft", {2.2f, 3.2f, thick}, {-1.9f, 1.6f, backZ}, wall);
    block("WallRight", {2.2f, 3.2f, thick}, {1.9f, 1.6f, backZ}, wall);
    block("WallBelowWindow", {1.6f, 1.45f, thick}, {0.0f, 0.725f, backZ}, wall);
    block("WallAboveWindow", {1.6f, 0.55f, thick}, {0.0f, 2.925f, backZ}, wall);
    // Deeper than the wall and shifted towards the room: it spans z 2.35 to 2.69 against the
    // wall's 2.5 to 2.7, so it juts 0.15 inside.
    block("Sill", {1.75f, 0.06f, 0.34f}, {0.0f, 1.45f, backZ - 0.08f}, trim);
    block("FrameLeft", {0.06f, 1.2f, 0.26f}, {-0.8f, 2.05f, backZ - 0.04f}, trim);
    block("FrameRight", {0.06f, 1.2f, 0.26f}, {0.8f, 2.05f, backZ - 0.04f}, trim);
    // Wider than the opening by one frame thickness, so it closes the corners over both side
    // posts.
    block("FrameTop", {1.66f, 0.06f, 0.26f}, {0.0f, 2.65f, backZ - 0.04f}, trim);
    block("Mullion", {0.04f, 1.2f, 0.05f}, {0.0f, 2.05f, backZ}, trim);
    block("WallSideLeft", {thick, 3.2f, 7.0f}, {-3.0f, 1.6f, 0.0f}, wall);
    block("WallSideRight", {thick, 3.2f, 7.0f}, {3.0f, 1.6f, 0.0f}, wall);

    // Stars and a moon beyond the window: glowing, untouched by light.
    Engine::Material* star = assets.Glow("Star", {1.0f, 0.95f, 0.8f, 1.0f});
    const Engine::Mesh* dot = assets.Keep(Engine::Mesh::Sphere(0.03f, 8, 5));
    const glm::vec3 stars[] = {{-0.9f, 3.2f, 9.0f}, {0.5f, 3.9f, 9.0f},  {1.4f, 3.0f, 9.0f},
                               {-0.2f, 4.3f, 9.0f}, {-1.6f, 4.1f, 9.0f}, {0.9f, 4.6f, 9.0f}};
    for (const glm::vec3& at : stars) NoShadow(Place(scene, "Star", dot, {star}, at));
    NoShadow(Place(scene, "Moon", assets.Keep(Engine::Mesh::Sphere(0.35f, 32, 16)),
                   {assets.Glow("Moon", {1.0f, 0.93f, 0.72f, 1.0f})}, {1.3f, 4.2f, 11.0f}));
}

Engine::Transform* BuildTable(Engine::Scene& scene, ContentAssets& assets) {
    Engine::Material* wood = assets.Paint("Wood", {0.58f, 0.37f, 0.22f, 1.0f}, 0.35f);
    Engine::GameObject& table =
        Place(scene, "Table", assets.Keep(Engine::Mesh::Box({1.7f, 0.08f, 0.95f})), {wood}, {0.0f, 0.78f, 0.9f});
    // The table's size is in its mesh, not in a scale, so children keep undistorted units. Their
    // origin is the centre of the top, which puts its surface at local y 0.04, half the thickness.
    Engine::Transform* top = &table.GetTransform();
    // Dragged items ride on the table top.
    table.AddComponent<Engine::BoxCollider>().size = {1.7f, 0.08f, 0.95f};
    // BuildWorkshop finds this object by its name, so the two strings must stay the same.
    Engine::GameObject& spot = scene.CreateObject("CraftingSpot", top);
    spot.GetTransform().SetLocalPosition({0.0f, 0.04f, -0.12f});
    const Engine::Mesh* leg = assets.Keep(Engine::Mesh::Box({0.08f, 0.74f, 0.08f}));
    // A leg's centre at -0.41 puts its upper end at -0.04, the underside of the top, and its foot
    // at -0.78, which is the floor because the table stands at 0.78.
    for (float x : {-0.75f, 0.75f})
        for (float z : {-0.38f, 0.38f}) Place(scene, "Leg", leg, {wood}, {x, -0.41f, z}, top);

    // Tubes of coloured paper waiting at the back of the table, one capped.
    struct Tube {
        // Where the tube's foot stands, local to the table top.
        glm::vec3 at;
        glm::vec4 color;
        float radius, height;
        bool capped;
    };
    const Tube tubes[] = {
        {{-0.62f, 0.04f, 0.3f}, {0.86f, 0.18f, 0.20f, 1.0f}, 0.075f, 0.42f, true},
        {{-0.42f, 0.04f, 0.36f}, {0.20f, 0.42f, 0.85f, 1.0f}, 0.06f, 0.34f, false},
        {{-0.5f, 0.04f, 0.14f}, {0.97f, 0.78f, 0.18f, 1.0f}, 0.05f, 0.26f, false},
    };
    Engine::Material* inside = assets.Paint("TubeInside", {0.18f, 0.12f, 0.08f, 1.0f}, 0.0f);
    Engine::Material* capPaper = assets.Paint("CapPaper", {0.95f, 0.92f, 0.86f, 1.0f}, 0.3f);
    for (const Tube& t : tubes) {
        Engine::Material* paper = assets.Paint("TubePaper", t.color, 0.45f);
        Engine::GameObject& tube =
            Place(scene, "Tube", assets.Keep(TubeMesh(t.radius, t.height)), {paper, inside}, t.at, top);
        // Hung on the tube itself, so the cap's offset is just the tube's height and it follows
        // the tube.
        if (t.capped)
            Place(scene, "Cap", assets.Keep(CapMesh(t.radius)), {capPaper}, {0.0f, t.height, 0.0f},
                  &tube.GetTransform());
    }

    // Powder cups along the back edge, each with a heap of coloured powder.
    const Engine::Mesh* cup = assets.Keep(CupMesh());
    // A radius and height profile that Lathe turns about the y axis; starting and ending at radius
    // 0 closes the heap at its base and tip.
    const glm::vec2 heap[] = {{0.0f, 0.0f}, {0.055f, 0.0f}, {0.04f, 0.025f}, {0.0f, 0.036f}};
    const Engine::Mesh* powder = assets.Keep(Engine::Mesh::Lathe(heap, {.segments = 24}));
    Engine::Material* clay = assets.Paint("Cup", {0.92f, 0.90f, 0.86f, 1.0f}, 0.55f);
    const glm::vec4 powders[] = {
        {1.0f, 0.25f, 0.45f, 1.0f}, {0.3f, 0.85f, 0.45f, 1.0f}, {0.35f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.15f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // Cups stand 0.17 apart, with odd ones 0.06 further back: the first two are at x 0.05, z
        // 0.3 and x 0.22, z 0.36.
        const glm::vec3 at{0.05f + 0.17f * static_cast<float>(i), 0.04f, 0.3f + 0.06f * static_cast<float>(i % 2)};
        Engine::GameObject& c = Place(scene, "Cup", cup, {clay}, at, top);
        // Sits where the flaring wall is wide enough to hold the heap's base.
        Place(scene, "Powder", powder, {assets.Paint("Powder", powders[i], 0.0f)}, {0.0f, 0.04f, 0.0f},
              &c.GetTransform());
    }

    // A lantern: a warm bulb in a glass jar.
    const glm::vec2 jar[] = {{0.0f, 0.0f},   {0.09f, 0.0f},  {0.1f, 0.04f}, {0.1f, 0.2f},
                             {0.07f, 0.25f}, {0.06f, 0.27f}, {0.0f, 0.27f}};
    Engine::Material* glass = assets.Paint("Glass", {0.75f, 0.85f, 0.95f, 0.28f}, 0.9f);
    glass->transparent = true;
    Engine::GameObject& lantern = Place(scene, "Lantern", assets.Keep(Engine::Mesh::Lathe(jar, {.segments = 32})),
                                        {glass}, {0.7f, 0.04f, 0.3f}, top);
    NoShadow(lantern);
    // Centred at 0.11 with radius 0.045, the bulb spans heights 0.065 to 0.155, inside the jar's
    // straight part of radius 0.1.
    NoShadow(Place(scene, "Bulb", assets.Keep(Engine::Mesh::Sphere(0.045f, 16, 10)),
                   {assets.Glow("Bulb", {1.0f, 0.82f, 0.45f, 1.0f})}, {0.0f, 0.11f, 0.0f}, &lantern.GetTransform()));
    return top;
}

// Three boards on the right-hand wall where finished fireworks are kept.
Engine::Transform* BuildShelves(Engine::Scene& scene, ContentAssets& assets) {
    Engine::Material* wood = assets.Paint("ShelfWood", {0.48f, 0.30f, 0.18f, 1.0f}, 0.3f);
    Engine::GameObject& unit = scene.CreateObject("Shelves");
    // Boards 0.5 deep centred on x 2.62 reach 2.87, just short of the side wall's inner face at
    // 2.9.
    unit.GetTransform().SetLocalPosition({2.62f, 0.0f, 1.1f});
    Engine::Transform* root = &unit.GetTransform();
    const Engine::Mesh* board = assets.Keep(Engine::Mesh::Box({0.5f, 0.05f, 1.6f}));
    const Engine::Mesh* side = assets.Keep(Engine::Mesh::Box({0.5f, 2.0f, 0.05f}));
    // Four boards, centred at heights 0.35, 0.85, 1.35 and 1.85; the topmost gets no storage spots
    // and serves as a lid for the third row.
    for (int i = 0; i < 4; ++i)
        Place(scene, "Board", board, {wood}, {0.0f, 0.35f + 0.5f * static_cast<float>(i), 0.0f}, root);
    for (float z : {-0.8f, 0.8f}) Place(scene, "Side", side, {wood}, {0.0f, 1.0f, z}, root);
    return root;
}

}  // namespace

WorkshopPlaces BuildWorkshop(Engine::Scene& scene, ContentAssets& assets) {
    Engine::RenderSettings& look = scene.Service<Engine::RenderSettings>();
    // look refers to the scene's own settings, so these colours tint everything lit in the scene,
    // not just the workshop.
    look.ambientSky = {0.30f, 0.30f, 0.42f};
    look.ambientGround = {0.22f, 0.17f, 0.14f};

    Engine::GameObject& lamp = scene.CreateObject("Lamp Light");
    auto& light = lamp.AddComponent<Engine::Light>();
    light.color = {1.0f, 0.88f, 0.70f, 1.0f};
    light.intensity = 1.05f;
    light.shadows = Engine::EnLightShadows::SOFT;
    light.shadowStrength = 0.8f;
    lamp.GetTransform().SetEulerAngles({52.0f, 28.0f, 0.0f});

    BuildRoom(scene, assets);
    WorkshopPlaces places;
    places.table = BuildTable(scene, assets);
    places.craftingSpot = places.table->Find("CraftingSpot");
    places.shelves = BuildShelves(scene, assets);
    // Three fireworks on each of the lower three boards, smaller so the tallest tube with its cap clears the board
    // above.
    for (int board = 0; board < 3; ++board)
        for (float z : {-0.5f, 0.0f, 0.5f}) {
            Engine::GameObject& spot = scene.CreateObject("StorageSpot", places.shelves);
            // 0.375 is the lowest board's centre plus half its 0.05 thickness, so a spot lies on
            // the board's surface. The next board's underside is 0.45 higher, which at scale 0.64
            // leaves room for about 0.70 of unscaled height.
            spot.GetTransform().SetLocalPosition({0.0f, 0.375f + 0.5f * static_cast<float>(board), z});
            spot.GetTransform().SetLocalScale(glm::vec3(0.64f));
            // Filled board by board from the bottom, by rising z within each, so an index is board
            // * 3 + column: index 4 is the middle of the second board.
            places.storageSpots.push_back(&spot.GetTransform());
        }
    return places;
}

}  // namespace Fireworks::Content
