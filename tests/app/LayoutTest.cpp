// Every screen laid out on the shapes players hold: tall and short phones,
// tablets, landscape windows, with and without cut-outs. The scripted player
// walks the road of a firework through the pointer; the test adds the menus
// and the shelf pop-up, and looks at what can be tapped whenever the view in
// front has settled.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "content/GameScene.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"
#include "game/stages/BurstPreview.h"
#include "game/stages/StageFilling.h"
#include "game/stages/StagesManager.h"
#include "tests/support/FakeClipRecorder.h"
#include "tests/support/PointerDriver.h"
#include "tests/support/SceneFixture.h"

namespace {

using Engine::Rect;

struct Shape {
    const char* name;
    int width, height;
    float left = 0, top = 0, right = 0, bottom = 0;  // cut-outs, pixels
};

// The phone a canvas unit is measured on: 1080 units over a 405 dp screen.
constexpr float kUnitsPerDp = 1080.0f / 405.0f;
constexpr float kMinTarget = 48.0f * kUnitsPerDp;  // 128 units: 64 px at 540 px wide
constexpr float kMinText = 32.0f;                  // units: about 12 pt, 16 px at 540 px wide
constexpr float kSlack = 0.5f;                     // pixels of rounding

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.XMax() <= outer.XMax() + kSlack &&
           inner.YMax() <= outer.YMax() + kSlack;
}

