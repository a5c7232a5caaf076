#pragma once
// A scroll view: its object is the viewport (a control, usually with a Mask
// and an Image to catch the pointer), and one child of it, the content, is
// moved inside it along the axes it scrolls (vertical, horizontal or both).
//
//   drag      a press anywhere in the viewport (on a button inside too)
//             that moves beyond DragThreshold scrolls with the pointer and
//             cancels the press, so the button does not click
//   inertia   after the release the content keeps the drag's velocity,
//             which decays: a DecelerationRate share of it is left after
//             one second
//   edges     Elastic: pulled past an end the content follows the pointer
//             less and less and, released, springs back in about
//             Elasticity seconds (critically damped, no overshoot);
//             Clamped: never past an end; Unrestricted: no ends
//   wheel     WheelStep units per wheel step, kept within the ends
//   focus     when the keyboard's focus moves onto a control inside the
//             content, the content moves so that it is in view
//
// NormalizedPosition is 0..1 per axis: horizontal 0 the content's left edge
// at the viewport's left, 1 its right edge at the right; vertical 1 the top
// edges together, 0 the bottom ones. Past an end it goes below 0 or above 1.
// OnValueChanged is raised with it whenever the content position changes.
//
// The content is found by name among the object's children (so a copy of the
// view finds its own); its position is the content's RectLayout position,
// and its rectangle is read in the viewport's space (content scale and
// rotation left out). Time is real time (the engine's unscaled frame time).
#include <string>
#include <string_view>

#include "core/event.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/rect.h"
#include "ui/toolkit/pointer_events.h"

namespace qv {

class Canvas;
class RectLayout;
class SceneObject;
class Selectable;

enum class ScrollMovement { Elastic, Clamped, Unrestricted };

class ScrollView : public Cloneable<ScrollView>, public IPointerDragHandler, public IScrollHandler {
public:
    ScrollView();
    ScrollView(const ScrollView& other);

    // The content child (null: none of that name, or it has no RectLayout).
    SceneObject* Content() const;
    RectLayout* ContentLayout() const;
    const std::string& ContentName() const { return contentName_; }
    void SetContentName(std::string name) { contentName_ = std::move(name); }

    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    void SetVertical(bool on) { vertical_ = on; }

    ScrollMovement Movement() const { return movement_; }
    void SetMovement(ScrollMovement movement) { movement_ = movement; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
    float WheelStep() const { return wheelStep_; }
    void SetWheelStep(float units) { wheelStep_ = units; }
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float units) { dragThreshold_ = units; }

    // The viewport's rectangle in its own space, and the content's in it.
    Rect ViewRect() const;
    Rect ContentRect() const;
    // The content's RectLayout position; setting it raises OnValueChanged
    // when it changes.
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 normalized);
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);

    // Content units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // Moves the content (within its ends) so that the control is in view.
    void ScrollIntoView(const RectLayout& control);

    Event<Vec2> OnValueChanged;

    void OnPointerDragStart(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerDragEnd(const PointerEvent& e) override;
    void OnScroll(Vec2 delta, Vec2 position) override;
    void FrameUpdate(float deltaTime) override;
    void OnDisabled() override;

private:
    // How far the content at `position` must move to lie within its ends
    // (zero on an axis that does not scroll or has no ends).
    Vec2 OverEdge(Vec2 position) const;
    Vec2 ToView(Vec2 world) const;
    Vec2 OnAxes(Vec2 v) const { return {horizontal_ ? v.x : 0.0f, vertical_ ? v.y : 0.0f}; }
    void FollowFocus();

    std::string contentName_ = "Content";
    bool horizontal_ = false;
    bool vertical_ = true;
    ScrollMovement movement_ = ScrollMovement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float wheelStep_ = 0.5f;
    float dragThreshold_ = 0.1f;

    Vec2 velocity_;
    bool tracking_ = false;
    bool dragging_ = false;
    int64_t pointer_ = 0;
    Vec2 startPointer_;
    Vec2 startContent_;
    Vec2 previous_;
    bool hasPrevious_ = false;
    const Selectable* lastFocused_ = nullptr;
};

// One critically damped step of `current` towards `target` in `dt` seconds
// (`smoothTime` about the time to get there); `velocity` is carried between
// steps. It never overshoots the target.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace qv
