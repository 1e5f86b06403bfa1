// TEMPORARY: a demo of what the engine can draw, shown until content/ builds
// the real workshop. Named objects ("Title", "ButtonCraft", "ButtonStorage",
// "ButtonSettings", "Table") are what the renderer's smoke test looks for.
#include "app/DemoScene.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/LookRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneService.h"
#include "engine/fx/Light.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kPi = 3.14159265f;

// The demo's meshes, materials, textures and sprites live as long as the scene (deques keep addresses).
struct DemoAssets : Engine::SceneService {
    explicit DemoAssets(Engine::Scene&) {}
    // Renderers and sprites hold plain pointers into these containers. Adding at the end of a
    // vector could move the earlier elements and leave those pointers dangling.
    std::deque<Engine::Mesh> meshes;
    std::deque<Engine::Material> materials;
    std::deque<Engine::Texture> textures;
    std::deque<Engine::Sprite> sprites;

    // Callers pass temporaries such as Mesh::Box(...), so the mesh is moved in here and the
    // address of the kept copy is returned.
    const Engine::Mesh* Keep(Engine::Mesh mesh) { return &meshes.emplace_back(std::move(mesh)); }
    // Makes a new material on each call, even for a name already used, so the tubes can each have
    // a "TubePaper" of their own colour. The pointer is not const because callers set unlit or
    // transparent afterwards.
    Engine::Material* Paint(std::string name, glm::vec4 color, float smoothness = 0.2f) {
        Engine::Material& m = materials.emplace_back(std::move(name), color);
        m.smoothness = smoothness;
        return &m;
    }
};

// Creates one drawn object. The position is relative to the parent, or to the world without one,
// and names may repeat, as "Leg" and "Star" do. The object is returned so that callers can change
// its renderer or hang children on it.
Engine::GameObject& Place(Engine::Scene& scene, const char* name, const Engine::Mesh* mesh,
                          std::vector<Engine::Material*> materials, glm::vec3 position,
                          Engine::Transform* parent = nullptr) {
    Engine::GameObject& go = scene.CreateObject(name, parent);
    go.GetTransform().SetLocalPosition(position);
    auto& renderer = go.AddComponent<Engine::MeshRenderer>();
    // Only the pointer is stored, so the mesh must come from Keep and not from a local variable.
    renderer.mesh = mesh;
    renderer.SetSharedMaterials(std::move(materials));
    return go;
}

// A firework tube: paper outside (bottom, wall, rim) and a dark inside, one sub-mesh each.
Engine::Mesh TubeMesh(float radius, float height) {
    const float inner = radius * 0.85f;
    // Runs from the axis along the bottom, up the wall and inward over the rim. The inside profile
    // starts at the point where this one ends, so the two surfaces meet without a gap.
    const glm::vec2 outside[] = {{0.0f, 0.0f}, {radius, 0.0f}, {radius, height}, {inner, height}};
    // The dark floor lies at nine tenths of the height, so the opening is shallow: a tube 0.42
    // tall is 0.042 deep.
    const glm::vec2 inside[] = {{inner, height}, {inner, height * 0.9f}, {0.0f, height * 0.9f}};
    Engine::Mesh mesh = Engine::Mesh::Lathe(outside, {.segments = 40});
    // Appended second, so the caller's material list must be paper first and inside second.
    mesh.Append(Engine::Mesh::Lathe(inside, {.segments = 40}), glm::mat4(1.0f), true);
    return mesh;
}

// A powder cup, flaring; the powder fills it almost to the rim.
Engine::Mesh CupMesh() {
    // Goes out along the base, up the flaring wall to 0.09, over the rim and down to an inner
    // floor at 0.012. Both ends are on the axis, so the shape is closed.
    const glm::vec2 profile[] = {{0.0f, 0.0f},    {0.055f, 0.0f},  {0.075f, 0.09f},
                                 {0.068f, 0.09f}, {0.05f, 0.012f}, {0.0f, 0.012f}};
    return Engine::Mesh::Lathe(profile, {.segments = 36});
}

