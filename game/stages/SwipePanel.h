#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace Fireworks {

// Turns drags on its UI rectangle into swipes: quick enough and long enough
// along one axis, reported along the axis that travelled further (vertical
// on a tie) with its direction, +1 right or up, -1 left or down.
class SwipePanel : public Engine::Component,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    float minSwipeDistance = 0.1f;  // fraction of the screen width (horizontal) or height (vertical)
    float maxSwipeTime = 0.3f;      // seconds; exactly this long still counts

    float swipeStartTime = 0.0f;
    float swipeEndTime = 0.0f;
    glm::vec2 swipeStartNormalizePosition{0.0f};  // 0..1 across the screen, y up
    glm::vec2 swipeEndNormalizePosition{0.0f};

    Engine::Event<std::int32_t> onSwipeHorizontal;
    Engine::Event<std::int32_t> onSwipeVertical;

    void OnBeginDrag(Engine::PointerEventData& data) override;
    // Nothing to do; it is here so that the drag's start and end are delivered.
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    void CheckSwipeDistance();
    float GetHorizontalDelta() const;
    float GetVerticalDelta() const;
    bool IsHorizontalSwipe() const { return GetHorizontalDelta() > GetVerticalDelta(); }
    glm::vec2 Normalize(glm::vec2 screen) const;
    float Now() const;
};

}  // namespace Fireworks
