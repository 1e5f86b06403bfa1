#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine {

// Pointer handler interfaces. A component implements the ones it wants; the
// event system sends each event to the nearest active object up the tree from
// the hit whose enabled components implement it (enter and exit go to every
// object whose hover state changed). The destructors are protected: nothing
// is ever deleted through an interface.

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Sent to the object the press went down on, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Sent when a press is released over the same click handler it went down on and never became a drag.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// Sent at the press to the object that would take a drag (a scroll view stops its inertia there).
class IInitializePotentialDragHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

protected:
    ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& data) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;

protected:
    ~IEndDragHandler() = default;
};

}  // namespace Engine
