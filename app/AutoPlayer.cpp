#include "app/AutoPlayer.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "content/PlayerNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/UIManager.h"
#include "framework/ui/UIViewData.h"

namespace App {

namespace {

namespace Names = Fireworks::Content::PlayerNames;

// Time for a screen's fade and camera flight before the player looks at it.
constexpr int kSettleFrames = 100;
// A pause after each gesture, as a person would make; long enough for a dropped item to settle.
constexpr int kBreathFrames = 45;
// A button that leaves its screen is tapped once; only if the screen is still
// up this long afterwards is it tapped again (as a person would, once it is
// plain that the first tap was lost).
constexpr int kLeaveRetryFrames = 300;

glm::vec2 CenterOf(const Engine::GameObject& object) {
    if (const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object.GetTransform()))
        return rect->WorldRect().Center();
    return glm::vec2(object.GetTransform().Position());
}

bool Shown(const Engine::Button* button) {
    return button && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable();
}

Engine::Button* ButtonNamed(Engine::GameObject& root, std::string_view name) {
    for (auto* button : root.GetComponentsInChildren<Engine::Button>())
        if (button->GetGameObject().Name() == name && Shown(button)) return button;
    return nullptr;
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The window in front: windows are the views named "…Window" that are showing.
Engine::GameObject* FrontWindow(const Engine::Scene& scene) {
    Engine::GameObject* front = nullptr;
    for (auto* view : scene.FindObjectsOfType<Tamber::UI::UIViewData>())
        if (EndsWith(view->GetGameObject().Name(), Names::kWindowSuffix)) front = &view->GetGameObject();
    return front;
}

bool PriceShown(const Engine::Transform& cell) {
    for (const char* badge : {Names::kPriceAd, Names::kPriceMoney})
        if (const Engine::Transform* price = cell.Find(badge); price && price->GetGameObject().ActiveSelf())
            return true;
    return false;
}

}  // namespace

void AutoPlayer::BeforeTick(Engine::Scene& scene) {
    if (steps.empty()) Plan(scene);
    if (steps.empty()) return;
    const Step step = steps.front();
    steps.pop_front();
    switch (step.kind) {
        case EnKind::DOWN:
            scene.Events().PointerDown(step.position);
            break;
        case EnKind::MOVE:
            scene.Events().PointerMove(step.position);
            break;
        case EnKind::UP:
            scene.Events().PointerUp(step.position);
            break;
        case EnKind::WAIT:
            break;
    }
}

void AutoPlayer::PlanTap(glm::vec2 at, std::string action) {
    steps.push_back({EnKind::DOWN, at});
    steps.push_back({EnKind::UP, at});
    lastAction = std::move(action);
    PlanWait(kBreathFrames);
}

void AutoPlayer::PlanTap(const Engine::Button& button) {
    PlanTap(CenterOf(button.GetGameObject()), "tap " + button.GetGameObject().Name());
}

void AutoPlayer::PlanGesture(std::initializer_list<glm::vec2> path, int framesPerLeg, int holdFrames,
                             std::string action) {
    const glm::vec2* previous = nullptr;
    for (const glm::vec2& point : path) {
        if (!previous) {
            steps.push_back({EnKind::DOWN, point});
        } else {
            for (int i = 1; i <= framesPerLeg; ++i)
                steps.push_back({EnKind::MOVE, *previous + (point - *previous) * (static_cast<float>(i) /
                                                                                  static_cast<float>(framesPerLeg))});
        }
        previous = &point;
    }
    for (int i = 0; i < holdFrames; ++i) steps.push_back({EnKind::MOVE, *previous});
    steps.push_back({EnKind::UP, *previous});
    lastAction = std::move(action);
    PlanWait(kBreathFrames);
}

void AutoPlayer::PlanWait(int frames) {
    for (int i = 0; i < frames; ++i) steps.push_back({EnKind::WAIT});
}

bool AutoPlayer::PlanTakeFromStrip(Engine::GameObject& screen, bool unlockFirst) {
    Engine::Transform* strip = screen.GetTransform().Find(Names::kStrip);
    Engine::Transform* cells = strip ? strip->Find(Names::kStripCells) : nullptr;
    const auto* stripRect = strip ? dynamic_cast<const Engine::RectTransform*>(strip) : nullptr;
    if (!cells || !stripRect) return false;
    const Engine::Rect visible = stripRect->WorldRect();
    std::vector<std::size_t> free, locked;
    for (std::size_t i = 0; i < cells->ChildCount(); ++i) {
        const Engine::Transform& cell = cells->GetChild(i);
        const glm::vec2 at = CenterOf(cell.GetGameObject());
        if (!cell.GetGameObject().ActiveInHierarchy() || at.x < visible.x + visible.width * 0.05f ||
            at.x > visible.XMax() - visible.width * 0.05f)
            continue;
        (PriceShown(cell) ? locked : free).push_back(i);
    }
    if (free.empty() && locked.empty()) return false;
    if ((unlockFirst || free.empty()) && !locked.empty()) {
        // Ad locks open with a tap; a money lock opens when the wallet allows, else the counter shakes.
        const std::size_t pick = locked[static_cast<std::size_t>(random.Range(0, static_cast<int>(locked.size())))];
        PlanTap(CenterOf(cells->GetChild(pick).GetGameObject()), "unlock cell " + std::to_string(pick));
        return true;
    }
    if (free.empty()) {
        const float by = visible.width * (random.Value() < 0.5f ? 0.4f : -0.4f);
        const glm::vec2 from = visible.Center();
        PlanGesture({from, from + glm::vec2(by, 0.0f)}, 12, 0, "scroll strip");
        return true;
    }
    const std::size_t pick = free[static_cast<std::size_t>(random.Range(0, static_cast<int>(free.size())))];
    const glm::vec2 from = CenterOf(cells->GetChild(pick).GetGameObject());
    // Over the table: the middle of the screen, a little above centre.
    const glm::vec2 size(static_cast<float>(screen.GetScene().GetPlatform().ScreenWidth()),
                         static_cast<float>(screen.GetScene().GetPlatform().ScreenHeight()));
    const glm::vec2 table = size * glm::vec2(0.5f + random.Range(-0.08f, 0.08f), 0.52f);
    const glm::vec2 above = from + glm::vec2(0.0f, visible.height * 0.8f);
    PlanGesture({from, above, table}, 10, 8, "drag cell " + std::to_string(pick));
    return true;
}

void AutoPlayer::PlanStir(Engine::Scene& scene) {
    const glm::vec2 size(static_cast<float>(scene.GetPlatform().ScreenWidth()),
                         static_cast<float>(scene.GetPlatform().ScreenHeight()));
    const glm::vec2 middle = size * glm::vec2(0.5f, 0.55f);
    // Quick short flicks: the first one down lowers the spoon, then side to side.
    const glm::vec2 flick =
        stirs == 0 ? glm::vec2(0.0f, -0.12f * size.y) : glm::vec2((stirs % 2 == 1 ? 0.15f : -0.15f) * size.x, 0.0f);
    PlanGesture({middle - flick * 0.5f, middle + flick * 0.5f}, 5, 0, stirs == 0 ? "lower the spoon" : "stir");
    stirs++;
}

void AutoPlayer::Plan(Engine::Scene& scene) {
    const auto* current = Tamber::UI::UIManager::CurrentScreen().Get();
    if (!current) return;
    Engine::GameObject& screen = current->GetGameObject();
    if (screen.Name() != lastScreen) {
        lastScreen = screen.Name();
        framesOnScreen = 0;
        stirs = 0;
        doneOnScreen = false;
        leftAt = -1;
    }
    if (++framesOnScreen < kSettleFrames) return;

    if (Engine::GameObject* window = FrontWindow(scene)) {
        // The no-room window leads to the storage; any other window is closed.
        Engine::Button* pick = nullptr;
        for (auto* button : window->GetComponentsInChildren<Engine::Button>())
            if (Shown(button) && (!pick || button->GetGameObject().Name() != Names::kButtonClose)) pick = button;
        if (pick) PlanTap(*pick);
        // A window answers the tap that opened it; the screen beneath is not being left.
        leftAt = -1;
        return;
    }

    const std::string& name = screen.Name();
    // The way off a screen takes a stage change and a fade, during which the
    // screen stays up: waiting, not tapping again.
    const bool leaving = leftAt >= 0 && framesOnScreen - leftAt < kLeaveRetryFrames;
    if (name == Names::kStartScreen) {
        if (Engine::Button* start = ButtonNamed(screen, Names::kButtonStart); start && !leaving) {
            PlanTap(*start);
            leftAt = framesOnScreen;
        }
        return;
    }
    if (Engine::Button* next = ButtonNamed(screen, Names::kButtonContinue)) {
        PlanTap(*next);
        return;
    }
    if (name == Names::kSelectTubeScreen || name == Names::kSelectCapScreen || name == Names::kFillingScreen) {
        if (!PlanTakeFromStrip(screen, random.Value() < 0.15f)) PlanWait(kBreathFrames);
        return;
    }
    if (name == Names::kMixingScreen) {
        PlanStir(scene);
        return;
    }
    if (name == Names::kLaunchScreen) {
        for (auto* button : screen.GetComponentsInChildren<Engine::Button>())
            if (Shown(button) && button->GetGameObject().Name() != Names::kButtonMenu) {
                PlanTap(*button);
                launches++;
                return;
            }
        return;
    }
    if (name == Names::kStorageScreen && !doneOnScreen) {
        // One firework per visit: mostly sold (which makes room), sometimes sent up again.
        if (Engine::Button* sell = ButtonNamed(screen, Names::kButtonSell)) {
            Engine::Button* again = ButtonNamed(screen, Names::kButtonLaunch);
            PlanTap(again && random.Value() < 0.3f ? *again : *sell);
            doneOnScreen = true;
            return;
        }
        std::vector<Engine::Button*> filled;
        for (auto* button : screen.GetComponentsInChildren<Engine::Button>())
            if (Shown(button) && button->GetGameObject().Name().rfind(Names::kShelfPrefix, 0) == 0)
                filled.push_back(button);
        if (!filled.empty()) {
            PlanTap(*filled[static_cast<std::size_t>(random.Range(0, static_cast<int>(filled.size())))]);
            return;
        }
    }
    if (name == "FinishLaunchScreen" && saveClips && !leaving) {
        // One clip per launch, and the screen stays until it is written (and a moment after, to be seen).
        if (Engine::Button* clip = ButtonNamed(screen, "ButtonClip"); clip && !doneOnScreen) {
            PlanTap(*clip);
            doneOnScreen = true;
            clipShown = false;
            return;
        }
        const Engine::Transform* label = nullptr;
        for (auto* button : screen.GetComponentsInChildren<Engine::Button>())
            if (button->GetGameObject().Name() == "ButtonClip") label = button->GetTransform().Find("Label");
        const auto* caption = label ? label->GetGameObject().GetComponent<Engine::Text>() : nullptr;
        if (doneOnScreen && caption && caption->text.rfind("Saving", 0) == 0) {
            PlanWait(kBreathFrames);
            return;
        }
        if (doneOnScreen && !clipShown) {
            clipShown = true;
            PlanWait(2 * kBreathFrames);
            return;
        }
    }
    // Anywhere else (the finish, the storage, the areas) the way on is the menu.
    if (Engine::Button* menu = ButtonNamed(screen, Names::kButtonMenu); menu && !leaving) {
        PlanTap(*menu);
        leftAt = framesOnScreen;
    }
}

}  // namespace App
