/*
 * Turns the constant tables of tubes and caps into the strip's catalogue. BuildCatalogue registers
 * a template for each kind, reserves a cell of one icon sheet for it and queues the drawing of its
 * icon; then it obtains the sheet, cuts the sprites and moves the finished groups into the
 * ItemsDataBase. Entries and templates meet only through keys such as "Tube/Crimson", so both
 * sides must build the same string. A tube's own cap takes a detour: its template gets the address
 * of a blank sprite, which is filled in once the sheet exists.
 */
#include "content/Catalogue.h"

#include <functional>
#include <string>
#include <vector>

#include "content/ArtPack.h"
#include "content/ContentAssets.h"
#include "content/Cups.h"
#include "content/Explosions.h"
#include "content/Rocket.h"
#include "content/Shapes.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/Canvas2D.h"
#include "game/data/FireworkCraftingData.h"
#include "game/data/ItemsDataBase.h"
#include "game/picking/MovableItem.h"

namespace Fireworks::Content {

namespace {

// One tube of the catalogue; unset fields are the free tube with the
// catalogue's caps and every powder on offer.
struct TubeKind {
    // Becomes part of the library key and of the material's name, so it must be unique within its
    // table. The tables name their fields, and C++ wants those in the order declared here, so
    // moving a field means reordering the rows too.
    const char* name;
    glm::vec4 paper;
    float radius;
    float height;
    std::vector<EnCraftStep> steps;
    EnTypeLock lock = EnTypeLock::FREE;
    // In the tables below a price is given just where the lock is CURRENCY.
    int price = 0;
    bool colourAndTrailOnly = false;  // its first filling offers only the two colours
    // Has to match a name in kOwnCaps. Otherwise the key "Cap/" plus this name leads to no
    // template and the icon stays blank.
    const char* uniqueCap = nullptr;  // a cap of its own instead of the catalogue's
};

// The name, lock and price fields are called the same as in TubeKind, which lets Entry work on
// either kind.
struct CapKind {
    const char* name;
    glm::vec4 paper;
    EnTypeLock lock = EnTypeLock::FREE;
    int price = 0;
};

template <class Kind>
struct Group {
    const char* name;
    std::vector<Kind> kinds;
};

using S = EnCraftStep;
// Each filling is followed by its mixing, and the cap comes last. These lists must stay above
// kTubes, which copies them while the file's constants are initialised from top to bottom.
const std::vector<EnCraftStep> kOneFilling = {S::FILLING, S::MIXING, S::CAP};
const std::vector<EnCraftStep> kTwoFillings = {S::FILLING, S::MIXING, S::FILLING, S::MIXING, S::CAP};
const std::vector<EnCraftStep> kThreeFillings = {S::FILLING, S::MIXING, S::FILLING, S::MIXING,
                                                 S::FILLING, S::MIXING, S::CAP};

// The strip's tube groups, in strip order.
const std::vector<Group<TubeKind>> kTubes = {
    {"Classic",
     {
         {.name = "Crimson",
          .paper = {0.86f, 0.18f, 0.20f, 1},
          .radius = 0.075f,
          .height = 0.42f,
          .steps = kOneFilling},
         {.name = "Ocean", .paper = {0.20f, 0.42f, 0.85f, 1}, .radius = 0.06f, .height = 0.36f, .steps = kOneFilling},
         {.name = "Sunny",
          .paper = {0.97f, 0.78f, 0.18f, 1},
          .radius = 0.055f,
          .height = 0.30f,
          .steps = kOneFilling,
          .lock = EnTypeLock::AD},
     }},
    {"Grand",
     {
         {.name = "Emerald",
          .paper = {0.18f, 0.68f, 0.42f, 1},
          .radius = 0.085f,
          .height = 0.5f,
          .steps = kTwoFillings,
          .lock = EnTypeLock::CURRENCY,
          .price = 150},
         {.name = "Royal",
          .paper = {0.55f, 0.30f, 0.80f, 1},
          .radius = 0.09f,
          .height = 0.56f,
          .steps = kThreeFillings,
          .lock = EnTypeLock::CURRENCY,
          .price = 400},
     }},
    {"Special",
     {
         {.name = "Rainbow",
          .paper = {0.95f, 0.45f, 0.65f, 1},
          .radius = 0.065f,
          .height = 0.38f,
          .steps = kOneFilling,
          .colourAndTrailOnly = true},
         {.name = "Starlight",
          .paper = {0.12f, 0.14f, 0.38f, 1},
          .radius = 0.07f,
          .height = 0.44f,
          .steps = kOneFilling,
          .lock = EnTypeLock::CURRENCY,
          .price = 80,
          .uniqueCap = "Star"},
     }},
};

// The strip's cap groups, in strip order.
const std::vector<Group<CapKind>> kCaps = {
    {"Paper caps",
     {
         {.name = "Paper", .paper = {0.95f, 0.92f, 0.86f, 1}},
         {.name = "Gold", .paper = {1.0f, 0.78f, 0.25f, 1}},
         {.name = "Ruby", .paper = {0.85f, 0.15f, 0.3f, 1}, .lock = EnTypeLock::CURRENCY, .price = 100},
     }},
    {"Fancy caps",
     {
         {.name = "Silver", .paper = {0.78f, 0.80f, 0.86f, 1}, .lock = EnTypeLock::AD},
         {.name = "Ember", .paper = {0.95f, 0.42f, 0.12f, 1}, .lock = EnTypeLock::CURRENCY, .price = 60},
     }},
};

// Caps that belong to one tube only; not in the strip.
const std::vector<CapKind> kOwnCaps = {{.name = "Star", .paper = {0.98f, 0.86f, 0.35f, 1}}};

// A tube standing upright with a light stripe, in its own paper colour.
void DrawTubeIcon(Engine::Canvas2D& art, const Engine::Rect& cell, const glm::vec4& paper) {
    // In a 128 pixel cell the body is about 46 wide and 92 high, centred across the cell.
    const float w = cell.width * 0.36f;
    const Engine::Rect body{cell.x + (cell.width - w) * 0.5f, cell.y + cell.height * 0.12f, w, cell.height * 0.72f};
    // Painted back to front: the shadow, the body over it, then the stripe and the dark open end
    // on top.
    art.FillRoundedRect({body.x + 6, body.y - 6, body.width, body.height}, 12, glm::vec4(0, 0, 0, 0.25f));
    // Lighter at the left edge and darker at the right, so the flat shape looks round. The fourth
    // factor is 1 to leave the paper's alpha as it is.
    art.FillRoundedRect(body, 12,
                        Engine::Paint::Linear({body.x, 0}, {body.XMax(), 0}, paper * glm::vec4(1.25f, 1.25f, 1.25f, 1),
                                              paper * glm::vec4(0.7f, 0.7f, 0.7f, 1)));
    art.FillRect({body.x, body.y + body.height * 0.55f, body.width, body.height * 0.12f}, glm::vec4(1, 1, 1, 0.55f));
    art.FillCircle({body.Center().x, body.YMax() - 4}, w * 0.36f, glm::vec4(0.2f, 0.13f, 0.08f, 1.0f));
}

// A pointed paper cap.
void DrawCapIcon(Engine::Canvas2D& art, const Engine::Rect& cell, const glm::vec4& paper) {
    // Sizes here are in pixels and do not follow the cell as the tube's do. The shape reaches 46
    // to each side, 40 down and 44 up from the centre, which fits a 128 pixel cell.
    const glm::vec2 c = cell.Center();
    const glm::vec2 cone[] = {c + glm::vec2(-40, -30), c + glm::vec2(40, -30), c + glm::vec2(0, 44)};
    art.FillPolygon(
        cone, Engine::Paint::Linear(c + glm::vec2(-40, 0), c + glm::vec2(40, 0), paper * glm::vec4(1.2f, 1.2f, 1.2f, 1),
                                    paper * glm::vec4(0.7f, 0.7f, 0.7f, 1)));
    // Drawn after the cone so that the brim covers its lower edge: the brim spans -40 to -26 and
    // the cone starts at -30.
    art.FillRoundedRect({c.x - 46, c.y - 40, 92, 14}, 6, paper * glm::vec4(0.8f, 0.8f, 0.8f, 1));
}

// What every tube template shares.
struct TubeParts {
    // Plain pointers, copied into every tube's builder, so the assets that own these must live as
    // long as tubes can be spawned.
    Engine::Material* inside;
    Engine::Material* stickWood;
    const Engine::Mesh* stick;
};

// The tube's template: a firework model with the kind's crafting steps, its
// grip, base and cap point, and its launch. ownCapIcon is the strip picture of
// a tube's own cap, filled in once the icons exist.
void AddTubeTemplate(ContentAssets& assets, const TubeKind& kind, const TubeParts& parts, Engine::Sprite* ownCapIcon) {
    // Material and mesh are made here, outside the builder, so all copies of one tube share them.
    Engine::Material* paper = assets.Paint(std::string("Paper") + kind.name, kind.paper, 0.45f);
    const Engine::Mesh* body = assets.Keep(TubeMesh(kind.radius, kind.height));
    // The builder can run long after this call, so it captures by value. ownCapIcon stays a
    // pointer on purpose: a tube built later then sees the icon that was assigned in the meantime.
    assets.library.Add(
        std::string("Tube/") + kind.name,
        [tube = kind, paper, parts, body, ownCapIcon](Engine::Scene& s,
                                                      Engine::Transform* parent) -> Engine::GameObject& {
            Engine::GameObject& root = s.CreateObject("Tube", parent);
            auto& model = root.AddComponent<FireworkCraftingData>();
            Engine::GameObject& shell = Place(s, "Body", body, {paper, parts.inside}, {0, 0, 0}, &root.GetTransform());
            // Just outside the paper wall: for Crimson, with a radius of 0.075, the stick stands
            // at 0.085.
            Engine::GameObject& rod = Place(s, "LaunchStick", parts.stick, {parts.stickWood},
                                            {tube.radius + 0.01f, -0.2f, 0}, &root.GetTransform());
            Engine::GameObject& charge = s.CreateObject("PowderCharge", &root.GetTransform());
            // A little below the middle, at 0.189 for Crimson's height of 0.42. All steps share
            // this one point.
            charge.GetTransform().SetLocalPosition({0, tube.height * 0.45f, 0});
            bool firstFilling = true;
            for (EnCraftStep kindOfStep : tube.steps) {
                CraftingStep step;
                step.step = kindOfStep;
                step.mixingData.powderChargePosition = &charge.GetTransform();
                // Limits only the first filling; a later filling in the same tube would offer
                // every powder again. The flag is therefore cleared after this check, not before
                // it.
                if (kindOfStep == EnCraftStep::FILLING && firstFilling && tube.colourAndTrailOnly) {
                    step.fillingData.useExplosionForm = false;
                    step.fillingData.useExplosionNumber = false;
                }
                if (kindOfStep == EnCraftStep::FILLING) firstFilling = false;
                if (kindOfStep == EnCraftStep::CAP && tube.uniqueCap) {
                    step.capData.type = EnCapType::UNIQUE;
                    // The cap is named by key, so its template may be added after the tube's, as
                    // BuildCatalogue does.
                    step.capData.cap.model = Engine::AssetRef(std::string("Cap/") + tube.uniqueCap);
                    step.capData.cap.icon = ownCapIcon;
                }
                model.allowedSteps.push_back(step);
            }
            // Held by its middle while dragged; stands on its base in the workshop.
            Engine::GameObject& grip = s.CreateObject("Grip", &root.GetTransform());
            // The tube's origin is at its foot, so half the height is the middle. The base below
            // gets no offset and stays at that origin, and the cap point goes to the full height.
            grip.GetTransform().SetLocalPosition({0, tube.height * 0.5f, 0});
            Engine::GameObject& base = s.CreateObject("Base", &root.GetTransform());
            // Where the cap's rim sits.
            Engine::GameObject& capPoint = s.CreateObject("CapPoint", &root.GetTransform());
            capPoint.GetTransform().SetLocalPosition({0, tube.height, 0});
            model.capPosition = &capPoint.GetTransform();
            auto& movable = root.AddComponent<MovableItem>();
            movable.grippingPosition = &grip.GetTransform();
            movable.craftingPosition = &base.GetTransform();
            // The stick is listed for the launch alone; crafting and viewing use the paper body
            // without it.
            model.objectsForCraft = {shell};
            model.objectsForLaunch = {shell, rod};
            model.objectsForView = {shell};
            AddRocketLaunch(s, s.Service<ContentAssets>(), root, tube.height);
            return root;
        });
}

// The cap's template: held and placed by its rim.
void AddCapTemplate(ContentAssets& assets, const CapKind& kind) {
    Engine::Material* paper = assets.Paint(std::string("Cap") + kind.name, kind.paper, 0.3f);
    const Engine::Mesh* mesh = assets.Keep(CapMesh(0.08f));
    assets.library.Add(std::string("Cap/") + kind.name,
                       [paper, mesh](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                           Engine::GameObject& cap = Place(s, "Cap", mesh, {paper}, {0, 0, 0}, parent);
                           // Left at the cap's origin and used for both positions, so a cap is set
                           // down by the same point it is held by.
                           Engine::GameObject& rim = s.CreateObject("Rim", &cap.GetTransform());
                           auto& movable = cap.AddComponent<MovableItem>();
                           movable.grippingPosition = &rim.GetTransform();
                           movable.craftingPosition = &rim.GetTransform();
                           return cap;
                       });
}

// The icon is left unset, because the sprites do not exist until the sheet has been obtained.
template <class Kind>
ItemData Entry(const char* folder, const Kind& kind) {
    ItemData entry;
    entry.model = Engine::AssetRef(std::string(folder) + kind.name);
    entry.typeLock = kind.lock;
    entry.price = kind.price;
    return entry;
}

// A strip group whose icons are drawn but not yet cut into sprites.
struct DrawnGroup {
    std::string name;
    std::vector<ItemData> entries;
    // Runs parallel to entries: cut pairs the two by index, so each entry needs its cell added
    // along with it.
    std::vector<Engine::Rect> cells;
};

}  // namespace

// Order matters here: templates and cells first, then the sheet, then the sprites cut from it, and
// the own caps' slots last.
void BuildCatalogue(Engine::Scene& scene, ContentAssets& assets, const ExplosionLibrary& explosions) {
    // The library is handed over by address, so the templates added further down are found through
    // the scene as well.
    scene.Assets().SetLibrary(&assets.library);
    BuildDefaultBurstCup(scene, explosions.defaultForm);

    // Icons are painted into one sheet at the end (or taken from the art pack), in the order they were met.
    std::vector<std::function<void(Engine::Canvas2D&)>> icons;
    std::vector<Engine::Rect> cells;
    // Four cells to a row: i = 5 gives column 1, row 1, at (128, 128). The sixteen cells fill the
    // 512 pixel sheet and the tables use thirteen; going past sixteen needs a larger grid and a
    // larger canvas.
    for (int i = 0; i < 16; ++i)
        cells.push_back({static_cast<float>(i % 4) * 128.0f, static_cast<float>(i / 4) * 128.0f, 128, 128});
    // Cells are given out in table order, which fixes the sheet's layout. Adding or moving a kind
    // shifts the icons after it, so a packed sheet has to be painted again to match.
    std::size_t nextCell = 0;

    auto& catalogue = scene.CreateObject("ItemsDataBase").AddComponent<ItemsDataBase>();
    const TubeParts parts{assets.Paint("TubeInside", {0.18f, 0.12f, 0.08f, 1.0f}, 0.0f),
                          assets.Paint("Stick", {0.72f, 0.55f, 0.35f, 1.0f}, 0.2f),
                          assets.Keep(Engine::Mesh::Cylinder(0.008f, 0.6f, 8))};

    // Icons are drawn first and cut into sprites once their texture exists; each entry remembers its cell.
    std::vector<DrawnGroup> tubeGroups;
    std::vector<std::pair<std::string, Engine::Sprite*>> ownCapSlots;
    for (const Group<TubeKind>& group : kTubes) {
        // This reference holds only until the next group is added, so it is not used beyond its
        // own turn of the loop.
        DrawnGroup& drawn = tubeGroups.emplace_back(DrawnGroup{group.name, {}, {}});
        for (const TubeKind& kind : group.kinds) {
            // Filled in with the icon once the icon texture exists; the deque keeps its address.
            Engine::Sprite* ownCapIcon = kind.uniqueCap ? &assets.sprites.emplace_back() : nullptr;
            if (kind.uniqueCap) ownCapSlots.emplace_back(kind.uniqueCap, ownCapIcon);
            AddTubeTemplate(assets, kind, parts, ownCapIcon);
            const Engine::Rect& cell = cells[nextCell++];
            // The drawing is only queued. It runs if PackedArt has to paint the sheet; when the
            // pack supplies it, these functions are never called. The sprites are cut from the
            // same cells either way.
            icons.push_back([cell, paper = kind.paper](Engine::Canvas2D& art) { DrawTubeIcon(art, cell, paper); });
            drawn.entries.push_back(Entry("Tube/", kind));
            drawn.cells.push_back(cell);
        }
    }
    // Shared by the strip's caps and the own caps. It returns the cell so that the caller decides
    // whether the cap also gets a catalogue entry.
    auto addCap = [&](const CapKind& kind) -> Engine::Rect {
        AddCapTemplate(assets, kind);
        const Engine::Rect cell = cells[nextCell++];
        icons.push_back([cell, paper = kind.paper](Engine::Canvas2D& art) { DrawCapIcon(art, cell, paper); });
        return cell;
    };
    std::vector<DrawnGroup> capGroups;
    for (const Group<CapKind>& group : kCaps) {
        DrawnGroup& drawn = capGroups.emplace_back(DrawnGroup{group.name, {}, {}});
        for (const CapKind& kind : group.kinds) {
            drawn.cells.push_back(addCap(kind));
            drawn.entries.push_back(Entry("Cap/", kind));
        }
    }
    // Own caps join no group, so their cells are kept by name for the matching at the end.
    std::vector<std::pair<std::string, Engine::Rect>> ownCapCells;
    for (const CapKind& kind : kOwnCaps) ownCapCells.emplace_back(kind.name, addCap(kind));

    // The icons share one texture; each entry's sprite is cut from its cell.
    const Engine::Texture& texture = assets.textures.emplace_back(PackedArt("CatalogueIcons", [&] {
        // The size must cover the four by four grid of 128 pixel cells set up above.
        Engine::Canvas2D art(512, 512);
        for (const auto& draw : icons) draw(art);
        return art.ToTexture("CatalogueIcons");
    }));
    // Empties the group it is given, so each group can be cut once.
    auto cut = [&](DrawnGroup& group) {
        for (std::size_t i = 0; i < group.entries.size(); ++i)
            group.entries[i].icon =
                &assets.sprites.emplace_back(&texture, group.cells[i], group.entries[i].model.Key());
        // The first entry's icon also stands for the whole group, so a group must not be empty.
        // The braces are evaluated from left to right, so that icon is read before the entries are
        // moved away.
        return ItemsDataBase::GroupItemData{group.name, group.entries.front().icon, std::move(group.entries)};
    };
    for (DrawnGroup& group : tubeGroups) catalogue.tubes.push_back(cut(group));
    for (DrawnGroup& group : capGroups) catalogue.caps.push_back(cut(group));
    // Assigns into the existing sprite instead of making a new one, because Starlight's template
    // already holds its address. For "Star" the names match and the slot gets that cap's cell.
    for (auto& [capName, slot] : ownCapSlots)
        for (const auto& [ownName, cell] : ownCapCells)
            if (ownName == capName) *slot = Engine::Sprite(&texture, cell, "Cap/" + capName);
    BuildCups(catalogue, assets, explosions);
}

}  // namespace Fireworks::Content
