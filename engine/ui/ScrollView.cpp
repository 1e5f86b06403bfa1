/*
 * Turns drag events into movement of a content rectangle, then lets it coast or spring back once
 * the drag ends. The drag handlers place the content straight from the pointer, while LateUpdate
 * measures the speed of that movement and, when no drag is followed, spends it as inertia or
 * elastic return. Both paths ask CalculateOffset how far the content lies outside the view and
 * finish in SetContentPosition, which holds locked axes still and raises the change event.
 * Rectangles are compared in screen pixels but positions are kept in content units, so
 * PixelsPerUnit converts between the two.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Engine {

namespace {

// The spring that pulls elastic content back: critically damped, reaching the target in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // A smoothTime of zero would divide by zero on the next line, so it is held to a tiny positive
    // value.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when this step reaches or passes the target from the side it started on. Landing
    // exactly there with no speed keeps the spring from swinging across.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        speed = 0.0f;
    }
    return output;
}

// Resistance that grows with how far the content is pulled past its end.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // The result grows with the pull but stays below viewSize. With a view of 100 and a pull of
    // 100 it is (1 - 1 / 1.55) * 100, about 35.5.
    const float stretched = (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretch < 0.0f ? -stretched : stretched;
}

}  // namespace

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* view = viewport.Get()) return view;
    return RectTransform::Of(&GetTransform());
}

// The parent's x scale serves both axes. A zero or negative scale becomes 1, because callers
// divide by the result.
float ScrollView::PixelsPerUnit() const {
    const Transform* parent = content ? content->Parent() : nullptr;
    const float scale = parent ? parent->LossyScale().x : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

ScrollView::Bounds ScrollView::CurrentBounds() const {
    Bounds b;
    const RectTransform* view = Viewport();
    if (!view || !content) return b;
    b.view = view->WorldRect();
    b.content = content->WorldRect();
    const glm::vec2 pivot = content->Pivot();
    // Content smaller than the view is treated as filling it, so a short list rests at its pivot
    // instead of being pushed to an edge. With a view from 0 to 100 and content 40 wide at x 30
    // with pivot 0.5, x drops by 60 * 0.5 to 0 and the width becomes 100, which leaves no offset
    // to correct.
    if (b.view.width > b.content.width) {
        b.content.x -= (b.view.width - b.content.width) * pivot.x;
        b.content.width = b.view.width;
    }
    if (b.view.height > b.content.height) {
        b.content.y -= (b.view.height - b.content.height) * pivot.y;
        b.content.height = b.view.height;
    }
    return b;
}

glm::vec2 ScrollView::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == EnMovementType::UNRESTRICTED || !content) return offset;
    const Bounds b = CurrentBounds();
    const float ppu = PixelsPerUnit();
    // A negative minOffset means a gap has opened at the low end, a positive maxOffset one at the
    // high end. With a view from 0 to 100, content from 0 to 300, one pixel per unit and a move of
    // 20, minOffset is -20 and is returned to undo the move. The 0.001 pixel tolerance keeps
    // rounding noise from counting as a gap.
    const auto axis = [&](float viewMin, float viewMax, float contentMin, float contentMax, float move) {
        const float minOffset = viewMin - (contentMin + move * ppu);
        const float maxOffset = viewMax - (contentMax + move * ppu);
        if (minOffset < -0.001f) return minOffset / ppu;
        if (maxOffset > 0.001f) return maxOffset / ppu;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(b.view.x, b.view.XMax(), b.content.x, b.content.XMax(), delta.x);
    if (vertical) offset.y = axis(b.view.y, b.view.YMax(), b.content.y, b.content.YMax(), delta.y);
    return offset;
}

// Callers must have checked content first. An unchanged position returns early, so listeners hear
// only of real movement.
void ScrollView::SetContentPosition(glm::vec2 position) {
    if (!horizontal) position.x = content->AnchoredPosition().x;
    if (!vertical) position.y = content->AnchoredPosition().y;
    if (position == content->AnchoredPosition()) return;
    content->SetAnchoredPosition(position);
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::StartFollowing(const PointerEventData& data) {
    pointerStart = data.position;
    contentStart = content->AnchoredPosition();
    following = true;
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) {
    if (IsActiveAndEnabled()) velocity = glm::vec2(0.0f);
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
    // Set before the enabled check, so that a drag begun while disabled can still be picked up by
    // OnDrag later.
    dragging = true;
    following = false;
    if (!IsActiveAndEnabled() || !content) return;
    velocity = glm::vec2(0.0f);
    StartFollowing(data);
}

void ScrollView::OnDrag(PointerEventData& data) {
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    if (!following) {
        StartFollowing(data);
        return;
    }
    // Worked out from where the drag started, not from the last event, so the rubber resistance
    // below does not pile up from one event to the next.
    glm::vec2 position = contentStart + (data.position - pointerStart) / PixelsPerUnit();
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == EnMovementType::ELASTIC) {
        const Bounds b = CurrentBounds();
        const float ppu = PixelsPerUnit();
        // The offset has already put the content back at its end; this returns a damped part of
        // the overshoot. Pulled 100 units past the end of a 100 unit view, the content shows about
        // 35.5 units of gap.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, b.view.width / ppu);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, b.view.height / ppu);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging = false;
    following = false;
}

void ScrollView::OnDisable() {
    velocity = glm::vec2(0.0f);
    following = false;
}

void ScrollView::LateUpdate() {
    if (!content) return;
    const float dt = GetScene().GetTime().unscaledDeltaTime;
    // Besides skipping empty frames, this protects the division by dt further down.
    if (dt <= 0.0f) return;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!IsDragging() && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) {
                velocity[axis] = 0.0f;
                continue;
            }
            if (movementType == EnMovementType::ELASTIC && offset[axis] != 0.0f) {
                float speed = velocity[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                velocity[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second however many frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.0f;
            }
        }
        // The content has not moved yet, so the correction is asked for the whole step from its
        // current position.
        if (movementType == EnMovementType::CLAMPED)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentPosition(position);
    }
    if (IsDragging() && inertia) {
        const glm::vec2 measured = (content->AnchoredPosition() - previousPosition) / dt;
        // Blends a tenth of a second's worth of movement so one jerky frame does not decide the
        // release speed. A frame of 0.02 s takes 20% of the difference; the cap at 1 prevents
        // overshooting on frames longer than 0.1 s.
        velocity += (measured - velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Recorded outside drags too, or the first dragged frame would measure a jump from an old
    // position.
    previousPosition = content->AnchoredPosition();
}

glm::vec2 ScrollView::NormalizedPosition() const {
    glm::vec2 result(0.0f);
    if (!content) return result;
    const Bounds b = CurrentBounds();
    const auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        const float hidden = contentSize - viewSize;
        // With nothing hidden there is no range to divide by, so the answer is just one end or the
        // other. While elastic content is overstretched, the division below can give values
        // outside 0 to 1.
        if (hidden <= 0.001f) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        return (viewMin - contentMin) / hidden;
    };
    result.x = axis(b.view.x, b.view.width, b.content.x, b.content.width);
    result.y = axis(b.view.y, b.view.height, b.content.y, b.content.height);
    return result;
}

void ScrollView::SetNormalizedPosition(glm::vec2 value) {
    if (!content) return;
    const Bounds b = CurrentBounds();
    const float ppu = PixelsPerUnit();
    glm::vec2 position = content->AnchoredPosition();
    if (horizontal) {
        // The inverse of NormalizedPosition: with the view at 0, 200 pixels hidden and a value of
        // 0.25, the content's low edge belongs at -50. The speed is cleared so that coasting does
        // not carry it off again.
        const float wantedMin = b.view.x - value.x * (b.content.width - b.view.width);
        position.x += (wantedMin - b.content.x) / ppu;
        velocity.x = 0.0f;
    }
    if (vertical) {
        const float wantedMin = b.view.y - value.y * (b.content.height - b.view.height);
        position.y += (wantedMin - b.content.y) / ppu;
        velocity.y = 0.0f;
    }
    SetContentPosition(position);
}

}  // namespace Engine
