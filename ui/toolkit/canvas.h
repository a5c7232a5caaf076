#pragma once
// The root of one interface: its rectangle in the interface camera's world
// (the canvas rectangle of the screen fit), the layout of the controls under
// it, the pointers and the keyboard focus. Every state of the interface —
// which control a pointer pressed, which one has the focus — lives here, so
// each window's interface is independent of every other.
//
// The canvas's object is placed at the rectangle's centre. The controls are
// the objects below it with a RectLayout; an object without one ends the
// interface there (its subtree is neither laid out nor hit). Draw order is a
// pre-order walk with siblings in order of SortOrder, then sibling index;
// the canvas gives each control's visuals their order from it (BaseOrder
// first), so what is drawn on top is what the pointer hits first.
//
// Each frame (FrameUpdate, or Update by hand) with an input state bound:
//   1. layout pass (only the rectangles that changed and those whose parent
//      rectangle did; hidden controls too, so they show up in place)
//   2. the touches of the frame: press, drag, release, click
//   3. keys: Tab / arrows move the focus, Enter / Space submit the focused
//      control, Escape (or the platform's back) raises OnBack
//   4. a second layout pass for what the handlers changed
//
// Touch positions are screen pixels, turned into the canvas's world by the
// bound camera (without one they are taken as world points already).
//
// The layout pass also puts every control on the canvas object's layer
// (UiLayer for the game's interface), and hands the visuals the alpha of the
// canvas groups and the clip rectangle of the masks above them. The hit
// test leaves out what lies outside a mask above it and what a canvas group
// that does not block raycasts holds.
//
// A focused control that captures the keyboard (a text field) gets the keys
// of the frame first; then only Tab moves the focus and Escape goes back.
// The mouse wheel goes to the nearest IScrollHandler above the control under
// the mouse.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/event.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/rect.h"
#include "ui/toolkit/pointer_events.h"

namespace qv {

class Camera;
class InputState;
class NewUIFitScreen;
class SceneObject;
class Selectable;

class Canvas : public Cloneable<Canvas> {
public:
    Canvas();
    explicit Canvas(const Rect& rect);
    Canvas(const Canvas& other);

    // The canvas rectangle in the interface camera's world.
    Rect GetRect() const { return rect_; }
    void SetRect(const Rect& rect);
    // The rectangle the screen fit computed.
    void FitTo(const NewUIFitScreen& fit);

    // Not owned; either may be null. A copy keeps the camera, not the input.
    void SetCamera(const Camera* camera) { camera_ = camera; }
    const Camera* GetCamera() const { return camera_; }
    void SetInput(const InputState* input) { input_ = input; }
    const InputState* Input() const { return input_; }

    int BaseOrder() const { return baseOrder_; }
    void SetBaseOrder(int order);

    // The Escape / back key went down (the owner decides what goes back).
    Event<> OnBack;

    // Resolves the rectangles that changed; returns how many were resolved.
    size_t Layout();
    // One frame with the bound input (a layout pass alone without one).
    void Update();
    void ProcessInput(const InputState& input);
    void FrameUpdate(float deltaTime) override;

    // The topmost control whose rectangle catches the pointer at the world
    // point; null when none does.
    SceneObject* HitTest(Vec2 world) const;
    // Screen pixels to the canvas's world (through the bound camera).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 world) const;

    // Pointer events in world points, for synthetic input.
    void PointerDown(int64_t id, Vec2 world);
    void PointerMove(int64_t id, Vec2 world);
    void PointerUp(int64_t id, Vec2 world, bool canceled = false);
    // The control a held pointer pressed (null: not held or pressed nothing).
    SceneObject* PressedBy(int64_t id) const;
    // Ends the press of a held pointer without a click: the pressed control
    // gets a cancelled release now and nothing at the real release. Its drag
    // handler keeps following the pointer to the end. False when the pointer
    // is not held or its press was cancelled already.
    bool CancelPress(int64_t id);
    // The mouse wheel at a world point.
    void Scroll(Vec2 world, Vec2 delta);
    size_t HeldPointers() const { return pointers_.size(); }

    // The keyboard's focus ring: the operable, navigable controls in draw
    // order. An active Block rectangle (a modal dimmer) confines it to the
    // controls drawn above the topmost such rectangle.
    std::vector<Selectable*> FocusRing() const;
    Selectable* Focused() const;
    void SetFocus(Selectable* control);
    // +1 the next control, -1 the previous one, wrapping around; from no
    // focus, the first (or the last).
    void MoveFocus(int direction);

    // Whether the object catches the pointer (see HitMode).
    static bool IsHitTarget(const SceneObject& object);

private:
    struct Pointer {
        int64_t id = 0;
        Vec2 pressPosition;
        Vec2 position;
        SceneObject* pressHit = nullptr;
        std::weak_ptr<const void> alive;  // pressHit's life
        IPointerDragHandler* drag = nullptr;
        std::weak_ptr<const void> dragAlive;  // the drag handler's object's life
        bool pressCanceled = false;
    };
    // What the controls above a control impose on it.
    struct Inherited {
        float alpha = 1.0f;
        std::optional<Rect> clip;  // world
    };
    struct Walked {
        SceneObject* object;
        bool blocks;
    };

    void PlaceSelf();
    void LayoutChildren(SceneObject& parent, const Rect& parentRect, bool parentChanged, const Inherited& above,
                        int& order, size_t& resolved);
    void HitWalk(SceneObject& parent, Vec2 world, SceneObject*& top) const;
    IPointerDragHandler* DragOf(const Pointer& p) const;
    // The canvas's controls in draw order (active ones only when asked).
    void Walk(SceneObject& parent, bool activeOnly, std::vector<SceneObject*>& out) const;
    std::vector<SceneObject*> DrawOrder(bool activeOnly) const;
    Pointer* Find(int64_t id);
    SceneObject* Alive(const Pointer& p) const;
    void DropStaleFocus();

    Rect rect_{};
    bool rectChanged_ = true;
    int baseOrder_ = 1000;
    const Camera* camera_ = nullptr;
    const InputState* input_ = nullptr;
    std::vector<Pointer> pointers_;
    Selectable* focused_ = nullptr;
    std::weak_ptr<const void> focusedAlive_;
};

}  // namespace qv
