/*
 * Lays out the book's window and fills its pages with small pictures of bursts. BuildBook creates
 * the widgets and hands them to a BookPages component; opening the window or pressing an arrow
 * then leads to Show, which rewrites the texts, paints the pictures the page still lacks and
 * points the grid's images at them. A picture comes from a real run of the form's effect:
 * PaintBurst spawns the template, steps its particles and draws them on a canvas, whose pixels are
 * copied into that form's atlas. Templates and colours are read from the catalogue's cups, so the
 * catalogue must be filled before a page first shows.
 */
#include "content/BookUi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/BookPages.h"
#include "content/ContentAssets.h"
#include "content/UiKit.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "framework/ui/UtilitCloseWindow.h"
#include "game/data/BookOfDiscoveries.h"
#include "game/data/CraftingStep.h"
#include "game/data/ItemsDataBase.h"
#include "game/stages/CupData.h"
#include "game/stages/ExplosionSetter.h"
#include "game/stages/FinishLaunchScreen.h"

namespace Fireworks::Content {

namespace {

using Entry = DiscoveryBook::Entry;

constexpr int kPicture = 80;  // pixels of one picture in a form's atlas

void Tapped() { Tamber::Audio::AudioManager::PlayDefault(Tamber::Audio::AudioManager::TAP_BUTTON); }

// The name the catalogue gives an entry: the last part of its key ("Cup/Form/Heart").
std::string NameOf(const ItemData& item) {
    // A key without a slash comes back whole: rfind then gives npos, and adding one wraps it round
    // to 0.
    const std::string& key = item.model.Key();
    return key.substr(key.rfind('/') + 1);
}

// What a cup of the catalogue pours, read from a sleeping copy of its template.
template <class F>
void ReadCup(Engine::Scene& scene, const ItemData& item, F read) {
    // When the library has no template under this key, read is not called and the caller's default
    // value stands.
    const Engine::ObjectTemplate* cup = scene.Service<ContentAssets>().library.Find(item.model.Key());
    if (!cup) return;
    // The copy is destroyed as soon as read returns, so read must not keep a pointer into it. The
    // callers copy a colour out, or take the pointer to a burst's template.
    Engine::GameObject& copy = cup->SpawnInactive(scene);
    if (const auto* data = copy.GetComponent<CupData>()) read(*data);
    scene.Destroy(copy);
}

// Depth is dropped, which gives the flat view from the front. With centre (40, 40) and scale 3.36,
// a star at (5, -2) lands on (56.8, 33.28) whatever its z.
glm::vec2 Project(const glm::vec3& p, const glm::vec2& centre, float scale) {
    return centre + glm::vec2(p.x, p.y) * scale;
}

// The burst as it stands a moment after the break, seen from the front: its
// own stars, their trails and colours, run from the form's template with the
// filling's colours. Smoke and the flash are left out; they read as a blur this small.
void PaintBurst(Engine::Scene& scene, const Engine::ObjectTemplate& form, const FillingData& filling,
                Engine::Canvas2D& art) {
    // Width alone sets the scale and the backing's size, so the canvas is expected to be square,
    // as the one Show passes is.
    const float w = static_cast<float>(art.Width());
    const glm::vec2 centre(w * 0.5f, static_cast<float>(art.Height()) * 0.5f);
    // The two pixels left clear on each side keep the backings of neighbouring cells apart in the
    // atlas.
    art.FillRoundedRect({2, 2, w - 4, w - 4}, 10,
                        Engine::Paint::Linear({0, 0}, {0, w}, glm::vec4(0.03f, 0.03f, 0.12f, 1.0f),
                                              glm::vec4(0.08f, 0.07f, 0.22f, 1.0f)));

    // The copy stays asleep, so its systems are started and stepped by hand below, all within this
    // call and independent of the frame rate.
    Engine::GameObject& burst = form.SpawnInactive(scene);
    // The filling has to be set before the systems play, because the drawing takes each star's
    // colour from the startColor it was born with.
    if (auto* setter = burst.GetComponent<ExplosionSetter>()) setter->SetData(filling);
    std::vector<Engine::ParticleSystem*> systems;
    // Blend mode is the filter. An alpha-blended system is neither stepped nor drawn, so a new
    // form's stars need another blend mode to appear in its picture.
    for (Engine::ParticleSystem* fx : burst.GetComponentsInChildren<Engine::ParticleSystem>(true))
        if (fx->render.blend != Engine::EnParticleBlend::ALPHA) systems.push_back(fx);
    // Used when no system qualifies below. Otherwise the last self-starting system that lives
    // longer than half a second decides; shorter ones would bring the moment of the picture too
    // early.
    float lifetime = 2.0f;
    for (Engine::ParticleSystem* fx : systems) {
        if (fx->playOnAwake) fx->Play();
        if (fx->playOnAwake && fx->startLifetime.max > 0.5f) lifetime = fx->startLifetime.max;
    }
    // Far enough into the stars' life that the shape has opened, before they fall.
    const float shown = std::clamp(lifetime * 0.35f, 0.5f, 1.3f);
    // A life of 2 is pictured at 0.7 seconds, about 21 steps. A life of 1 would give 0.35 and is
    // raised to 0.5; a life of 5 would give 1.75 and is cut to 1.3.
    const float step = 1.0f / 30.0f;
    // Time is the outer loop, so no system is ever more than one step ahead of another.
    for (float t = 0.0f; t < shown; t += step)
        for (Engine::ParticleSystem* fx : systems) fx->Simulate(step);

    // Starting above zero keeps the division below valid when no particle is alive.
    float reach = 0.001f;
    for (Engine::ParticleSystem* fx : systems) {
        const Engine::ParticleData& d = fx->Particles();
        for (std::size_t i = 0; i < d.count; ++i) reach = std::max({reach, std::abs(d.px[i]), std::abs(d.py[i])});
    }
    // The farthest star along either axis lands 42% of the width from the centre. On an 80 pixel
    // canvas with a reach of 10 that is 3.36 pixels per unit, so the star sits 33.6 pixels out and
    // its glow still fits inside the edge.
    const float scale = w * 0.42f / reach;
    for (Engine::ParticleSystem* fx : systems) {
        const Engine::ParticleData& d = fx->Particles();
        const Engine::ParticleTrail& trail = fx->trail;
        // Trail points of all particles lie in one array, an equal run of slots for each. 1200
        // points for 100 heads make a stride of 12; a system without trails gets 0, which keeps
        // the trail arrays from being read below.
        const std::size_t stride = d.trailHead.empty() ? 0 : d.tx.size() / std::max<std::size_t>(d.trailHead.size(), 1);
        for (std::size_t i = 0; i < d.count; ++i) {
            const glm::vec4 star = d.startColor[i];
            // A line needs at least two points.
            if (stride > 0 && d.trailCount[i] > 1) {
                std::vector<glm::vec2> line;
                const std::size_t base = i * stride;
                for (std::size_t k = 0; k < d.trailCount[i]; ++k) {
                    // Each run of slots is a ring, walked so that it ends at the head. With stride
                    // 8, head 2 and 5 points the slots are 6, 7, 0, 1, 2. Adding the stride before
                    // subtracting keeps the unsigned sum from going below zero.
                    const std::size_t at = base + (d.trailHead[i] + stride + 1 - d.trailCount[i] + k) % stride;
                    line.push_back(Project({d.tx[at], d.ty[at], d.tz[at]}, centre, scale));
                }
                // The stroke has a single colour, so the gradient is sampled at one place. Its
                // alpha is replaced afterwards, so a trail that fades out in the game still shows
                // here.
                glm::vec4 colour = trail.colorOverTrail.Evaluate(0.3f);
                if (trail.inheritParticleColor) colour *= star;
                colour.a = 0.55f;
                art.StrokePolyline(line, 1.4f, colour);
            }
            // A lingering particle contributes its trail, drawn above, but no star.
            if (d.lingering[i]) continue;
            const glm::vec2 p = Project({d.px[i], d.py[i], d.pz[i]}, centre, scale);
            // At scale 3.36 a size of 2 gives a radius of about 2. A size of 0.5 would give half a
            // pixel and is raised to 1, so small stars do not vanish.
            const float r = std::clamp(d.size[i] * scale * 0.3f, 1.0f, 2.6f);
            // The wide, faint glow goes first so that the solid core, mixed a third of the way to
            // white, lies on top of it.
            art.FillCircle(p, r * 1.8f, glm::vec4(glm::vec3(star), 0.35f));
            art.FillCircle(p, r, glm::vec4(glm::mix(glm::vec3(star), glm::vec3(1.0f), 0.35f), 1.0f));
        }
    }
    // The copy may already be marked for destruction after its run, and is then left alone.
    if (!burst.IsDestroying()) scene.Destroy(burst);
}

}  // namespace

// The page last looked at is kept, and going through Show again picks up what was found since.
void BookPages::OnEnable() { Show(page); }

// An empty catalogue still counts as one page, which keeps the modulo in the buttons and the clamp
// in Show valid.
int BookPages::Pages() const {
    return std::max(1, static_cast<int>(ItemsDataBase::Instance().fillExplosionForm.size()));
}

void BookPages::ButtonNext() {
    Tapped();
    Show((page + 1) % Pages());
}

// Adding the page count before subtracting keeps the value from going negative: from page 0 of 6,
// (0 + 6 - 1) % 6 gives 5, the last page.
void BookPages::ButtonPrevious() {
    Tapped();
    Show((page + Pages() - 1) % Pages());
}

// Runs once and keeps the catalogue's order, because an entry's form, colour and trail are used as
// indices into these lists. Items added to the catalogue afterwards are not seen.
void BookPages::LearnCatalogue() {
    if (learned) return;
    learned = true;
    Engine::Scene& scene = GetScene();
    const ItemsDataBase& catalogue = ItemsDataBase::Instance();
    for (const ItemData& item : catalogue.fillExplosionForm) {
        const Engine::ObjectTemplate* form = nullptr;
        ReadCup(scene, item, [&form](const CupData& cup) { form = cup.GetObjectData(); });
        // Pushed even when null, so that later forms keep their index; Show leaves the page of a
        // null form without pictures.
        forms.push_back(form);
        formNames.push_back(NameOf(item));
    }
    for (const ItemData& item : catalogue.fillExplosionColor) {
        // White stands in when the cup's template or its data is not found.
        glm::vec4 colour(1.0f);
        ReadCup(scene, item, [&colour](const CupData& cup) { colour = cup.GetColorData(); });
        colours.push_back(colour);
    }
    for (const ItemData& item : catalogue.fillTrailColor) {
        glm::vec4 colour(1.0f);
        ReadCup(scene, item, [&colour](const CupData& cup) { colour = cup.GetColorData(); });
        trails.push_back(colour);
    }
}

// Makes the form's atlas on first use. columns and rows must not change after that, since the
// texture's size and the sprites' cells are fixed here.
BookPages::Atlas& BookPages::AtlasOf(int form) {
    // A map does not move its elements when it grows, so the returned reference stays good while
    // other forms get theirs.
    Atlas& atlas = atlases[form];
    if (atlas.texture) return atlas;
    ContentAssets& assets = GetScene().Service<ContentAssets>();
    const Engine::Canvas2D blank(columns * kPicture, rows * kPicture);
    // The scene's ContentAssets owns the texture and the sprites, and the atlas holds plain
    // pointers to them, so those containers must not move their elements as they grow.
    atlas.texture = &assets.textures.emplace_back(blank.ToTexture("Book" + std::to_string(form)));
    // Row by row, matching the index Show computes: row 2, column 3 becomes sprite 23, cut at
    // (240, 160).
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            atlas.cells.push_back(&assets.sprites.emplace_back(
                atlas.texture, Engine::Rect{static_cast<float>(column * kPicture), static_cast<float>(row * kPicture),
                                            static_cast<float>(kPicture), static_cast<float>(kPicture)}));
    return atlas;
}

void BookPages::Show(int _page) {
    // Clamped before the book is checked, so the page is remembered even when there is no book to
    // show yet.
    page = std::clamp(_page, 0, Pages() - 1);
    if (!book) return;
    LearnCatalogue();
    const DiscoveryBook& found = book->Book();
    const int total = columns * rows;
    if (totalView)
        totalView->text =
            std::to_string(found.Size()) + (found.Size() == 1 ? " discovery" : " discoveries") + " in the book";
    if (formView) formView->text = page < static_cast<int>(formNames.size()) ? formNames[page] : "";
    if (countView)
        countView->text = std::to_string(found.FoundOfForm(page)) + " of " + std::to_string(total) + " found";

    // Paint what this page has found that its atlas lacks, then hand the atlas over once.
    std::vector<const Engine::Sprite*> shown(cells.size(), nullptr);
    // A page with nothing found stops here, so no atlas is made for it.
    if (found.FoundOfForm(page) > 0 && page < static_cast<int>(forms.size()) && forms[page]) {
        Atlas& atlas = AtlasOf(page);
        bool changed = false;
        std::vector<std::uint8_t> pixels;
        for (const Entry& e : found.Entries()) {
            // Entries of other forms are passed over, and so is an index outside the grid, which
            // would write beyond the atlas.
            if (e.form != page || e.colour < 0 || e.colour >= columns || e.trail < 0 || e.trail >= rows) continue;
            const std::size_t cell = static_cast<std::size_t>(e.trail * columns + e.colour);
            if (cell < shown.size()) shown[cell] = atlas.cells[cell];
            // The sprite is assigned before this test, so a picture painted on an earlier visit
            // still shows; only the painting is skipped.
            if (!atlas.drawn.insert(e).second) continue;
            FillingData filling;
            // An index the catalogue does not know leaves the flag off instead of reading past the
            // end of the list.
            filling.useExplosionColor = static_cast<std::size_t>(e.colour) < colours.size();
            if (filling.useExplosionColor) filling.explosionColor = colours[static_cast<std::size_t>(e.colour)];
            filling.useTrailColor = static_cast<std::size_t>(e.trail) < trails.size();
            if (filling.useTrailColor) filling.trailColor = trails[static_cast<std::size_t>(e.trail)];
            Engine::Canvas2D art(kPicture, kPicture);
            PaintBurst(GetScene(), *forms[page], filling, art);
            ++painted;
            const Engine::Texture picture = art.ToTexture("BookPicture");
            // The atlas is copied out once, at the first new picture. Later ones go into the same
            // copy, and a single SetPixels hands them all over.
            if (!changed) pixels = atlas.texture->Pixels();
            changed = true;
            const int width = atlas.texture->Width();
            // Copies line by line, as the atlas is wider than the picture. With four bytes to a
            // pixel and a width of 800, trail 1 and colour 2 start at (80 * 800 + 160) * 4 =
            // 256640.
            for (int y = 0; y < kPicture; ++y)
                std::copy_n(picture.Pixels().begin() + static_cast<std::ptrdiff_t>(y * kPicture * 4), kPicture * 4,
                            pixels.begin() + static_cast<std::ptrdiff_t>(
                                                 ((e.trail * kPicture + y) * width + e.colour * kPicture) * 4));
        }
        if (changed) atlas.texture->SetPixels(atlas.texture->Width(), atlas.texture->Height(), std::move(pixels));
    }
    // The same images serve every page, so sprite and tint are both set each time; otherwise a
    // cell would keep the look of the page before.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i]) continue;
        cells[i]->sprite = shown[i] ? shown[i] : emptyCell;
        cells[i]->SetColor(shown[i] ? glm::vec4(1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.08f));
    }
}

