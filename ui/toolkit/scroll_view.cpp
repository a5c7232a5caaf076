/*
 * Moves a content child inside a viewport in response to drags, the wheel, keyboard focus and
 * leftover velocity. The pointer handlers turn pointer movement into a content position, while
 * FrameUpdate measures the drag's velocity and, after the release, uses it to coast or spring
 * back. Position changes go through SetContentPosition, which places the content at once and
 * raises the event. OverEdge supplies the correction that brings a position back within the ends,
 * and each movement mode applies that correction in its own way.
 */
#include "ui/toolkit/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/real_time.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/selectable.h"

namespace qv {

namespace {

constexpr float StopSpeed = 0.01f;     // units per second
constexpr float SettleDistance = 1e-4f;  // an elastic return closer than this ends

// The extra distance the content moves when pulled `excess` past an end:
// close to the pull at first, never more than the viewport's size.
float Rubber(float excess, float viewSize) {
    // An empty view would divide by zero below. Example: a pull of 1 in a view of size 2 gives (1
    // - 1 / 1.275) * 2, about 0.43; however long the pull, the result stays below 2.
    if (viewSize <= 0.0f) return 0.0f;
    const float pulled = (1.0f - 1.0f / (std::fabs(excess) * 0.55f / viewSize + 1.0f)) * viewSize;
    return excess < 0.0f ? -pulled : pulled;
}

float Axis(Vec2 v, int i) { return i == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int i, float value) { (i == 0 ? v.x : v.y) = value; }

}  // namespace

// Works by a polynomial that stands in for the exponential decay of a critically damped spring,
// which stays stable for long steps. Example: from 0 to 1 at rest with smoothTime 0.1 and dt 0.02,
// omega is 20, x is 0.4 and decay about 0.67, so the step returns about 0.06 and leaves a velocity
// of about 5.4 for the next step.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(smoothTime, 1e-4f);
    if (dt <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step has passed the target from either side, or has landed on it; the value
    // then stops there and gives up its velocity.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

ScrollView::ScrollView() { ReceiveFrameUpdates(); }

// Copies the settings but not the drag, velocity or focus state, so a copy made in the middle of a
// drag starts at rest.
ScrollView::ScrollView(const ScrollView& other)
    : Cloneable(other),
      contentName_(other.contentName_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movement_(other.movement_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      wheelStep_(other.wheelStep_),
      dragThreshold_(other.dragThreshold_) {
    ReceiveFrameUpdates();
}

SceneObject* ScrollView::Content() const {
    if (!HasObject()) return nullptr;
    SceneObject* c = Object().FindChild(contentName_);
    return c != nullptr && c->GetComponent<RectLayout>() != nullptr ? c : nullptr;
}

RectLayout* ScrollView::ContentLayout() const {
    SceneObject* c = Content();
    return c != nullptr ? c->GetComponent<RectLayout>() : nullptr;
}

Rect ScrollView::ViewRect() const {
    const RectLayout* own = HasObject() ? Object().GetComponent<RectLayout>() : nullptr;
    return own != nullptr ? own->LocalRect() : Rect{};
}

// Worked out afresh from the layout's current values rather than read from its last pass, so a
// position set a moment ago already counts.
Rect ScrollView::ContentRect() const {
    const RectLayout* c = ContentLayout();
    return c != nullptr ? c->RectIn(ViewRect()) : Rect{};
}

Vec2 ScrollView::ContentPosition() const {
    const RectLayout* c = ContentLayout();
    return c != nullptr ? c->Position() : Vec2{};
}

void ScrollView::SetContentPosition(Vec2 position) {
    RectLayout* c = ContentLayout();
    // An unchanged position ends here, so listeners are not called and a listener that sets the
    // same position again does not loop.
    if (c == nullptr || c->Position() == position) return;
    c->SetPosition(position);
    // Placed at once (the viewport's rectangle is known once it has been
    // laid out), so that what is drawn and hit this frame is where it is.
    const RectLayout* own = Object().GetComponent<RectLayout>();
    // A changed size lets the next pass lay out what is below it again.
    if (own != nullptr && !own->Dirty() && c->Resolve(ViewRect())) c->MarkDirty();
    OnValueChanged.Raise(NormalizedPosition());
}

Vec2 ScrollView::OverEdge(Vec2 position) const {
    if (movement_ == ScrollMovement::Unrestricted) return {};
    const Rect view = ViewRect();
    Rect content = ContentRect();
    // The content's rectangle is known for its current position; shifting it by the difference
    // tests another position without moving anything.
    const Vec2 shift = position - ContentPosition();
    content.x += shift.x;
    content.y += shift.y;
    const RectLayout* c = ContentLayout();
    const Vec2 pivot = c != nullptr ? c->Pivot() : Vec2{0.0f, 1.0f};
    Vec2 over;
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal_ : vertical_)) continue;
        float lo = Axis(content.Min(), i);
        float hi = Axis(content.Max(), i);
        const float vlo = Axis(view.Min(), i);
        const float vhi = Axis(view.Max(), i);
        // A content smaller than the view rests at its pivot's side.
        const float extra = (vhi - vlo) - (hi - lo);
        // Widens the short content to the view's size so that the tests below hold it in one
        // place. Example: a view from 0 to 10 and content from 5 to 9 with pivot 1 give extra 6
        // and a widened range of -1 to 9, so the correction is +1 and the content's top meets the
        // view's top.
        if (extra > 0.0f) {
            lo -= extra * Axis(pivot, i);
            hi += extra * (1.0f - Axis(pivot, i));
        }
        if (lo > vlo) {
            SetAxis(over, i, vlo - lo);
        } else if (hi < vhi) {
            SetAxis(over, i, vhi - hi);
        }
    }
    return over;
}

// Example: a view from 0 to 10 and content from -5 to 15 have a range of 10, which gives (0 + 5) /
// 10 = 0.5. Content no larger than the view has no range to divide by, so that axis reports just 0
// or 1.
Vec2 ScrollView::NormalizedPosition() const {
    const Rect view = ViewRect();
    const Rect content = ContentRect();
    Vec2 n;
    const float rangeX = content.width - view.width;
    n.x = rangeX > 0.0f ? (view.x - content.x) / rangeX : (view.x > content.x ? 1.0f : 0.0f);
    const float rangeY = content.height - view.height;
    n.y = rangeY > 0.0f ? (view.y - content.y) / rangeY : (content.Max().y > view.Max().y ? 0.0f : 1.0f);
    return n;
}

// Inverts NormalizedPosition on each axis where the content is larger than the view and leaves the
// other axis alone. The value is not clamped, so one outside 0 to 1 places the content past an
// end. The velocity is kept too, so a coasting view moves on from the new place.
void ScrollView::SetNormalizedPosition(Vec2 normalized) {
    const Rect view = ViewRect();
    const Rect content = ContentRect();
    Vec2 position = ContentPosition();
    const float rangeX = content.width - view.width;
    if (rangeX > 0.0f) position.x += (view.x - normalized.x * rangeX) - content.x;
    const float rangeY = content.height - view.height;
    if (rangeY > 0.0f) position.y += (view.y - normalized.y * rangeY) - content.y;
    SetContentPosition(position);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

Vec2 ScrollView::ToView(Vec2 world) const { return HasObject() ? Object().InverseTransformPoint(world) : world; }

// Records the press without scrolling yet. The pointer is kept in the viewport's space, which
// stays still while the content moves; measuring in the content's space would feed the scrolling
// back into the drag.
void ScrollView::OnPointerDragStart(const PointerEvent& e) {
    if (tracking_) return;  // one finger scrolls at a time
    tracking_ = true;
    dragging_ = false;
    pointer_ = e.pointerId;
    velocity_ = {};
    startPointer_ = ToView(e.position);
    startContent_ = ContentPosition();
}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    if (!tracking_ || e.pointerId != pointer_ || ContentLayout() == nullptr) return;
    const Vec2 at = ToView(e.position);
    const Vec2 moved = OnAxes(at - startPointer_);
    if (!dragging_) {
        // The length counts just the scrolling axes, so a sideways move in a vertical view never
        // starts a drag.
        if (moved.Length() < dragThreshold_) return;
        dragging_ = true;
        // Forgets the last frame's position, so the first velocity sample is taken between two
        // frames of this drag.
        hasPrevious_ = false;
        if (Canvas* canvas = Object().GetComponentInParent<Canvas>()) canvas->CancelPress(e.pointerId);
        // The content follows the pointer from here on, without a jump.
        startPointer_ = at;
        startContent_ = ContentPosition();
        return;
    }
    Vec2 position = startContent_ + moved;
    // The total movement since the drag began is applied to the starting position, so corrections
    // at an end do not add up from event to event. The correction points back inside, hence its
    // negative is the pull past the end that Rubber takes.
    const Vec2 over = OverEdge(position);
    if (movement_ == ScrollMovement::Clamped) {
        position = position + over;
    } else if (movement_ == ScrollMovement::Elastic) {
        const Rect view = ViewRect();
        // At the end, plus the pull past it rubber-banded.
        if (over.x != 0.0f) position.x = position.x + over.x + Rubber(-over.x, view.width);
        if (over.y != 0.0f) position.y = position.y + over.y + Rubber(-over.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity that FrameUpdate gathered is left in place for coasting. A canceled drag loses it,
// but elastic content past an end still springs back, since FrameUpdate also acts on the excess
// alone.
void ScrollView::OnPointerDragEnd(const PointerEvent& e) {
    if (!tracking_ || e.pointerId != pointer_) return;
    tracking_ = false;
    dragging_ = false;
    if (e.canceled || !inertia_) velocity_ = {};
}

void ScrollView::OnScroll(Vec2 delta, Vec2 /*position*/) {
    if (ContentLayout() == nullptr) return;
    Vec2 step = delta;
    // A wheel without a horizontal axis scrolls a horizontal-only view.
    if (horizontal_ && !vertical_ && step.x == 0.0f) step.x = -step.y;
    // Positive wheel steps lower the position: with a WheelStep of 0.5, a vertical step of 1 moves
    // the content down by 0.5.
    Vec2 position = ContentPosition() - OnAxes(step) * wheelStep_;
    position = position + OverEdge(position);
    velocity_ = {};
    SetContentPosition(position);
}

// Uses the rectangle and transforms of the last layout pass, so the control must have been laid
// out for the result to fit.
void ScrollView::ScrollIntoView(const RectLayout& control) {
    if (!control.HasObject() || ContentLayout() == nullptr) return;
    const SceneObject& o = control.Object();
    const Rect local = control.LocalRect();
    const Vec2 corners[4] = {local.Min(), {local.Max().x, local.y}, local.Max(), {local.x, local.Max().y}};
    Vec2 lo{};
    Vec2 hi{};
    // Takes the bounds of all four corners in the viewport's space, which covers a control that is
    // rotated or scaled.
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = ToView(o.TransformPoint(corners[i]));
        lo = i == 0 ? p : Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = i == 0 ? p : Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect view = ViewRect();
    Vec2 delta;
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal_ : vertical_)) continue;
        // The start side first: a control larger than the view shows its top
        // (vertical) or its left edge (horizontal).
        if (i == 1 && Axis(hi, i) > Axis(view.Max(), i)) {
            SetAxis(delta, i, Axis(view.Max(), i) - Axis(hi, i));
        } else if (i == 0 && Axis(lo, i) < Axis(view.Min(), i)) {
            SetAxis(delta, i, Axis(view.Min(), i) - Axis(lo, i));
        } else if (i == 1 && Axis(lo, i) < Axis(view.Min(), i)) {
            SetAxis(delta, i, Axis(view.Min(), i) - Axis(lo, i));
        } else if (i == 0 && Axis(hi, i) > Axis(view.Max(), i)) {
            SetAxis(delta, i, Axis(view.Max(), i) - Axis(hi, i));
        }
    }
    if (delta == Vec2{}) return;
    Vec2 position = ContentPosition() + delta;
    // Being within the ends wins over showing the control in full; in Unrestricted movement this
    // correction is zero.
    position = position + OverEdge(position);
    velocity_ = {};
    SetContentPosition(position);
}

// Reacts to a change of focus, not to focus itself, so the user can scroll away from the focused
// control without being pulled back.
void ScrollView::FollowFocus() {
    const Canvas* canvas = Object().GetComponentInParent<Canvas>();
    const Selectable* focused = canvas != nullptr ? canvas->Focused() : nullptr;
    if (focused == lastFocused_) return;
    // Stored before the checks below, so a control outside the content is turned down once rather
    // than in each frame.
    lastFocused_ = focused;
    const SceneObject* content = Content();
    if (focused == nullptr || content == nullptr || !focused->HasObject()) return;
    if (!focused->Object().IsDescendantOf(*content)) return;
    if (const RectLayout* r = focused->Object().GetComponent<RectLayout>()) ScrollIntoView(*r);
}

// Runs one of three cases: a drag in progress measures velocity, a press not yet dragging holds
// the content still, and a free view coasts or springs back.
void ScrollView::FrameUpdate(float deltaTime) {
    // Nothing moves before the viewport has been laid out (its rectangle
    // would be empty).
    const RectLayout* own = Object().GetComponent<RectLayout>();
    if (ContentLayout() == nullptr || own == nullptr || own->Dirty()) return;
    FollowFocus();
    const float dt = RealDeltaTime(*this, deltaTime);
    if (dt <= 0.0f) return;
    Vec2 position = ContentPosition();
    if (dragging_) {
        // The drag's velocity, smoothed over the last frames.
        if (hasPrevious_) {
            const Vec2 now = (position - previous_) * (1.0f / dt);
            // Blends by the time passed, so the smoothing is similar at different frame rates: a
            // frame of 0.02 s takes 20% of the new sample, and one of 0.1 s or longer takes all of
            // it.
            const float k = std::min(dt * 10.0f, 1.0f);
            velocity_ = velocity_ + (now - velocity_) * k;
        }
    } else if (!tracking_) {
        const Vec2 over = OverEdge(position);
        if (over != Vec2{} || velocity_ != Vec2{}) {
            for (int i = 0; i < 2; ++i) {
                if (!(i == 0 ? horizontal_ : vertical_)) {
                    SetAxis(velocity_, i, 0.0f);
                    continue;
                }
                float v = Axis(velocity_, i);
                float p = Axis(position, i);
                const float excess = Axis(over, i);
                // The spring starts with the velocity the content already has, so content that
                // coasts past an end slows down and returns without a jolt. Content still within
                // its ends takes the inertia branch.
                if (movement_ == ScrollMovement::Elastic && excess != 0.0f) {
                    const float target = p + excess;
                    p = SmoothDampStep(p, target, v, elasticity_, dt);
                    if (std::fabs(target - p) < SettleDistance) {
                        p = target;
                        v = 0.0f;
                    }
                } else if (inertia_) {
                    // Raising the rate to the frame time makes the decay independent of the frame
                    // rate: with 0.135, half a second leaves about 0.37 of the speed, and a second
                    // half leaves 0.135.
                    v *= std::pow(decelerationRate_, dt);
                    if (std::fabs(v) < StopSpeed) v = 0.0f;
                    p += v * dt;
                } else {
                    v = 0.0f;
                }
                SetAxis(velocity_, i, v);
                SetAxis(position, i, p);
            }
            // Coasting above may have carried the content past an end; it is put back and loses
            // its velocity on that axis, or it would keep pushing against the end.
            if (movement_ == ScrollMovement::Clamped) {
                const Vec2 back = OverEdge(position);
                if (back.x != 0.0f) velocity_.x = 0.0f;
                if (back.y != 0.0f) velocity_.y = 0.0f;
                position = position + back;
            }
            SetContentPosition(position);
        }
    }
    // Read back after any movement, so the next frame's sample measures the change since this
    // point.
    previous_ = ContentPosition();
    hasPrevious_ = true;
}

// Ends the drag here because its release may not arrive; with tracking off, later events of that
// pointer are ignored until a new drag starts.
void ScrollView::OnDisabled() {
    tracking_ = false;
    dragging_ = false;
    velocity_ = {};
}

}  // namespace qv