Rect Intersection(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    return {x, y, std::max(0.0f, std::min(a.XMax(), b.XMax()) - x), std::max(0.0f, std::min(a.YMax(), b.YMax()) - y)};
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// Whether the object and everything above it are at their resting scale (not popping in or out).
bool AtRest(const Engine::Transform& t) {
    for (const Engine::Transform* at = &t; at; at = at->Parent()) {
        const glm::vec3 s = at->LocalScale();
        if (std::abs(s.x - 1.0f) > 1e-3f || std::abs(s.y - 1.0f) > 1e-3f) {
            // The canvas root carries the canvas scale.
            if (at->Parent() == nullptr) return true;
            return false;
        }
    }
    return true;
}

class LayoutTest : public TestSupport::SceneFixture, public testing::WithParamInterface<Shape> {
protected:
    LayoutTest() {
        const Shape& shape = GetParam();
        Engine::Platform& platform = scene->GetPlatform();
        platform.SetScreenSize(shape.width, shape.height);
        platform.SetSafeAreaInsets(shape.left, shape.top, shape.right, shape.bottom);
        // A recorder that makes clips, so that the finish screen's clip button can be tapped and is checked.
        platform.SetClipRecorder(std::make_unique<TestSupport::FakeClipRecorder>(clips));
        Fireworks::Content::BuildGameScene(*scene);
        canvas = scene->FindFirstObjectOfType<Engine::Canvas>();
    }

    struct Element {
        std::string name;
        Rect rect;  // what the pointer can hit
        Rect full;  // before a strip's mask cuts it
        const Engine::GameObject* object;
        int layer;  // what lies over what: the screen, a pop-up on it, a window over both
    };

    std::string Front() const {
        const auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
        return screen ? screen->GetGameObject().Name() : "";
    }
    Engine::GameObject* Window() const {
        for (const char* name : {"SettingsWindow", "NotPlaceWindow", "OrdersWindow", "ShareWindow", "BookWindow"})
            if (Engine::GameObject* window = scene->Find(name); window && window->ActiveInHierarchy()) return window;
        return nullptr;
    }
    // Nothing is fading (the root fade group takes input again) and the camera has arrived,
    // so what follows the 3D view stands where the player sees it.
    bool Settled() const {
        const auto* group = canvas->GetGameObject().GetComponent<Engine::FadeGroup>();
        const auto* brain = scene->FindFirstObjectOfType<Engine::CameraBrain>();
        return (!group || group->Interactable()) && (!brain || !brain->IsBlending());
    }

    // A button's rectangle as the pointer finds it: cut to the masks above it; empty when masked out.
    static Rect HitRect(const Engine::RectTransform& rect) {
        Rect r = rect.WorldRect();
        for (const Engine::Transform* at = rect.Parent(); at; at = at->Parent())
            if (at->GetGameObject().GetComponent<Engine::RectMask>())
                r = Intersection(r, static_cast<const Engine::RectTransform*>(at)->WorldRect());
        return r;
    }

    void Collect(const Engine::GameObject& root, int layer, std::vector<Element>& out) const {
        for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>()) {
            const auto* rect = dynamic_cast<const Engine::RectTransform*>(&button->GetTransform());
            if (!rect || !button->IsInteractable() || !AtRest(*rect)) continue;
            const Rect hit = HitRect(*rect);
            if (hit.width <= 1.0f || hit.height <= 1.0f) continue;  // scrolled out of its strip
            // A shelf's pop-up lies over the shelves like a window over the screen.
            const Engine::Transform* parent = rect->Parent();
            const bool popUp = parent && parent->GetGameObject().Name() == "ContextButtons";
            out.push_back({Front() + "/" + button->GetGameObject().Name(), hit, rect->WorldRect(),
                           &button->GetGameObject(), layer + (popUp ? 1 : 0)});
        }
        for (Engine::ScrollView* strip : root.GetComponentsInChildren<Engine::ScrollView>())
            if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&strip->GetTransform()))
                out.push_back({Front() + "/" + strip->GetGameObject().Name(), rect->WorldRect(), rect->WorldRect(),
                               &strip->GetGameObject(), layer});
    }

    // Where a label's letters are, in screen pixels: its lines, not its (often wider) rectangle.
    static Rect Ink(const Engine::Text& text) {
        const auto* rect = text.GetRectTransform();
        const std::vector<Engine::TextLine>& lines = text.Lines();
        if (!rect || lines.empty()) return {};
        const Rect local = rect->Rect();
        const Rect world = rect->WorldRect();
        float left = lines.front().origin.x, right = left;
        for (const Engine::TextLine& line : lines) {
            left = std::min(left, line.origin.x);
            right = std::max(right, line.origin.x + line.width);
        }
        const float ascent = text.GetFont().Ascent(text.fontSize);
        const float top = lines.front().origin.y + ascent;
        const float bottom = lines.back().origin.y + ascent - text.LineHeight();
        const float sx = world.width / std::max(local.width, 1e-3f), sy = world.height / std::max(local.height, 1e-3f);
        return {world.x + (left - local.x) * sx, world.y + (bottom - local.y) * sy, (right - left) * sx,
                (top - bottom) * sy};
    }
    static bool OnAButton(const Engine::Transform& at) {
        for (const Engine::Transform* t = &at; t; t = t->Parent())
            if (t->GetGameObject().GetComponent<Engine::Button>()) return true;
        return false;
    }

    // Records each fault once, in the state it was first seen in.
    void Fault(const std::string& key, const std::string& text) {
        if (faults.insert(key).second) ADD_FAILURE() << GetParam().name << ": " << text;
    }

    void CheckNow() {
        const float scale = canvas->ScaleFactor();
        const Engine::Platform& platform = scene->GetPlatform();
        const Rect screen{0, 0, static_cast<float>(platform.ScreenWidth()),
                          static_cast<float>(platform.ScreenHeight())};
        const Rect safe = platform.SafeArea();
        std::vector<Element> elements;
        std::vector<const Engine::GameObject*> roots;
        if (Engine::GameObject* window = Window()) {
            Collect(*window, 2, elements);
            roots.push_back(window);
        } else if (const auto* front = Tamber::UI::UIManager::CurrentScreen().Get()) {
            Collect(front->GetGameObject(), 0, elements);
            roots.push_back(&front->GetGameObject());
        }
        if (Engine::GameObject* header = scene->Find("HeaderSafeArea")) {
            Collect(*header, 0, elements);
            roots.push_back(header);
        }
        ++checks;
        for (const Element& e : elements) {
            if (!Inside(e.rect, screen))
                Fault(e.name + "screen", e.name + " leaves the screen: " + Describe(e.rect));
            else if (!Inside(e.rect, safe))
                Fault(e.name + "safe", e.name + " leaves the safe area " + Describe(safe) + ": " + Describe(e.rect));
            if (std::min(e.full.width, e.full.height) < kMinTarget * scale - kSlack &&
                !e.object->GetComponent<Engine::ScrollView>())
                Fault(e.name + "size", e.name + " is smaller than 48 dp: " + Describe(e.full));
        }
        for (std::size_t i = 0; i < elements.size(); ++i)
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const Element& a = elements[i];
                const Element& b = elements[j];
                if (a.layer != b.layer) continue;
                const Engine::Transform& ta = a.object->GetTransform();
                const Engine::Transform& tb = b.object->GetTransform();
                if (ta.IsChildOf(tb) || tb.IsChildOf(ta)) continue;  // a cell in its strip
                const Rect both = Intersection(a.rect, b.rect);
                if (both.width > 1.0f && both.height > 1.0f)
                    Fault(a.name + "|" + b.name,
                          a.name + " " + Describe(a.rect) + " overlaps " + b.name + " " + Describe(b.rect));
            }
        CheckPreview(elements, safe);
        for (const Engine::GameObject* root : roots)
            for (Engine::Text* text : root->GetComponentsInChildren<Engine::Text>()) {
                if (text->text.empty() || !AtRest(text->GetTransform())) continue;
                const std::string name =
                    Front() + "/" + text->GetGameObject().GetTransform().Parent()->GetGameObject().Name();
                if (text->fontSize < kMinText) Fault(name + "text", name + " writes \"" + text->text + "\" too small");
                // A strip's mask keeps what scrolls out of it from showing.
                const Rect r = HitRect(*text->GetRectTransform());
                if (r.width > 1.0f && r.height > 1.0f && !Inside(r, screen))
                    Fault(name + "textout", name + " \"" + text->text + "\" leaves the screen");
                // A label on a button fits inside it.
                const Engine::Transform* parent = text->GetTransform().Parent();
                if (parent && parent->GetGameObject().GetComponent<Engine::Button>() &&
                    text->PreferredWidth() * scale >
                        static_cast<const Engine::RectTransform*>(parent)->WorldRect().width)
                    Fault(name + "fit", "\"" + text->text + "\" does not fit its button " + name);
                // Words of their own lie beside the buttons, never over one.
                if (OnAButton(text->GetTransform())) continue;
                const Rect ink = Ink(*text);
                for (const Element& e : elements) {
                    if (e.object->GetComponent<Engine::ScrollView>()) continue;
                    const Rect both = Intersection(ink, e.rect);
                    if (both.width > 1.0f && both.height > 1.0f)
                        Fault(name + "over" + e.name,
                              "\"" + text->text + "\" " + Describe(ink) + " lies over " + e.name + " " + Describe(e.rect));
                }
            }
    }

    // The window of sky on the filling screen covers nothing the player needs: no
    // button, strip or words of its screen, and neither the container nor the
    // spot the cups pour from.
    void CheckPreview(const std::vector<Element>& elements, const Rect& safe) {
        const auto* screen = Tamber::UI::UIManager::CurrentScreen().Get();
        const auto* preview = screen ? screen->GetGameObject().GetComponent<Fireworks::BurstPreview>() : nullptr;
        if (Window() || !preview || !preview->window || !preview->window->GetGameObject().ActiveInHierarchy()) return;
        const Rect sky = preview->window->WorldRect();
        const std::string name = Front() + "/BurstPreview";
        if (!Inside(sky, safe)) Fault(name + "safe", name + " leaves the safe area: " + Describe(sky));
        for (const Element& e : elements) {
            const Rect both = Intersection(e.rect, sky);
            if (both.width > 1.0f && both.height > 1.0f)
                Fault(name + "|" + e.name, name + " " + Describe(sky) + " covers " + e.name + " " + Describe(e.rect));
        }
        for (Engine::Text* text : screen->GetGameObject().GetComponentsInChildren<Engine::Text>()) {
            if (text->text.empty()) continue;
            const Rect both = Intersection(text->GetRectTransform()->WorldRect(), sky);
            if (both.width > 1.0f && both.height > 1.0f)
                Fault(name + "|" + text->text, name + " covers \"" + text->text + "\"");
        }
        const auto* camera = Engine::Camera::Main(*scene);
        const auto* filling = scene->FindFirstObjectOfType<Fireworks::StageFilling>();
        const Engine::Transform* container = filling ? filling->CurrentPowderChargeContainer() : nullptr;
        const Engine::GameObject* pour = scene->Find("CupPourSpot");
        const Engine::Transform* spots[] = {container, pour ? &pour->GetTransform() : nullptr};
        for (const Engine::Transform* spot : spots) {
            if (!camera || !spot) continue;
            const glm::vec3 at = camera->WorldToScreenPoint(spot->Position());
            // A margin for the size of the container and the cup around their points.
            const float margin = 0.06f * static_cast<float>(scene->GetPlatform().ScreenWidth());
            const Rect near{at.x - margin, at.y - margin, 2.0f * margin, 2.0f * margin};
            const Rect both = Intersection(near, sky);
            if (at.z > 0.0f && both.width > 0.0f && both.height > 0.0f)
                Fault(
                    name + "|" + spot->GetGameObject().Name(),
                    name + " " + Describe(sky) + " covers the " + spot->GetGameObject().Name() + " " + Describe(near));
        }
    }

    // Steps frames, checking whenever the view in front has been settled for a moment.
    void Play(int frames, App::AutoPlayer* player = nullptr, const std::string& until = "") {
        for (int frame = 0; frame < frames; ++frame) {
            if (!until.empty() && Front() == until) return;
            if (player) player->BeforeTick(*scene);
            scene->Tick(kFrame);
            const std::string front = Front() + (Window() ? Window()->Name() : "");
            if (front != lastFront) {
                lastFront = front;
                settledFrames = 0;
            }
            if (!Settled())
                settledFrames = 0;
            else if (++settledFrames % 30 == 0)
                CheckNow();
        }
    }
    void TapButton(const std::string& holder, const std::string& name) {
        Engine::GameObject* root = scene->Find(holder);
        ASSERT_NE(root, nullptr) << holder;
        for (auto* button : root->GetComponentsInChildren<Engine::Button>())
            if (button->GetGameObject().Name() == name) {
                EXPECT_TRUE(TestSupport::TapButton(*scene, *button)) << GetParam().name << ": " << name;
                return;
            }
        ADD_FAILURE() << "no " << name << " on " << holder;
    }

    TestSupport::FakeClipRecorder::Log clips;
    Engine::Canvas* canvas = nullptr;
    std::set<std::string> faults;
    std::string lastFront;
    int settledFrames = 0;
    int checks = 0;
};

