/*
 * Measures a drag in fractions of the screen and, if it was long and quick enough, fires one of
 * two events with a sign. OnBeginDrag stores the start point and time; OnEndDrag stores the end
 * and then runs CheckSwipeDistance, which reads those four fields. The start must therefore be
 * recorded before the end is judged.
 */
#include "game/stages/SwipePanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Fireworks {

glm::vec2 SwipePanel::Normalize(glm::vec2 screen) const {
    const Engine::Platform& platform = GetScene().GetPlatform();
    // A size of zero is raised to 1, so the divisions below stay defined.
    const float width = static_cast<float>(std::max(platform.ScreenWidth(), 1));
    const float height = static_cast<float>(std::max(platform.ScreenHeight(), 1));
    return {screen.x / width, screen.y / height};
}

float SwipePanel::Now() const { return static_cast<float>(GetScene().GetTime().time); }

void SwipePanel::OnBeginDrag(Engine::PointerEventData& data) {
    // From where the finger went down: the drag only begins past a small threshold,
    // and that stretch is part of the swipe the player made.
    swipeStartNormalizePosition = Normalize(data.pressPosition);
    // The clock starts when the drag is recognised, although the distance counts from the press.
    swipeStartTime = Now();
}

void SwipePanel::OnDrag(Engine::PointerEventData&) {}

void SwipePanel::OnEndDrag(Engine::PointerEventData& data) {
    swipeEndNormalizePosition = Normalize(data.position);
    swipeEndTime = Now();
    CheckSwipeDistance();
}

float SwipePanel::GetHorizontalDelta() const {
    return std::fabs(swipeEndNormalizePosition.x - swipeStartNormalizePosition.x);
}

float SwipePanel::GetVerticalDelta() const {
    return std::fabs(swipeEndNormalizePosition.y - swipeStartNormalizePosition.y);
}

void SwipePanel::CheckSwipeDistance() {
    // One axis is enough: at the default 0.1, a move of 0.15 by 0.02 passes, while 0.08 by 0.08 is
    // dropped.
    if (GetHorizontalDelta() < minSwipeDistance && GetVerticalDelta() < minSwipeDistance) return;
    if (swipeEndTime - swipeStartTime > maxSwipeTime) return;
    if (IsHorizontalSwipe())
        onSwipeHorizontal.Invoke(swipeEndNormalizePosition.x > swipeStartNormalizePosition.x ? 1 : -1);
    else
        onSwipeVertical.Invoke(swipeEndNormalizePosition.y > swipeStartNormalizePosition.y ? 1 : -1);
}

}  // namespace Fireworks
