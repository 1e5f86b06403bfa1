#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Scrolls a content rectangle inside a viewport by dragging: the content
// follows the pointer, keeps moving with decelerating inertia after release,
// and is held to the viewport (elastically or hard). Drag events may come
// from the event system or be forwarded by another component with the same
// data (strip cells do). While the component is disabled it neither follows
// a drag nor coasts; enabled again mid-drag, it follows on from where the
// pointer is then, without a jump.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class EnMovementType { UNRESTRICTED, ELASTIC, CLAMPED };

    Ref<RectTransform> content;
    // Empty: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    // A horizontal strip by default.
    bool horizontal = true;
    bool vertical = false;
    EnMovementType movementType = EnMovementType::ELASTIC;
    // Seconds the content takes to spring back inside when ELASTIC; 0.1 by default.
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second; 0.135 by default.
    float decelerationRate = 0.135f;
    // Raised with the normalised position whenever the content moves.
    Event<glm::vec2> onValueChanged;

    // Content units per second.
    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    void StopMovement() { velocity = glm::vec2(0.0f); }
    // Per axis: 0 shows the content's left (bottom) end, 1 its right (top) end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition({value, NormalizedPosition().y}); }
    // Following a drag right now.
    bool IsDragging() const { return dragging && following; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Rect view;     // screen pixels
        Rect content;  // screen pixels, widened to the view when smaller (about the content's pivot)
    };
    RectTransform* Viewport() const;
    float PixelsPerUnit() const;
    Bounds CurrentBounds() const;
    // How far (content units) the content must move to sit inside the view after moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    void StartFollowing(const PointerEventData& data);

    glm::vec2 velocity{0.0f};
    glm::vec2 pointerStart{0.0f};
    glm::vec2 contentStart{0.0f};
    glm::vec2 previousPosition{0.0f};
    bool dragging = false;   // a drag is in progress (begun and not ended)
    bool following = false;  // ... and the content is tracking it from pointerStart
};

}  // namespace Engine