TEST_P(LayoutTest, NothingTappableLeavesTheScreenOrTheSafeAreaOrOverlapsOrIsTooSmall) {
    // The road of one firework: every crafting screen, the launch and the finish.
    App::AutoPlayer player(7);
    Play(60 * 90, &player, "FinishLaunchScreen");
    ASSERT_EQ(Front(), "FinishLaunchScreen");
    Play(90);
    TapButton("FinishLaunchScreen", "ButtonShare");
    Play(90);
    ASSERT_NE(Window(), nullptr);
    TapButton("ShareWindow", "ButtonClose");
    Play(60);
    TapButton("FinishLaunchScreen", "ButtonMenu");
    Play(120);
    ASSERT_EQ(Front(), "StartScreen");

    TapButton("StartScreen", "ButtonSettings");
    Play(90);
    ASSERT_NE(Window(), nullptr);
    TapButton("SettingsWindow", "ButtonClose");
    Play(60);
    TapButton("StartScreen", "ButtonOrders");
    Play(90);
    ASSERT_NE(Window(), nullptr);
    TapButton("OrdersWindow", "ButtonClose");
    Play(60);
    TapButton("StartScreen", "ButtonBook");
    Play(90);
    ASSERT_NE(Window(), nullptr);
    TapButton("BookWindow", "ButtonClose");
    Play(60);
    Engine::Transform* notPlace = canvas->GetTransform().Find("NotPlaceWindow");
    ASSERT_NE(notPlace, nullptr);
    Tamber::UI::UIManager::ShowWindow(notPlace->GetGameObject().GetComponent<Tamber::UI::UIViewData>());
    Play(90);
    Tamber::UI::UIManager::HideWindow();
    Play(60);

    // The shelves, with the pop-up of the firework just shelved.
    TapButton("StartScreen", "ButtonStorage");
    Play(150);
    ASSERT_EQ(Front(), "StorageScreen");
    TapButton("StorageScreen", "Shelf0");
    Play(90);
    Engine::Transform* shelf = scene->Find("StorageScreen")->GetTransform().Find("Shelves")->Find("Shelf0");
    ASSERT_NE(shelf, nullptr);
    Engine::Transform* popUp = shelf->Find("ContextButtons");
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->GetGameObject().ActiveInHierarchy());
    // The pop-up leaves its firework in sight.
    const Rect shelfRect = static_cast<Engine::RectTransform*>(shelf)->WorldRect();
    const Rect popUpRect = static_cast<Engine::RectTransform*>(popUp)->WorldRect();
    const Rect covered = Intersection(shelfRect, popUpRect);
    EXPECT_FALSE(covered.width > 1.0f && covered.height > 1.0f)
        << GetParam().name << ": the pop-up " << Describe(popUpRect) << " covers its shelf " << Describe(shelfRect);
    TapButton("StorageScreen", "ButtonArea");
    Play(150);
    EXPECT_EQ(Front(), "AreaScreen");
    EXPECT_GE(checks, 10) << "the views never settled";
}

const Shape kShapes[] = {
    {"Portrait4x3", 1536, 2048},
    {"Portrait4x3CutOuts", 1536, 2048, 0, 60, 0, 40},
    {"Portrait16x9", 1080, 1920},
    {"Portrait16x9CutOuts", 1080, 1920, 0, 120, 0, 90},
    {"Portrait20x9", 1080, 2400},
    {"Portrait20x9CutOuts", 1080, 2400, 0, 150, 0, 100},
    {"Portrait22x9", 1080, 2640},
    {"Portrait22x9CutOuts", 1080, 2640, 30, 160, 30, 110},
    {"SmallPhoneWithAHomeBand", 540, 960, 0, 120, 0, 60},
    {"Landscape16x9", 1920, 1080},
    {"Landscape16x9CutOuts", 1920, 1080, 110, 0, 110, 60},
};

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