Engine::Mesh CapMesh(float radius) {
    // Eight percent wider than the tube, so the edge overhangs the paper. The profile starts away
    // from the axis, hence capStart for the underside, and ends on it at the tip.
    const glm::vec2 profile[] = {
        {radius * 1.08f, 0.0f}, {radius * 1.08f, 0.025f}, {radius * 0.25f, 0.11f}, {0.0f, 0.115f}};
    return Engine::Mesh::Lathe(profile, {.segments = 40, .capStart = true, .creaseAngle = 50.0f});
}

void BuildRoom(Engine::Scene& scene, DemoAssets& assets) {
    Engine::Material* floor = assets.Paint("Floor", {0.42f, 0.28f, 0.19f, 1.0f}, 0.1f);
    Engine::Material* wall = assets.Paint("Wall", {0.70f, 0.58f, 0.46f, 1.0f}, 0.05f);
    Engine::Material* trim = assets.Paint("Trim", {0.36f, 0.22f, 0.14f, 1.0f}, 0.3f);
    // The box is centred 0.1 below zero and is 0.2 thick, so its upper face is at y = 0, where the
    // walls and table legs stand.
    Place(scene, "Floor", assets.Keep(Engine::Mesh::Box({6.0f, 0.2f, 7.0f})), {floor}, {0.0f, -0.1f, 0.0f});
    // The back wall is four blocks around a window onto the night.
    const float backZ = 2.6f, thick = 0.2f;
    // The position is the centre of the block, so the edges lie half a size to each side.
    const auto block = [&](const char* name, glm::vec3 size, glm::vec3 at, Engine::Material* material) {
        Place(scene, name, assets.Keep(Engine::Mesh::Box(size)), {material}, at);
    };
    // Spans x from -3.0 to -0.8, and its twin from 0.8 to 3.0. The pieces below and above end at
    // 1.45 and start at 2.65, which leaves an opening 1.6 wide and 1.2 high. Moving one block
    // means moving its neighbours and the frame.
    block("WallLeft", {2.2f, 3.2f, thick}, {-1.9f, 1.6f, backZ}, wall);
    block("WallRight", {2.2f, 3.2f, thick}, {1.9f, 1.6f, backZ}, wall);
    block("WallBelowWindow", {1.6f, 1.45f, thick}, {0.0f, 0.725f, backZ}, wall);
    block("WallAboveWindow", {1.6f, 0.55f, thick}, {0.0f, 2.925f, backZ}, wall);
    // The sill and frame are centred nearer the camera than the wall and are deeper, so they stand
    // out into the room. The sill reaches z = 2.35, while the wall's face is at 2.5.
    block("Sill", {1.75f, 0.06f, 0.34f}, {0.0f, 1.45f, backZ - 0.08f}, trim);
    block("FrameLeft", {0.06f, 1.2f, 0.26f}, {-0.8f, 2.05f, backZ - 0.04f}, trim);
    block("FrameRight", {0.06f, 1.2f, 0.26f}, {0.8f, 2.05f, backZ - 0.04f}, trim);
    block("FrameTop", {1.66f, 0.06f, 0.26f}, {0.0f, 2.65f, backZ - 0.04f}, trim);
    block("Mullion", {0.04f, 1.2f, 0.05f}, {0.0f, 2.05f, backZ}, trim);
    block("WallSideLeft", {thick, 3.2f, 7.0f}, {-3.0f, 1.6f, 0.0f}, wall);
    block("WallSideRight", {thick, 3.2f, 7.0f}, {3.0f, 1.6f, 0.0f}, wall);

    // Stars and a moon beyond the window: glowing, untouched by light.
    Engine::Material* star = assets.Paint("Star", {1.0f, 0.95f, 0.8f, 1.0f});
    star->unlit = true;
    // One small mesh serves all the stars. Few segments are enough at this size and distance.
    const Engine::Mesh* dot = assets.Keep(Engine::Mesh::Sphere(0.03f, 8, 5));
    const glm::vec3 stars[] = {{-1.2f, 2.3f, 9.0f},   {-0.5f, 2.75f, 9.0f}, {1.5f, 2.55f, 9.0f},
                               {-0.15f, 1.95f, 9.0f}, {-1.9f, 2.9f, 9.0f},  {0.9f, 3.0f, 9.0f}};
    for (const glm::vec3& at : stars)
        Place(scene, "Star", dot, {star}, at).GetComponent<Engine::MeshRenderer>()->castShadows = false;
    Engine::Material* moon = assets.Paint("Moon", {1.0f, 0.93f, 0.72f, 1.0f});
    moon->unlit = true;
    // From the eye at z = -2.6, the line to the moon crosses the back wall 5.2 / 13.6 of the way,
    // near x = 0.38 and y = 2.24, inside the window opening. Moving the camera shifts that point.
    Place(scene, "Moon", assets.Keep(Engine::Mesh::Sphere(0.35f, 32, 16)), {moon}, {1.0f, 2.3f, 11.0f})
        .GetComponent<Engine::MeshRenderer>()
        ->castShadows = false;
}

