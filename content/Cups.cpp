/*
 * Builds the powder cups the player picks from and works out how a cup is held to pour. BuildCups
 * gathers the choices into one list, then walks it to register a powder lump and a cup template
 * for each, draws one icon atlas for them all and files the finished entries in the catalogue's
 * four lists. The choices, atlas cells and entries share one index, so they must stay in step. The
 * templates are recipes run later, holding pointers to meshes and materials kept in ContentAssets.
 * PourPose relies on the same rim point that the cup template marks as its spout.
 */
#include "content/Cups.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/Explosions.h"
#include "content/Shapes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/MovableItem.h"
#include "game/stages/CupData.h"

namespace Fireworks::Content {

namespace {

constexpr float kPi = 3.14159265f;

// The cup's turned profile: a squat, slightly flaring clay cup.
constexpr float kBaseRadius = 0.032f;
constexpr float kTopRadius = 0.044f;
constexpr float kHeight = 0.06f;
constexpr float kWall = 0.004f;
// The paper label on the cup's front, where the strip's picture goes.
constexpr float kLabelBottom = 0.011f;
constexpr float kLabelTop = 0.051f;

// Outer wall radius at height y, linear from foot to rim and not clamped: 0.031 gives 0.032 +
// 0.012 * 0.031 / 0.06 = 0.0382.
float RadiusAt(float y) { return kBaseRadius + (kTopRadius - kBaseRadius) * (y / kHeight); }

// A patch of the cup's outer wall facing -Z (towards the workshop's cameras),
// a hair outside it, with uvs 0..1 so a sprite's rectangle fills it.
Engine::Mesh LabelPatch() {
    // The label is 0.04 tall and the wall's radius at its middle is 0.0382, so the half angle is
    // 0.04 / 0.0382 / 2 = 0.52 radians, about 30 degrees to each side.
    const float middle = RadiusAt((kLabelBottom + kLabelTop) * 0.5f);
    // As wide round the cup as it is tall, so a square icon keeps its shape.
    const float halfAngle = (kLabelTop - kLabelBottom) / middle * 0.5f;
    const int columns = 12;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    const float slope = (kTopRadius - kBaseRadius) / kHeight;
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? kLabelBottom : kLabelTop;
        // The gap keeps the label from flickering through the clay, which would otherwise lie in
        // almost the same place.
        const float r = RadiusAt(y) + 0.0012f;
        for (int c = 0; c <= columns; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(columns);
            const float angle = (u * 2.0f - 1.0f) * halfAngle;
            positions.push_back({r * std::sin(angle), y, -r * std::cos(angle)});
            // The cup widens upwards, so its outer wall looks slightly down: the slope of 0.2 goes
            // into the normal with a minus.
            normals.push_back(glm::normalize(glm::vec3(std::sin(angle), -slope, -std::cos(angle))));
            uvs.push_back({u, static_cast<float>(row)});
        }
    }
    std::vector<std::uint32_t> indices;
    const auto at = [&](int row, int c) { return static_cast<std::uint32_t>(row * (columns + 1) + c); };
    for (int c = 0; c < columns; ++c) {
        std::uint32_t quad[4] = {at(0, c), at(0, c + 1), at(1, c + 1), at(1, c)};
        // Wound so that the front faces out, whichever way the frame turns.
        if (glm::dot(Engine::Mesh::FaceNormal(positions[quad[0]], positions[quad[1]], positions[quad[2]]),
                     normals[quad[0]]) < 0.0f)
            std::swap(quad[1], quad[3]);
        // Both triangles share the diagonal from corner 0 to corner 2, so swapping corners 1 and 3
        // turns the two over together.
        indices.insert(indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
    }
    Engine::Mesh mesh("CupLabel");
    mesh.SetPositions(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUvs(std::move(uvs));
    mesh.SetIndices(std::move(indices));
    return mesh;
}

// Sub-mesh 0 the clay, sub-mesh 1 the label.
Engine::Mesh PowderCupMesh() {
    // Runs from the axis out along the foot, up the outer wall, across the rim and down the inside
    // back to the axis, leaving a floor 0.006 thick.
    const glm::vec2 profile[] = {{0.0f, 0.0f},
                                 {kBaseRadius, 0.0f},
                                 {kTopRadius, kHeight},
                                 {kTopRadius - kWall, kHeight},
                                 {kBaseRadius - kWall, kWall * 1.5f},
                                 {0.0f, kWall * 1.5f}};
    Engine::Mesh mesh = Engine::Mesh::Lathe(profile, {.segments = 36});
    mesh.Append(LabelPatch(), glm::mat4(1.0f), true);
    return mesh;
}

// The choices and how each looks.
enum class EnCupKind { FORM, NUMBER, COLOR, TRAIL };

// One cup to build. Besides name, kind and powder, BuildCups fills only the value that fits the
// kind (number, colour or form); the others keep their defaults and still reach CupData.
struct CupChoice {
    std::string name;
    EnCupKind kind;
    glm::vec4 powder;  // the colour of the powder in the cup and in its lumps
    std::int32_t number = 0;
    glm::vec4 color{1.0f};
    const Engine::ObjectTemplate* form = nullptr;
};

// Night-sky colours: bright and saturated, so bursts read against the dark.
struct NamedColor {
    const char* name;
    glm::vec4 color;
};
const NamedColor kBurstColors[] = {
    {"Red", {1.0f, 0.22f, 0.18f, 1}},   {"Orange", {1.0f, 0.55f, 0.1f, 1}}, {"Gold", {1.0f, 0.82f, 0.28f, 1}},
    {"Lime", {0.6f, 1.0f, 0.25f, 1}},   {"Green", {0.2f, 0.92f, 0.45f, 1}}, {"Cyan", {0.3f, 0.9f, 1.0f, 1}},
    {"Blue", {0.35f, 0.5f, 1.0f, 1}},   {"Violet", {0.72f, 0.4f, 1.0f, 1}}, {"Pink", {1.0f, 0.45f, 0.8f, 1}},
    {"White", {1.0f, 0.97f, 0.92f, 1}},
};
const NamedColor kTrailColors[] = {
    {"Gold", {1.0f, 0.8f, 0.35f, 1}},  {"Silver", {0.9f, 0.92f, 1.0f, 1}}, {"Ember", {1.0f, 0.48f, 0.15f, 1}},
    {"Red", {1.0f, 0.25f, 0.25f, 1}},  {"Green", {0.35f, 1.0f, 0.5f, 1}},  {"Blue", {0.4f, 0.6f, 1.0f, 1}},
    {"Violet", {0.8f, 0.5f, 1.0f, 1}},
};
// Five is also what fits DrawNumber's row: a sixth little burst would reach 48.5 from the centre,
// where the round tile is only about 45 wide to each side.
constexpr int kMaxBursts = 5;
const glm::vec4 kFormPowder{0.62f, 0.56f, 0.48f, 1.0f};
const glm::vec4 kNumberPowder{0.28f, 0.28f, 0.31f, 1.0f};

// ---- Icons -------------------------------------------------------------------

const glm::vec4 kSpark{1.0f, 0.88f, 0.5f, 1.0f};

// Background shared by the icons, drawn first since the rest goes over it. A radius of 58 in a
// cell 128 wide leaves a margin, so neighbouring tiles in the atlas don't touch.
void NightTile(Engine::Canvas2D& art, const Engine::Rect& cell) {
    const glm::vec2 c = cell.Center();
    art.FillCircle(c, 58,
                   Engine::Paint::Radial(c, 58, glm::vec4(0.14f, 0.14f, 0.34f, 1), glm::vec4(0.04f, 0.04f, 0.14f, 1)));
    art.StrokeCircle(c, 58, 3, glm::vec4(1.0f, 0.8f, 0.4f, 0.7f));
}

// Offset from a centre, with 0 degrees along +X and 90 along +Y.
glm::vec2 Polar(float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return radius * glm::vec2(std::cos(a), std::sin(a));
}

// The burst's silhouette, by its name; an unknown form gets a plain star burst.
void DrawForm(Engine::Canvas2D& art, const Engine::Rect& cell, std::string_view form) {
    NightTile(art, cell);
    const glm::vec2 c = cell.Center();
    if (form == "Peony") {
        for (int i = 0; i < 14; ++i) art.FillCircle(c + Polar(40, 360.0f * i / 14), 5, kSpark);
        for (int i = 0; i < 8; ++i) art.FillCircle(c + Polar(22, 22.5f + 45.0f * i), 4, kSpark);
        art.FillCircle(c, 5, kSpark);
    } else if (form == "Chrysanthemum") {
        for (int i = 0; i < 16; ++i) {
            art.DrawLine(c + Polar(10, 22.5f * i), c + Polar(42, 22.5f * i), 3,
                         glm::vec4(kSpark.x, kSpark.y, kSpark.z, 0.8f));
            art.FillCircle(c + Polar(45, 22.5f * i), 4, kSpark);
        }
    } else if (form == "Willow") {
        for (int i = 0; i < 9; ++i) {
            const float dir = -60.0f + 15.0f * i;
            std::vector<glm::vec2> line;
            for (int k = 0; k <= 8; ++k) {
                const float t = static_cast<float>(k) / 8.0f;
                const glm::vec2 out = Polar(34.0f * t, 90.0f + dir);
                // Each branch flies straight out while the drop grows with t squared, which bends
                // it over. The outermost one, at 30 degrees, ends 29 to the side and 15 below the
                // centre: 18 + 17 - 50.
                line.push_back(c + glm::vec2(0, 18) + out - glm::vec2(0, 50.0f * t * t));
            }
            art.StrokePolyline(line, 3, kSpark);
        }
    } else if (form == "Ring") {
        for (int i = 0; i < 22; ++i) art.FillCircle(c + Polar(38, 360.0f * i / 22), 4.5f, kSpark);
    } else if (form == "Palm") {
        art.DrawLine(c + glm::vec2(0, -48), c + glm::vec2(0, 8), 5, kSpark);
        for (int i = 0; i < 6; ++i) {
            // Six fronds from 25 to 155 degrees, evenly spread about straight up.
            const float dir = 25.0f + 26.0f * i;
            std::vector<glm::vec2> frond;
            for (int k = 0; k <= 8; ++k) {
                const float t = static_cast<float>(k) / 8.0f;
                frond.push_back(c + glm::vec2(0, 8) + Polar(40.0f * t, dir) - glm::vec2(0, 22.0f * t * t));
            }
            art.StrokePolyline(frond, 6, kSpark);
        }
    } else if (form == "Crossette") {
        for (int i = 0; i < 4; ++i) {
            const float dir = 45.0f + 90.0f * i;
            const glm::vec2 end = c + Polar(28, dir);
            art.DrawLine(c, end, 4, kSpark);
            art.DrawLine(end, end + Polar(18, dir - 40), 3, kSpark);
            art.DrawLine(end, end + Polar(18, dir + 40), 3, kSpark);
        }
    } else if (form == "Heart") {
        for (int i = 0; i < 26; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / 26.0f;
            const float x = 16.0f * std::pow(std::sin(t), 3.0f);
            // The curve's y runs from -17 at the tip to about 12 at the lobes; adding 3 below
            // roughly centres it, and 2.6 scales it to the tile.
            const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
            art.FillCircle(c + glm::vec2(x, y + 3) * 2.6f, 4, glm::vec4(1.0f, 0.55f, 0.7f, 1.0f));
        }
    } else if (form == "Strobe") {
        const glm::vec2 at[] = {{-30, 22}, {18, 34}, {34, -6}, {-8, -2}, {-34, -24}, {10, -32}, {-14, 40}, {38, 24}};
        for (const glm::vec2& p : at) {
            art.DrawLine(c + p - glm::vec2(9, 0), c + p + glm::vec2(9, 0), 3, glm::vec4(1.0f));
            art.DrawLine(c + p - glm::vec2(0, 9), c + p + glm::vec2(0, 9), 3, glm::vec4(1.0f));
            art.FillCircle(c + p, 3.5f, glm::vec4(1.0f));
        }
    } else {
        for (int i = 0; i < 10; ++i) art.DrawLine(c, c + Polar(40, 36.0f * i), 4, kSpark);
    }
}

// The count as a big numeral over as many little bursts.
void DrawNumber(Engine::Canvas2D& art, const Engine::Rect& cell, int count) {
    NightTile(art, cell);
    const glm::vec2 c = cell.Center();
    // The numeral's box starts 34 above the cell's bottom, just over the little bursts, which are
    // centred at 28 and reach 6 up.
    art.DrawTextCentered(std::to_string(count), {cell.x, cell.y + 34, cell.width, cell.height - 40}, 64,
                         glm::vec4(1.0f, 0.92f, 0.7f, 1.0f), Engine::EnFontStyle::BOLD);
    const float spacing = 17.0f;
    for (int i = 0; i < count; ++i) {
        // Centres the row whatever the count: three bursts sit at -17, 0 and 17, and two at -8.5
        // and 8.5.
        const glm::vec2 p = c + glm::vec2((static_cast<float>(i) - (count - 1) * 0.5f) * spacing, -36);
        for (int k = 0; k < 6; ++k) art.DrawLine(p, p + Polar(6, 60.0f * k), 2, kSpark);
    }
}

// A heap of the colour's powder with a glint: the burst's colour at a glance.
void DrawSwatch(Engine::Canvas2D& art, const Engine::Rect& cell, const glm::vec4& color) {
    NightTile(art, cell);
    const glm::vec2 c = cell.Center();
    const glm::vec4 deep(glm::vec3(color) * 0.55f, 1.0f);
    // The gradient's centre is shifted up and to the left, the side where the glint goes, so the
    // heap looks lit from there.
    art.FillCircle(c, 40, Engine::Paint::Radial(c + glm::vec2(-10, 12), 52, color, deep));
    for (int i = 0; i < 8; ++i) art.FillCircle(c + Polar(50, 45.0f * i + 22.5f), 3.5f, color);
    art.FillCircle(c + glm::vec2(-14, 16), 7, glm::vec4(1, 1, 1, 0.6f));
}

// A rocket's streak in the colour: the trail at a glance.
void DrawTrail(Engine::Canvas2D& art, const Engine::Rect& cell, const glm::vec4& color) {
    NightTile(art, cell);
    const glm::vec2 c = cell.Center();
    const glm::vec2 head = c + glm::vec2(26, 28);
    for (int k = 0; k < 10; ++k) {
        const float t = static_cast<float>(k) / 10.0f;
        const glm::vec2 p = head + (glm::vec2(-60, -62) * t);
        // From head to tail the dots shrink from 13 to about 3 and fade from opaque to 0.28. The
        // white head is drawn last, over the thickest part.
        art.FillCircle(p, 11.0f * (1.0f - t) + 2.0f, glm::vec4(glm::vec3(color), 1.0f - 0.8f * t));
    }
    art.FillCircle(head, 8, glm::vec4(1.0f));
}

// ---- Templates ---------------------------------------------------------------

// A pinch of powder in flight: a few grains around the lump's centre.
const Engine::ObjectTemplate* LumpTemplate(ContentAssets& assets, const std::string& name, const glm::vec4& powder) {
    Engine::Material* grains = assets.Paint("Powder" + name, powder, 0.1f);
    const Engine::Mesh* grain = assets.Keep(Engine::Mesh::Sphere(0.0045f, 8, 5));
    // The cup templates keep this address as their powderPrefab, so it must stay valid for as long
    // as cups can be made.
    return &assets.library.Add("Powder/" + name,
                               [grains, grain](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                                   Engine::GameObject& lump = s.CreateObject("PowderLump", parent);
                                   const glm::vec3 at[] = {{0, 0, 0},
                                                           {0.006f, 0.003f, 0},
                                                           {-0.005f, 0.004f, 0.003f},
                                                           {0.002f, -0.005f, -0.004f},
                                                           {-0.003f, -0.002f, 0.006f},
                                                           {0.004f, 0.006f, 0.005f}};
                                   for (const glm::vec3& p : at)
                                       NoShadow(Place(s, "Grain", grain, {grains}, p, &lump.GetTransform()));
                                   return lump;
                               });
}

}  // namespace

// Has to run after the forms are in `explosions`, as it reads them once. It appends to the lists,
// so a second call would add the cups again.
void BuildCups(ItemsDataBase& catalogue, ContentAssets& assets, const ExplosionLibrary& explosions) {
    std::vector<CupChoice> choices;
    for (std::size_t i = 0; i < explosions.forms.size(); ++i) {
        // A form without a name still gets one from its position, so its key stays distinct: the
        // ninth would be Form8.
        CupChoice choice{i < explosions.names.size() ? explosions.names[i] : "Form" + std::to_string(i),
                         EnCupKind::FORM, kFormPowder};
        choice.form = explosions.forms[i];
        choices.push_back(choice);
    }
    for (int n = 1; n <= kMaxBursts; ++n) {
        CupChoice choice{std::to_string(n), EnCupKind::NUMBER, kNumberPowder};
        choice.number = n;
        choices.push_back(choice);
    }
    for (const NamedColor& c : kBurstColors) {
        CupChoice choice{c.name, EnCupKind::COLOR, c.color};
        choice.color = c.color;
        choices.push_back(choice);
    }
    for (const NamedColor& c : kTrailColors) {
        CupChoice choice{c.name, EnCupKind::TRAIL, c.color};
        choice.color = c.color;
        choices.push_back(choice);
    }

    const Engine::Mesh* cupMesh = assets.Keep(PowderCupMesh());
    // At the height where the heap is placed, 0.033, the cup's inner wall has a radius of 0.034
    // and the outer 0.0386. The heap's 0.036 thus ends inside the clay: no gap shows and nothing
    // sticks out. Its top, at 0.049, stays below the rim at 0.06.
    const glm::vec2 heapProfile[] = {{0.0f, 0.0f}, {kTopRadius - 0.008f, 0.0f}, {0.018f, 0.012f}, {0.0f, 0.016f}};
    const Engine::Mesh* heap = assets.Keep(Engine::Mesh::Lathe(heapProfile, {.segments = 24}));
    Engine::Material* clay = assets.Paint("CupClay", {0.93f, 0.9f, 0.84f, 1.0f}, 0.6f);
    Engine::Material* label = assets.Paint("CupLabel", {1.0f, 1.0f, 1.0f, 1.0f}, 0.1f);

    const int columns = 8;
    std::vector<Engine::Rect> cells;
    // Indexed by EnCupKind, so the order must match the enum's.
    const char* kindNames[] = {"Form", "Number", "Color", "Trail"};
    std::vector<ItemData> entries;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const CupChoice& choice = choices[i];
        // Fills the atlas row by row: choice 13 lands in column 5 of row 1, at (640, 128).
        const Engine::Rect cell{static_cast<float>(i % columns) * 128.0f, static_cast<float>(i / columns) * 128.0f, 128,
                                128};
        cells.push_back(cell);
        // The kind is part of the name because the colour tables overlap: Gold is both Color/Gold
        // and Trail/Gold, and without the prefix their keys would clash.
        const std::string name = std::string(kindNames[static_cast<int>(choice.kind)]) + "/" + choice.name;
        const Engine::ObjectTemplate* lump = LumpTemplate(assets, name, choice.powder);
        Engine::Material* powder = assets.Paint("CupPowder" + name, choice.powder, 0.05f);
        const std::string key = "Cup/" + name;
        // The template can run after this function has returned, so `choice` is captured by value;
        // the captured pointers lead to objects held by `assets`.
        assets.library.Add(
            key,
            [choice, lump, powder, cupMesh, heap, clay, label](Engine::Scene& s,
                                                               Engine::Transform* parent) -> Engine::GameObject& {
                Engine::GameObject& cup = Place(s, "PowderCup", cupMesh, {clay, label}, {0, 0, 0}, parent);
                NoShadow(Place(s, "Powder", heap, {powder}, {0, kHeight * 0.55f, 0}, &cup.GetTransform()));
                // Held and set down by its foot; the powder leaves over the rim on the -X side.
                Engine::GameObject& foot = s.CreateObject("Foot", &cup.GetTransform());
                Engine::GameObject& spout = s.CreateObject("Spout", &cup.GetTransform());
                // PourPose repeats this point; move one and the other must follow, or the powder
                // misses the mouth.
                spout.GetTransform().SetLocalPosition({-kTopRadius, kHeight, 0});
                auto& movable = cup.AddComponent<MovableItem>();
                movable.grippingPosition = &foot.GetTransform();
                movable.craftingPosition = &foot.GetTransform();
                auto& data = cup.AddComponent<CupData>();
                data.meshRenderer = cup.GetComponent<Engine::MeshRenderer>();
                data.powderPrefab = lump;
                data.powderSpawnPoint = &spout.GetTransform();
                data.number = choice.number;
                data.color = choice.color;
                data.obj = choice.form;
                return cup;
            });
        ItemData entry;
        entry.model = Engine::AssetRef(key);
        entries.push_back(entry);
    }

    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("CupIcons", [&] {
        // The width is 8 columns of 128 and must change with them. The rows round up: 30 choices
        // give (30 + 7) / 8 = 4 rows, 512 high.
        Engine::Canvas2D art(1024, 128 * ((static_cast<int>(choices.size()) + columns - 1) / columns));
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const CupChoice& choice = choices[i];
            const Engine::Rect& cell = cells[i];
            switch (choice.kind) {
                case EnCupKind::FORM:
                    DrawForm(art, cell, choice.name);
                    break;
                case EnCupKind::NUMBER:
                    DrawNumber(art, cell, choice.number);
                    break;
                case EnCupKind::COLOR:
                    DrawSwatch(art, cell, choice.color);
                    break;
                case EnCupKind::TRAIL:
                    DrawTrail(art, cell, choice.color);
                    break;
            }
        }
        return art.ToTexture("CupIcons");
    }));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The icon is set before the entry is copied into its list; a change to entries[i]
        // afterwards wouldn't reach the catalogue.
        entries[i].icon = &assets.sprites.emplace_back(&texture, cells[i], entries[i].model.Key());
        switch (choices[i].kind) {
            case EnCupKind::FORM:
                catalogue.fillExplosionForm.push_back(entries[i]);
                break;
            case EnCupKind::NUMBER:
                catalogue.fillExplosionNumber.push_back(entries[i]);
                break;
            case EnCupKind::COLOR:
                catalogue.fillExplosionColor.push_back(entries[i]);
                break;
            case EnCupKind::TRAIL:
                catalogue.fillTrailColor.push_back(entries[i]);
                break;
        }
    }
}

CupPose PourPose(const glm::vec3& mouth) {
    const glm::vec3 spout{-kTopRadius, kHeight, 0.0f};
    const glm::vec3 farRim{kTopRadius, kHeight, 0.0f};
    CupPose pose;
    // Tipped past the horizontal towards the spout's side, whichever way that turns.
    for (float degrees : {115.0f, -115.0f}) {
        const glm::quat turn = Engine::Transform::FromEuler({0.0f, 0.0f, degrees});
        // The two turns mirror each other, so just one puts the spout below the far rim. If
        // positive angles turn counterclockwise that is 115: the spout ends at a height of about
        // -0.065 and the far rim at 0.015.
        if ((turn * spout).y < (turn * farRim).y) pose.rotation = turn;
    }
    // The cup turns about its foot, so taking away the turned spout offset puts the spout exactly
    // 0.035 above the mouth. In the case above, the foot ends up about 0.036 to the +X side and
    // 0.10 up.
    pose.position = mouth + glm::vec3(0.0f, 0.035f, 0.0f) - pose.rotation * spout;
    return pose;
}

}  // namespace Fireworks::Content
