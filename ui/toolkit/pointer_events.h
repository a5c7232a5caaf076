#pragma once
// What the canvas tells the controls about one pointer (a finger, or the
// left mouse button): a press on the control, every move while it is held,
// the release, and a click when it is released over the control it pressed.
// A component takes part by implementing the interfaces it needs; an event
// goes to the nearest implementation at or above the control hit, so a
// label inside a button lets the button have its taps.
#include <cstdint>

#include "engine/math/vec.h"

namespace qv {

class SceneObject;

struct PointerEvent {
    int64_t pointerId = 0;
    // In the interface camera's world.
    Vec2 position;
    Vec2 pressPosition;
    // Movement since the previous event of this pointer.
    Vec2 delta;
    // The topmost control under the pointer now (null: none), and the one
    // under it when it went down.
    SceneObject* hit = nullptr;
    SceneObject* pressHit = nullptr;
    // The release is a cancellation (focus lost, the platform took the touch).
    bool canceled = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// The nearest drag handler at or above the control pressed follows the whole
// gesture: the press (OnPointerDragStart), every move, and the release or
// cancellation (OnPointerDragEnd), even after the press's click was
// cancelled (Canvas::CancelPress) — a scroll view takes a drag that starts
// on a button inside it this way.
class IPointerDragHandler {
public:
    virtual ~IPointerDragHandler() = default;
    virtual void OnPointerDragStart(const PointerEvent& /*e*/) {}
    virtual void OnPointerDrag(const PointerEvent& e) = 0;
    virtual void OnPointerDragEnd(const PointerEvent& /*e*/) {}
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    // Always follows the press this handler got, wherever the pointer is.
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // Only when the pointer is released over the control it pressed.
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// The mouse wheel over a control: goes to the nearest implementation at or
// above the topmost control under the mouse. `delta` is in wheel steps
// (positive y: away from the player, "up").
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(Vec2 delta, Vec2 position) = 0;
};

}  // namespace qv
