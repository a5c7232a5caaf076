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

class IPointerDragHandler {
public:
    virtual ~IPointerDragHandler() = default;
    virtual void OnPointerDrag(const PointerEvent& e) = 0;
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

}  // namespace qv