void BuildTable(Engine::Scene& scene, DemoAssets& assets) {
    Engine::Material* wood = assets.Paint("Wood", {0.58f, 0.37f, 0.22f, 1.0f}, 0.35f);
    // Centred at 0.78 and 0.08 thick, so the surface is at 0.82. In the table's own space that
    // surface is y = 0.04, the height given to everything standing on it.
    Engine::GameObject& table =
        Place(scene, "Table", assets.Keep(Engine::Mesh::Box({1.7f, 0.08f, 0.95f})), {wood}, {0.0f, 0.78f, 0.9f});
    Engine::Transform* top = &table.GetTransform();
    // A leg 0.74 long, centred 0.41 below the table's centre, runs from the underside at -0.04 to
    // -0.78, which is the floor.
    const Engine::Mesh* leg = assets.Keep(Engine::Mesh::Box({0.08f, 0.74f, 0.08f}));
    for (float x : {-0.75f, 0.75f})
        for (float z : {-0.38f, 0.38f}) Place(scene, "Leg", leg, {wood}, {x, -0.41f, z}, top);

    // Firework tubes of coloured paper, one with its cap on.
    struct Tube {
        glm::vec3 at;
        glm::vec4 color;
        float radius, height;
        bool capped;
    };
    // Each row gives position on the table, paper colour, radius, height and whether a cap is
    // added.
    const Tube tubes[] = {
        {{-0.55f, 0.04f, 0.15f}, {0.86f, 0.18f, 0.20f, 1.0f}, 0.075f, 0.42f, true},
        {{-0.33f, 0.04f, 0.28f}, {0.20f, 0.42f, 0.85f, 1.0f}, 0.06f, 0.34f, false},
        {{-0.42f, 0.04f, -0.1f}, {0.97f, 0.78f, 0.18f, 1.0f}, 0.05f, 0.26f, false},
    };
    Engine::Material* inside = assets.Paint("TubeInside", {0.18f, 0.12f, 0.08f, 1.0f}, 0.0f);
    Engine::Material* capPaper = assets.Paint("CapPaper", {0.95f, 0.92f, 0.86f, 1.0f}, 0.3f);
    for (const Tube& t : tubes) {
        Engine::Material* paper = assets.Paint("TubePaper", t.color, 0.45f);
        // The two materials follow the order of TubeMesh's sub-meshes. Swapping them would paint
        // the outside dark.
        Engine::GameObject& tube =
            Place(scene, "Tube", assets.Keep(TubeMesh(t.radius, t.height)), {paper, inside}, t.at, top);
        // The cap is a child of its tube, so its height is measured from the tube's foot and it
        // moves along with the tube.
        if (t.capped)
            Place(scene, "Cap", assets.Keep(CapMesh(t.radius)), {capPaper}, {0.0f, t.height, 0.0f},
                  &tube.GetTransform());
    }

    // Powder cups, each with a heap of coloured powder.
    const Engine::Mesh* cup = assets.Keep(CupMesh());
    // Standing at 0.04 inside the cup, the heap's edge of 0.055 just fits the inner wall, which is
    // about 0.056 there. Its tip reaches 0.076, below the rim at 0.09. A change to CupMesh needs a
    // look at these numbers.
    const glm::vec2 heap[] = {{0.0f, 0.0f}, {0.055f, 0.0f}, {0.04f, 0.025f}, {0.0f, 0.036f}};
    const Engine::Mesh* powder = assets.Keep(Engine::Mesh::Lathe(heap, {.segments = 24}));
    Engine::Material* clay = assets.Paint("Cup", {0.92f, 0.90f, 0.86f, 1.0f}, 0.55f);
    const glm::vec4 powders[] = {
        {1.0f, 0.25f, 0.45f, 1.0f}, {0.3f, 0.85f, 0.45f, 1.0f}, {0.35f, 0.6f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.15f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        // The cups stand 0.19 apart and alternate between two rows: x runs 0.05, 0.24, 0.43, 0.62
        // while z goes -0.18, -0.08 and back. At 0.15 across, neighbours do not touch.
        const glm::vec3 at{0.05f + 0.19f * static_cast<float>(i), 0.04f, -0.18f + 0.1f * static_cast<float>(i % 2)};
        Engine::GameObject& c = Place(scene, "Cup", cup, {clay}, at, top);
        // Cup and powder meshes are shared, while the powder's material is made anew for each
        // colour.
        Place(scene, "Powder", powder, {assets.Paint("Powder", powders[i], 0.0f)}, {0.0f, 0.04f, 0.0f},
              &c.GetTransform());
    }

    // A lantern: a warm bulb in a glass jar, the see-through kind.
    const glm::vec2 jar[] = {{0.0f, 0.0f},   {0.09f, 0.0f},  {0.1f, 0.04f}, {0.1f, 0.2f},
                             {0.07f, 0.25f}, {0.06f, 0.27f}, {0.0f, 0.27f}};
    Engine::Material* glass = assets.Paint("Glass", {0.75f, 0.85f, 0.95f, 0.28f}, 0.9f);
    // The alpha of 0.28 sets how faint the glass is; this flag marks the material as one to see
    // through.
    glass->transparent = true;
    Engine::Material* bulb = assets.Paint("Bulb", {1.0f, 0.82f, 0.45f, 1.0f});
    bulb->unlit = true;
    Engine::GameObject& lantern = Place(scene, "Lantern", assets.Keep(Engine::Mesh::Lathe(jar, {.segments = 32})),
                                        {glass}, {0.6f, 0.04f, 0.25f}, top);
    // Otherwise the glass could throw a shadow as dark as a solid jar's.
    lantern.GetComponent<Engine::MeshRenderer>()->castShadows = false;
    // The bulb spans 0.065 to 0.155 above the jar's foot, well within its height of 0.27 and its
    // radius of 0.1.
    Place(scene, "Bulb", assets.Keep(Engine::Mesh::Sphere(0.045f, 16, 10)), {bulb}, {0.0f, 0.11f, 0.0f},
          &lantern.GetTransform())
        .GetComponent<Engine::MeshRenderer>()
        ->castShadows = false;
}

// Button faces and the title panel, drawn into one texture so the menu draws in few batches.
struct MenuArt {
    // In the order Craft, Storage, Settings, which BuildMenu's loop relies on. The sprites belong
    // to DemoAssets, so this struct can be copied and dropped freely.
    const Engine::Sprite* buttons[3];
    const Engine::Sprite* panel;
};

void DrawRocket(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    // The flame comes first so that the body, drawn later, covers its upper edge. Here y grows
    // upward: the flame is at -34 and the nose's tip at +40 from the centre o.
    c.FillCircle(o + glm::vec2(0, -34), 10, glm::vec4(1.0f, 0.62f, 0.15f, 1.0f));
    const glm::vec2 finL[] = {o + glm::vec2(-13, -18), o + glm::vec2(-26, -34), o + glm::vec2(-13, -4)};
    const glm::vec2 finR[] = {o + glm::vec2(13, -18), o + glm::vec2(26, -34), o + glm::vec2(13, -4)};
    c.FillPolygon(finL, color);
    c.FillPolygon(finR, color);
    c.FillRoundedRect({o.x - 13, o.y - 28, 26, 46}, 6, color);
    // The nose starts at 16, two below the body's top at 18, so no gap shows between them.
    const glm::vec2 nose[] = {o + glm::vec2(-13, 16), o + glm::vec2(13, 16), o + glm::vec2(0, 40)};
    c.FillPolygon(nose, color);
    c.FillCircle(o + glm::vec2(0, 2), 6, glm::vec4(1.0f));
}

void DrawShelves(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    c.StrokeRoundedRect({o.x - 30, o.y - 32, 60, 64}, 8, 7, color);
    // The board is 6 thick around -4, so it spans -7 to -1. The upper boxes start at -1 and the
    // lower ones end at -7, so both rows touch it.
    c.DrawLine(o + glm::vec2(-28, -4), o + glm::vec2(28, -4), 6, color);
    for (float x : {-16.0f, -4.0f, 9.0f}) c.FillRoundedRect({o.x + x, o.y - 1, 8, 22}, 2, color);
    for (float x : {-14.0f, 2.0f}) c.FillRoundedRect({o.x + x, o.y - 27, 10, 20}, 2, color);
}

void DrawGear(Engine::Canvas2D& c, glm::vec2 o, const glm::vec4& color) {
    std::vector<glm::vec2> outline;
    for (int i = 0; i < 48; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / 48.0f;
        // Three points in a row share a radius, then the next three take the other: points 0 to 2
        // are at 36, 3 to 5 at 27. Each tooth with its gap uses six of the 48 points.
        const float r = (i / 3) % 2 == 0 ? 36.0f : 27.0f;  // eight teeth
        outline.push_back(o + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    c.FillPolygon(outline, color);
    c.FillCircle(o, 12, glm::vec4(1.0f));
}

MenuArt DrawMenuArt(DemoAssets& assets) {
    Engine::Canvas2D art(1024, 1024);
    struct Face {
        glm::vec4 top, bottom;
        // A plain function pointer lets the one loop below draw a different icon on each face, so
        // the three icon functions must keep the same parameters.
        void (*icon)(Engine::Canvas2D&, glm::vec2, const glm::vec4&);
    };
    const Face faces[3] = {{{1.0f, 0.62f, 0.26f, 1}, {0.86f, 0.34f, 0.12f, 1}, DrawRocket},
                           {{0.28f, 0.76f, 0.78f, 1}, {0.10f, 0.47f, 0.57f, 1}, DrawShelves},
                           {{0.64f, 0.50f, 0.93f, 1}, {0.40f, 0.28f, 0.68f, 1}, DrawGear}};
    // Rows start 200 apart and are 192 high, which leaves 8 empty pixels between neighbouring
    // sprites. The third ends at 592, before the panel's cell at 600.
    const Engine::Rect cells[3] = {{0, 0, 768, 192}, {0, 200, 768, 192}, {0, 400, 768, 192}};
    for (int i = 0; i < 3; ++i) {
        const Engine::Rect cell = cells[i];
        // The margins leave room for the shadow: its largest layer grows by 7.5 and drops by 8, so
        // it needs 15.5 of the 18 pixels below and 7.5 of the 10 at each side.
        const Engine::Rect body{cell.x + 10, cell.y + 18, cell.width - 20, cell.height - 28};
        // A soft drop shadow: a few widening layers of faint black.
        for (int k = 3; k >= 1; --k) {
            // The widest layer, 7.5, is drawn first and the narrowest, 2.5, last. Where they
            // overlap the black adds up, so the shadow fades outward.
            const float grow = static_cast<float>(k) * 2.5f;
            art.FillRoundedRect({body.x - grow, body.y - 8 - grow, body.width + 2 * grow, body.height + 2 * grow},
                                70 + grow, glm::vec4(0, 0, 0, 0.12f));
        }
        art.FillRoundedRect(body, 70,
                            Engine::Paint::Linear({0, body.YMax()}, {0, body.y}, faces[i].top, faces[i].bottom));
        // A gloss over the upper part, from 52 to 92 percent of the height. Its white fades to
        // nothing at the half, just below the shape's lower edge, so no hard line appears there.
        art.FillRoundedRect({body.x + 24, body.y + body.height * 0.52f, body.width - 48, body.height * 0.4f}, 40,
                            Engine::Paint::Linear({0, body.YMax()}, {0, body.y + body.height * 0.5f},
                                                  glm::vec4(1, 1, 1, 0.30f), glm::vec4(1, 1, 1, 0.0f)));
        art.StrokeRoundedRect(body, 70, 4, glm::vec4(glm::vec3(faces[i].bottom) * 0.7f, 1.0f));
        // The centre is 98 from the cell's left edge and the disc's radius is 56, so it ends at
        // 154. The label's left offset in BuildMenu goes with this.
        const glm::vec2 badge{body.x + 88, body.y + body.height * 0.5f};
        art.FillCircle(badge, 56, glm::vec4(1, 1, 1, 0.95f));
        faces[i].icon(art, badge, faces[i].bottom);
    }
    const Engine::Rect panelCell{0, 600, 1000, 260};
    const Engine::Rect panel{panelCell.x + 8, panelCell.y + 8, panelCell.width - 16, panelCell.height - 16};
    art.FillRoundedRect(panel, 56,
                        Engine::Paint::Linear({0, panel.YMax()}, {0, panel.y}, glm::vec4(0.10f, 0.10f, 0.26f, 0.82f),
                                              glm::vec4(0.05f, 0.05f, 0.16f, 0.70f)));
    art.StrokeRoundedRect(panel, 56, 4, glm::vec4(1.0f, 0.80f, 0.40f, 0.75f));
    // Sparks in the panel's corners.
    for (const glm::vec2 at : {glm::vec2(70, 730), glm::vec2(930, 730)})
        for (int k = 0; k < 8; ++k) {
            // Eight rays, 45 degrees apart, run from 16 to 34 pixels out, so the middle stays
            // open. The two bursts sit halfway up the panel, one near each end.
            const float angle = kPi * 0.25f * static_cast<float>(k);
            const glm::vec2 dir(std::cos(angle), std::sin(angle));
            art.DrawLine(at + dir * 16.0f, at + dir * 34.0f, 5, glm::vec4(1.0f, 0.75f, 0.3f, 0.9f));
        }

    // Made once all the drawing is done. The sprites refer to this texture, so it is put in the
    // deque first and its kept address is used.
    const Engine::Texture& texture = assets.textures.emplace_back(art.ToTexture("MenuArt"));
    MenuArt out{};
    const char* names[3] = {"Craft", "Storage", "Settings"};
    // The same rectangles that were drawn into are cut out here, so the art and the sprites cannot
    // drift apart.
    for (int i = 0; i < 3; ++i) out.buttons[i] = &assets.sprites.emplace_back(&texture, cells[i], names[i]);
    out.panel = &assets.sprites.emplace_back(&texture, panelCell, "Panel");
    return out;
}

Engine::RectTransform& UiObject(Engine::Scene& scene, const char* name, Engine::Transform& parent) {
    // The cast holds because CreateObject was asked for a RectTransform. It would be wrong for an
    // object made with the plain CreateObject.
    return static_cast<Engine::RectTransform&>(scene.CreateObject<Engine::RectTransform>(name, &parent).GetTransform());
}

Engine::Text& Label(Engine::Scene& scene, const char* name, Engine::Transform& parent, const char* text, float size,
                    const glm::vec4& color) {
    Engine::RectTransform& rect = UiObject(scene, name, parent);
    // Anchors on opposite corners with no size difference make the label fill its parent and
    // follow its size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& label = rect.GetGameObject().AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.fontStyle = Engine::EnFontStyle::BOLD;
    label.alignment = Engine::EnTextAnchor::MIDDLE_CENTER;
    label.SetColor(color);
    // The label lies over its whole parent, so it is kept from catching the pointer in place of
    // the button.
    label.raycastTarget = false;
    return label;
}

void BuildMenu(Engine::Scene& scene, DemoAssets& assets) {
    // Drawn before the objects are made, because the images below take their sprites from it.
    const MenuArt art = DrawMenuArt(assets);
    Engine::GameObject& canvasObject = scene.CreateObject<Engine::RectTransform>("Menu");
    canvasObject.AddComponent<Engine::Canvas>();
    Engine::Transform& root = canvasObject.GetTransform();

    Engine::RectTransform& title = UiObject(scene, "Title", root);
    // Anchor and pivot are both the top centre, so the title hangs 70 below the canvas's top edge
    // whatever the canvas's height.
    title.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title.SetPivot({0.5f, 1.0f});
    title.SetSizeDelta({1000, 240});
    title.SetAnchoredPosition({0, -70});
    auto& panel = title.GetGameObject().AddComponent<Engine::Image>();
    panel.sprite = art.panel;
    Engine::Text& heading = Label(scene, "TitleText", title, "Fireworks\nWorkshop", 84, {1.0f, 0.91f, 0.70f, 1.0f});
    heading.lineSpacing = 0.95f;

    // These names, the labels and art.buttons are matched by index, so a change of order must be
    // made in all three.
    const char* names[3] = {"ButtonCraft", "ButtonStorage", "ButtonSettings"};
    const char* labels[3] = {"Craft", "Storage", "Settings"};
    for (int i = 0; i < 3; ++i) {
        Engine::RectTransform& rect = UiObject(scene, names[i], root);
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetSizeDelta({768, 192});
        // Counts up from the bottom edge, so the first button is the highest: 540, 330 and 120.
        // Steps of 210 with a height of 192 leave gaps of 18.
        rect.SetAnchoredPosition({0, 120.0f + 210.0f * static_cast<float>(2 - i)});
        auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
        image.sprite = art.buttons[i];
        auto& button = rect.GetGameObject().AddComponent<Engine::Button>();
        // The text is built here and copied into the handler, which runs long after this loop's
        // variables are gone.
        const std::string said = std::string("Demo: ") + labels[i] + " pressed";
        button.onClick.Add([said] { Engine::Log::Debug(said); });
        Engine::Text& label = Label(scene, "Label", rect, labels[i], 72, glm::vec4(1.0f));
        // Right of the icon badge.
        label.GetRectTransform()->SetOffsetMin({150, 4});
        // With the left offset of 150, the text is centred at 444 of 768 and not at 384, clear of
        // the badge.
        label.GetRectTransform()->SetOffsetMax({-30, 0});
    }
}

}  // namespace

void Fireworks::Content::BuildGameScene(Engine::Scene& scene) {
    // The builders below get this same object, so their meshes, materials and sprites last beyond
    // this call, while the scene still draws them.
    DemoAssets& assets = scene.Service<DemoAssets>();
    Engine::RenderSettings& look = scene.Service<Engine::RenderSettings>();
    look.ambientSky = {0.30f, 0.30f, 0.42f};
    look.ambientGround = {0.22f, 0.17f, 0.14f};

    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 60.0f;
    // The eye is inside the room, looking at a point near the table. The view falls 1.2 over 3.8
    // of depth, about 17.5 degrees down, which takes in both the tabletop and the window.
    const glm::vec3 eye{0.0f, 2.2f, -2.6f};
    cameraObject.GetTransform().SetPosition(eye);
    cameraObject.GetTransform().SetRotation(Engine::LookRotation(glm::vec3(0.0f, 1.0f, 1.2f) - eye));

    Engine::GameObject& sun = scene.CreateObject("Lamp Light");
    auto& light = sun.AddComponent<Engine::Light>();
    light.color = {1.0f, 0.88f, 0.70f, 1.0f};
    light.intensity = 1.05f;
    light.shadows = Engine::EnLightShadows::SOFT;
    light.shadowStrength = 0.8f;
    // The light is aimed by these angles alone; no position is set for it.
    sun.GetTransform().SetEulerAngles({52.0f, 28.0f, 0.0f});

    BuildRoom(scene, assets);
    BuildTable(scene, assets);
    BuildMenu(scene, assets);
}