// Puts the book and its pages on the window's own object and gives the finish screen the same
// book, so both work from one set of discoveries.
BookOfDiscoveries& BuildBook(Engine::Scene& scene, const UiArt& art, Engine::RectTransform& startSafeArea,
                             Tamber::UI::UIViewData& window, FinishLaunchScreen& finish) {
    auto& book = window.GetGameObject().AddComponent<BookOfDiscoveries>();
    auto& pages = window.GetGameObject().AddComponent<BookPages>();
    // Until this is set Show only clamps the page, so an OnEnable that comes earlier stops there.
    pages.book = &book;
    pages.emptyCell = art.white;

    // The window: a title, the total, the form's page with its arrows, the grid, a key. The tallest
    // window: a little low, so its close button clears the money counter on a short phone.
    Engine::RectTransform& panel =
        UiBox(scene, "Panel", window.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 1240}, {0, -60});
    // Landscape: clear of the money counter above, the page's controls left of the grid.
    Landscape(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {1560, 860}, {0, -60});
    panel.GetGameObject().AddComponent<Engine::Image>().sprite = art.windowPanel;
    Engine::RectTransform& heading = UiBox(scene, "Title", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {700, 120}, {0, -24});
    Landscape(heading, {0.0f, 1.0f}, {0.0f, 1.0f}, {560, 120}, {20, -40});
    Label(scene, "Text", heading, "Discoveries", 64, kCream);
    Engine::RectTransform& close =
        UiBox(scene, "ButtonClose", panel, {1.0f, 1.0f}, {0.5f, 0.5f}, {128, 128}, {-52, -52});
    auto& closeButton = SpriteButton(scene, close, art.closeButton, "", 0);
    close.GetGameObject().AddComponent<Tamber::UI::UtilitCloseWindow>().buttonCloseWindow = &closeButton;

    Engine::RectTransform& total = UiBox(scene, "Total", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {860, 70}, {0, -140});
    Landscape(total, {0.0f, 1.0f}, {0.0f, 1.0f}, {500, 70}, {40, -600});
    pages.totalView = &Label(scene, "Text", total, "", 40, glm::vec4(1.0f));

    Engine::RectTransform& form = UiBox(scene, "Form", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {560, 100}, {0, -230});
    Landscape(form, {0.0f, 1.0f}, {0.0f, 1.0f}, {500, 100}, {40, -200});
    pages.formView = &Label(scene, "Text", form, "", 64, kCream);
    Engine::RectTransform& count = UiBox(scene, "Count", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {560, 70}, {0, -320});
    Landscape(count, {0.0f, 1.0f}, {0.0f, 1.0f}, {500, 70}, {40, -300});
    pages.countView = &Label(scene, "Text", count, "", 44, glm::vec4(1.0f));
    // The handlers hold a Ref and test it, so a click after the pages are gone does nothing.
    Engine::Ref<BookPages> self(pages);
    Engine::RectTransform& previous =
        UiBox(scene, "ButtonPrevious", panel, {0.0f, 1.0f}, {0.0f, 1.0f}, {150, 150}, {40, -220});
    Landscape(previous, {0.0f, 1.0f}, {0.0f, 1.0f}, {150, 150}, {80, -400});
    SpriteButton(scene, previous, art.menuButton, "<", 64).onClick.Add([self] {
        if (self) self->ButtonPrevious();
    });
    Engine::RectTransform& next =
        UiBox(scene, "ButtonNext", panel, {1.0f, 1.0f}, {1.0f, 1.0f}, {150, 150}, {-40, -220});
    Landscape(next, {0.0f, 1.0f}, {0.0f, 1.0f}, {150, 150}, {350, -400});
    SpriteButton(scene, next, art.menuButton, ">", 64).onClick.Add([self] {
        if (self) self->ButtonNext();
    });

    // Burst colours across, trail colours down.
    constexpr float kPitch = 88.0f;
    // Ten columns and seven rows at a pitch of 88 make 880 by 616.
    const glm::vec2 gridSize(kPitch * static_cast<float>(pages.columns), kPitch * static_cast<float>(pages.rows));
    Engine::RectTransform& grid = UiBox(scene, "Grid", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, gridSize, {0, -410});
    Landscape(grid, {1.0f, 1.0f}, {1.0f, 1.0f}, gridSize, {-50, -100});
    // The cells must be added row by row, because Show finds them by trail * columns + colour.
    for (int row = 0; row < pages.rows; ++row)
        for (int column = 0; column < pages.columns; ++column) {
            // Each cell is 82 wide with 3 free on every side. Column 1, row 2 sits at (91, -179)
            // from the grid's top left corner; y is negative because rows run downwards.
            Engine::RectTransform& cell =
                UiBox(scene, "Cell" + std::to_string(row * pages.columns + column), grid, {0.0f, 1.0f}, {0.0f, 1.0f},
                      {kPitch - 6, kPitch - 6},
                      {kPitch * static_cast<float>(column) + 3, -kPitch * static_cast<float>(row) - 3});
            auto& image = cell.GetGameObject().AddComponent<Engine::Image>();
            image.raycastTarget = false;
            pages.cells.emplace_back(&image);
        }
    Engine::RectTransform& key = UiBox(scene, "Key", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {900, 120}, {0, 60});
    Landscape(key, {1.0f, 0.0f}, {1.0f, 0.0f}, {920, 100}, {-50, 24});
    Engine::Text& keyText = Label(scene, "Text", key,
                                  "Across: the burst's colour. Down: its trail.\nEach new one pays +" +
                                      std::to_string(DiscoveryBook::kBonus) + " once.",
                                  36, kCream);
    keyText.lineSpacing = 1.1f;

    // Under the orders button; in landscape under it too.
    Engine::RectTransform& open =
        UiBox(scene, "ButtonBook", startSafeArea, {1.0f, 1.0f}, {1.0f, 1.0f}, {380, 140}, {-40, -610});
    Landscape(open, {0.0f, 1.0f}, {0.0f, 1.0f}, {380, 140}, {40, -670});
    Engine::Button& openButton = SpriteButton(scene, open, art.menuButton, "Book", 56);
    Engine::Ref<Tamber::UI::UIViewData> shown(window);
    openButton.onClick.Add([shown] {
        Tapped();
        if (shown) Tamber::UI::UIManager::ShowWindow(shown);
    });

    // The finish screen's line for what the launch discovered: between the ribbon and the reward, clear
    // of the buttons and the clip's line whatever the screen's height; in landscape over the ways on,
    // under the coins.
    Engine::Transform* finishSafe = finish.GetTransform().Find("SafeArea");
    // Without a child called "SafeArea" the line hangs from the screen's root instead.
    Engine::RectTransform& line = UiBox(scene, "DiscoveryLine", finishSafe ? *finishSafe : finish.GetTransform(),
                                        {0.5f, 1.0f}, {0.5f, 0.5f}, {900, 90}, {0, -455});
    Landscape(line, {1.0f, 1.0f}, {0.5f, 1.0f}, {480, 140}, {-300, -170});
    Engine::Text& discovered = Label(scene, "Discovery", line, "", 52, kCream);
    discovered.wrap = true;
    // Starts hidden and empty, so nothing shows for a launch that discovered nothing new.
    discovered.GetGameObject().SetActive(false);
    finish.book = &book;
    finish.discoveryView = &discovered;
    return book;
}

}  // namespace Fireworks::Content
