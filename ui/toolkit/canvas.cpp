/*
 * Turns a tree of scene objects into laid-out controls and routes touches, wheel and keys to them.
 * One recursive walk resolves rectangles and hands down draw order, alpha and clip; hit testing
 * and focus order repeat that same sorted walk, so picking agrees with what is drawn. A press is
 * remembered per pointer id, and later moves and releases go to handlers found from the pressed
 * control, not from the one now under the pointer. Handlers may destroy objects or change the
 * pointer list, so stored pointers are paired with life tokens and looked up again after calls
 * out.
 */
#include "ui/toolkit/canvas.h"

#include <algorithm>

#include "engine/input/input_state.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/camera.h"
#include "ui/new_ui_fit_screen.h"
#include "ui/toolkit/canvas_group.h"
#include "ui/toolkit/focus_navigator.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/mask.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/selectable.h"
#include "ui/toolkit/visual.h"

namespace qv {

namespace {

// The nearest live implementation of I at or above `from`, below the canvas.
template <typename I>
I* HandlerFor(SceneObject* from, const SceneObject& root) {
    // The climb stops before the root, so components on the canvas object itself are not found
    // here. On one object the first match in component order wins.
    for (SceneObject* o = from; o != nullptr && o != &root; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& c = o->ComponentAt(i);
            if (!c.IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(&c)) return h;
        }
    }
    return nullptr;
}

// The children with a rectangle, in draw order.
std::vector<SceneObject*> SortedControls(const SceneObject& parent) {
    std::vector<SceneObject*> out;
    out.reserve(parent.ChildCount());
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        SceneObject& child = parent.Child(i);
        if (child.GetComponent<RectLayout>() != nullptr) out.push_back(&child);
    }
    // The sort must be stable, because equal sort orders fall back to sibling index: children with
    // orders 1, 0, 1, 0 come out as indices 1, 3, 0, 2. The filter above guarantees the comparator
    // a RectLayout to read.
    std::stable_sort(out.begin(), out.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->GetComponent<RectLayout>()->SortOrder() < b->GetComponent<RectLayout>()->SortOrder();
    });
    return out;
}

}  // namespace

Canvas::Canvas() { ReceiveFrameUpdates(); }

Canvas::Canvas(const Rect& rect) : rect_(rect) { ReceiveFrameUpdates(); }

// The copy starts with no held pointers, no focus and no OnBack listeners, and rectChanged_ keeps
// its default of true, so its first layout resolves its top-level controls.
Canvas::Canvas(const Canvas& other)
    : Cloneable(other), rect_(other.rect_), baseOrder_(other.baseOrder_), camera_(other.camera_) {
    ReceiveFrameUpdates();
}

void Canvas::SetRect(const Rect& rect) {
    if (rect == rect_) return;
    rect_ = rect;
    rectChanged_ = true;
}

void Canvas::FitTo(const NewUIFitScreen& fit) { SetRect(fit.CanvasRect()); }

void Canvas::SetBaseOrder(int order) {
    if (order == baseOrder_) return;
    baseOrder_ = order;
    // Reuses the rectangle flag to force the direct children; deeper controls are caught because
    // their stored draw order no longer matches.
    rectChanged_ = true;
}

void Canvas::PlaceSelf() {
    if (!HasObject()) return;
    SceneObject& o = Object();
    const Vec2 centre = rect_.Center();
    const Vec3 p = o.Position();
    if (p.x != centre.x || p.y != centre.y) o.SetPosition(Vec3{centre, p.z});
}

size_t Canvas::Layout() {
    if (!HasObject()) return 0;
    PlaceSelf();
    // Children are laid out relative to the canvas object, which sits at the centre, so the
    // rectangle is centred on the origin: 800 by 600 gives a corner at -400, -300.
    const Rect own{-rect_.width * 0.5f, -rect_.height * 0.5f, rect_.width, rect_.height};
    int order = 0;
    size_t resolved = 0;
    Inherited top;
    // Covers groups on the canvas object and above it; the walk below multiplies in only groups on
    // the controls, so none counts twice.
    top.alpha = CanvasGroup::AlphaAt(Object());
    LayoutChildren(Object(), own, rectChanged_, top, order, resolved);
    rectChanged_ = false;
    return resolved;
}

void Canvas::LayoutChildren(SceneObject& parent, const Rect& parentRect, bool force, const Inherited& above,
                            int& order, size_t& resolved) {
    const int layer = Object().Layer();
    for (SceneObject* child : SortedControls(parent)) {
        auto& layout = *child->GetComponent<RectLayout>();
        if (child->Layer() != layer) child->SetLayer(layer);
        // Comparing with the parent rectangle last resolved against is how a change travels down:
        // a parent that resolves to a new size mismatches its children, while one that resolves to
        // the same rectangle leaves them alone.
        const bool changed = force || layout.Dirty() || !(layout.ResolvedParent() == parentRect);
        if (changed) {
            layout.Resolve(parentRect);
            ++resolved;
        }
        // A copy for each child, so one sibling's alpha or mask does not leak into the next.
        Inherited here = above;
        std::vector<CanvasGroup*> groups;
        child->GetComponents(groups);
        for (const CanvasGroup* g : groups) {
            if (g->Enabled()) here.alpha *= g->Alpha();
        }
        std::vector<IVisual*> visuals;
        child->GetComponents(visuals);
        // The counter is shared by reference across the whole recursion, and a control takes one
        // slot per visual but at least one. With base 1000, a control with three visuals gets 1000
        // to 1002 and the next control starts at 1003, even if the next has no visuals.
        const int first = baseOrder_ + order;
        order += std::max<int>(1, static_cast<int>(visuals.size()));
        if (changed || layout.DrawOrder() != first) {
            layout.SetDrawOrder(first);
            for (size_t i = 0; i < visuals.size(); ++i) {
                visuals[i]->ApplyLayout(layout.LocalRect(), first + static_cast<int>(i));
            }
        }
        // Built before the control's own mask is applied, so a mask clips what is below it but not
        // its own visuals. Alpha and clip are passed on in every pass, even when the rectangle did
        // not change.
        const std::optional<ClipRect> clip =
            here.clip ? std::optional<ClipRect>(ClipRect{*here.clip, ClipSpace::World}) : std::nullopt;
        for (IVisual* v : visuals) v->ApplyInherited(here.alpha, clip);
        if (const Mask* mask = child->GetComponent<Mask>(); mask != nullptr && mask->Enabled()) {
            const Rect own = layout.WorldRect();
            here.clip = here.clip ? Intersect(*here.clip, own) : own;
        }
        // Force is not passed on; descendants decide for themselves by the comparison with this
        // control's rectangle.
        LayoutChildren(*child, layout.LocalRect(), false, here, order, resolved);
    }
}

void Canvas::Walk(SceneObject& parent, bool activeOnly, std::vector<SceneObject*>& out) const {
    for (SceneObject* child : SortedControls(parent)) {
        // Skipping an inactive control drops its whole subtree too.
        if (activeOnly && !child->ActiveInHierarchy()) continue;
        out.push_back(child);
        Walk(*child, activeOnly, out);
    }
}

std::vector<SceneObject*> Canvas::DrawOrder(bool activeOnly) const {
    std::vector<SceneObject*> out;
    if (HasObject() && (!activeOnly || Object().ActiveInHierarchy())) Walk(Object(), activeOnly, out);
    return out;
}

bool Canvas::IsHitTarget(const SceneObject& object) {
    const auto* layout = object.GetComponent<RectLayout>();
    if (layout == nullptr) return false;
    switch (layout->Hit()) {
        case HitMode::Block: return true;
        case HitMode::Ignore: return false;
        case HitMode::Auto: break;
    }
    // In Auto mode an enabled image or pointer handler on the object itself makes it a target.
    // IScrollHandler is not in the list, and activity is left to the caller, which has already
    // skipped inactive objects.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.Enabled()) continue;
        if (dynamic_cast<Image*>(&c) != nullptr || dynamic_cast<IPointerDownHandler*>(&c) != nullptr ||
            dynamic_cast<IPointerDragHandler*>(&c) != nullptr || dynamic_cast<IPointerUpHandler*>(&c) != nullptr ||
            dynamic_cast<IPointerClickHandler*>(&c) != nullptr) {
            return true;
        }
    }
    return false;
}

SceneObject* Canvas::HitTest(Vec2 world) const {
    SceneObject* top = nullptr;
    // Groups at and above the canvas are asked once here; the walk then needs to check only the
    // groups on each control.
    if (HasObject() && Object().ActiveInHierarchy() && CanvasGroup::BlocksRaycastsAt(Object())) {
        HitWalk(Object(), world, top);
    }
    return top;
}

// In draw order, so the last control that catches the point is the topmost.
void Canvas::HitWalk(SceneObject& parent, Vec2 world, SceneObject*& top) const {
    for (SceneObject* child : SortedControls(parent)) {
        if (!child->ActiveInHierarchy()) continue;
        std::vector<CanvasGroup*> groups;
        child->GetComponents(groups);
        if (std::any_of(groups.begin(), groups.end(),
                        [](const CanvasGroup* g) { return g->Enabled() && !g->BlocksRaycasts(); })) {
            continue;
        }
        const RectLayout& layout = *child->GetComponent<RectLayout>();
        const bool inside = layout.ContainsWorld(world);
        if (inside && IsHitTarget(*child)) top = child;
        // Without a mask, children are still tested when the point is outside their parent, since
        // they may reach beyond its rectangle. An enabled mask ends the search there.
        if (const Mask* mask = child->GetComponent<Mask>(); mask != nullptr && mask->Enabled() && !inside) continue;
        HitWalk(*child, world, top);
    }
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return camera_ != nullptr ? camera_->ScreenToWorld(screen) : screen; }
Vec2 Canvas::CanvasToScreen(Vec2 world) const { return camera_ != nullptr ? camera_->WorldToScreen(world) : world; }

// The result points into the vector, so it must not be kept across a call that may add or remove
// pointers.
Canvas::Pointer* Canvas::Find(int64_t id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// The token is tested before the raw pointer is handed out. A press that hit nothing has an empty
// token, which also counts as expired.
SceneObject* Canvas::Alive(const Pointer& p) const { return p.alive.expired() ? nullptr : p.pressHit; }

SceneObject* Canvas::PressedBy(int64_t id) const {
    for (const Pointer& p : pointers_) {
        if (p.id == id) return Alive(p);
    }
    return nullptr;
}

void Canvas::PointerDown(int64_t id, Vec2 world) {
    if (!HasObject()) return;
    // A second down for a held id counts as a move, so the first pressed control stays the owner
    // of the gesture.
    if (Find(id) != nullptr) {
        PointerMove(id, world);
        return;
    }
    SceneObject* hit = HitTest(world);
    Pointer p;
    p.id = id;
    p.pressPosition = world;
    p.position = world;
    p.pressHit = hit;
    if (hit != nullptr) {
        p.alive = hit->LifeToken();
        p.drag = HandlerFor<IPointerDragHandler>(hit, Object());
        if (auto* c = dynamic_cast<Component*>(p.drag); c != nullptr && c->HasObject()) {
            p.dragAlive = c->Object().LifeToken();
        } else {
            p.drag = nullptr;
        }
    }
    // Recorded before any handler runs, so a handler can already use PressedBy or CancelPress for
    // this id. A press on nothing is recorded too and counts as held.
    pointers_.push_back(p);
    if (hit == nullptr) return;
    PointerEvent e{id, world, world, {}, hit, hit, false};
    if (auto* h = HandlerFor<IPointerDownHandler>(hit, Object())) h->OnPointerDown(e);
    // The handlers may have changed the pointer list.
    if (Pointer* held = Find(id)) {
        // The drag start comes with the press itself, with no movement threshold.
        if (IPointerDragHandler* d = DragOf(*held)) d->OnPointerDragStart(e);
    }
}

IPointerDragHandler* Canvas::DragOf(const Pointer& p) const {
    if (p.drag == nullptr || p.dragAlive.expired()) return nullptr;
    auto* c = dynamic_cast<Component*>(p.drag);
    return c != nullptr && c->IsActiveAndEnabled() ? p.drag : nullptr;
}

bool Canvas::CancelPress(int64_t id) {
    Pointer* p = Find(id);
    if (p == nullptr || p->pressCanceled) return false;
    // Set before the handler is called, so a nested cancel returns false and the release is not
    // sent twice.
    p->pressCanceled = true;
    SceneObject* pressed = Alive(*p);
    if (pressed == nullptr || !HasObject()) return true;
    PointerEvent e{id, p->position, p->pressPosition, {}, nullptr, pressed, true};
    if (auto* up = HandlerFor<IPointerUpHandler>(pressed, Object())) up->OnPointerUp(e);
    return true;
}

void Canvas::Scroll(Vec2 world, Vec2 delta) {
    if (!HasObject() || delta == Vec2{}) return;
    if (SceneObject* hit = HitTest(world)) {
        if (auto* h = HandlerFor<IScrollHandler>(hit, Object())) h->OnScroll(delta, world);
    }
}

void Canvas::PointerMove(int64_t id, Vec2 world) {
    if (!HasObject()) return;
    Pointer* p = Find(id);
    if (p == nullptr) return;
    // The delta is measured from the last position, not the press: pressing at 10, 10 and moving
    // to 13, 10 and then 13, 14 gives deltas 3, 0 and 0, 4. A repeated position raises no event.
    const Vec2 delta = world - p->position;
    if (delta == Vec2{}) return;
    p->position = world;
    SceneObject* pressed = Alive(*p);
    if (pressed == nullptr) return;
    PointerEvent e{id, world, p->pressPosition, delta, HitTest(world), pressed, false};
    if (IPointerDragHandler* h = DragOf(*p)) h->OnPointerDrag(e);
}

void Canvas::PointerUp(int64_t id, Vec2 world, bool canceled) {
    if (!HasObject()) return;
    Pointer* found = Find(id);
    if (found == nullptr) return;
    if (!canceled) PointerMove(id, world);
    // The last move may have run a drag handler that changed the list, so the record is looked up
    // again.
    found = Find(id);
    if (found == nullptr) return;
    // Copied and erased before the handlers run, so during them the pointer is no longer held and
    // its id can be pressed anew.
    const Pointer p = *found;
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id; });
    SceneObject* pressed = Alive(p);
    if (pressed == nullptr) return;
    const Vec2 at = canceled ? p.position : world;
    SceneObject* hit = canceled ? nullptr : HitTest(at);
    PointerEvent e{id, at, p.pressPosition, {}, hit, pressed, canceled};
    if (IPointerDragHandler* d = DragOf(p)) d->OnPointerDragEnd(e);
    // The drag end above is sent even for a cancelled press, whose release has already gone out.
    // That handler may also have destroyed the pressed control, hence the second life test.
    if (p.pressCanceled || Alive(p) == nullptr) return;
    auto* click = HandlerFor<IPointerClickHandler>(pressed, Object());
    if (auto* up = HandlerFor<IPointerUpHandler>(pressed, Object())) up->OnPointerUp(e);
    if (canceled || hit == nullptr || click == nullptr || Alive(p) == nullptr) return;
    // The handler may have switched itself off in OnPointerUp.
    if (HandlerFor<IPointerClickHandler>(pressed, Object()) != click) return;
    // A click needs press and release to lead to the same handler, not the same object: pressing a
    // button's label and releasing on its background still clicks.
    if (HandlerFor<IPointerClickHandler>(hit, Object()) == click) click->OnPointerClick(e);
}

std::vector<Selectable*> Canvas::FocusRing() const {
    const std::vector<SceneObject*> order = DrawOrder(true);
    size_t start = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The last Block in draw order wins and is itself left out. For A, B, Block, C, D the
        // start becomes 3, so only C and D can join the ring.
        if (order[i]->GetComponent<RectLayout>()->Hit() == HitMode::Block) start = i + 1;
    }
    std::vector<Selectable*> ring;
    for (size_t i = start; i < order.size(); ++i) {
        std::vector<Selectable*> own;
        order[i]->GetComponents(own);
        for (Selectable* s : own) {
            if (s->CanOperate() && s->Navigable()) ring.push_back(s);
        }
    }
    return ring;
}

Selectable* Canvas::Focused() const { return focusedAlive_.expired() ? nullptr : focused_; }

void Canvas::SetFocus(Selectable* control) {
    if (Selectable* old = Focused(); old != nullptr && old != control) old->SetFocused(false);
    focused_ = control;
    // A control without an object leaves an empty token, so Focused() then reports null.
    focusedAlive_ = control != nullptr && control->HasObject() ? control->Object().LifeToken() : std::weak_ptr<const void>{};
    if (control != nullptr) control->SetFocused(true);
}

void Canvas::MoveFocus(int direction) {
    if (Selectable* from = Focused()) {
        // Navigators on the ancestors are asked first, nearest first, and one that returns true
        // ends the move. The climb goes on past the canvas object.
        for (SceneObject* o = from->Object().Parent(); o != nullptr; o = o->Parent()) {
            for (size_t i = 0; i < o->ComponentCount(); ++i) {
                auto* navigator = dynamic_cast<IFocusNavigator*>(&o->ComponentAt(i));
                if (navigator != nullptr && o->ComponentAt(i).Enabled() && navigator->MoveFocus(*this, *from, direction)) {
                    return;
                }
            }
        }
    }
    const std::vector<Selectable*> ring = FocusRing();
    if (ring.empty()) {
        SetFocus(nullptr);
        return;
    }
    const auto n = static_cast<long>(ring.size());
    const auto at = std::find(ring.begin(), ring.end(), Focused());
    long next = 0;
    if (at == ring.end()) {
        next = direction >= 0 ? 0 : n - 1;
    } else {
        const long step = direction >= 0 ? 1 : -1;
        // Adding n keeps the remainder from going negative: with four controls, stepping back from
        // index 0 gives (0 - 1 + 4) % 4 = 3.
        next = ((at - ring.begin()) + step + n) % n;
    }
    SetFocus(ring[static_cast<size_t>(next)]);
}

void Canvas::DropStaleFocus() {
    Selectable* f = Focused();
    if (f == nullptr) {
        focused_ = nullptr;
        return;
    }
    const std::vector<Selectable*> ring = FocusRing();
    // A control that was hidden, disabled or covered by a Block rectangle has left the ring, so it
    // loses the focus before this frame's keys are read.
    if (std::find(ring.begin(), ring.end(), f) == ring.end()) SetFocus(nullptr);
}

void Canvas::ProcessInput(const InputState& input) {
    Layout();
    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.id, ScreenToCanvas(t.position)); break;
            case TouchPhase::Moved: PointerMove(t.id, ScreenToCanvas(t.position)); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(t.id, ScreenToCanvas(t.position)); break;
            case TouchPhase::Canceled: PointerUp(t.id, ScreenToCanvas(t.position), true); break;
        }
    }
    if (input.WheelDelta() != Vec2{}) Scroll(ScreenToCanvas(input.MousePosition()), input.WheelDelta());
    DropStaleFocus();
    const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    Selectable* keyed = Focused();
    // Decided once, before the control sees the keys. If it gives up the focus while handling
    // Enter, the same Enter does not also submit the newly focused control.
    const bool captured = keyed != nullptr && keyed->CapturesKeyboard();
    if (captured) keyed->HandleKeys(input);
    if (input.GetKeyDown(Key::Tab)) MoveFocus(shift ? -1 : 1);
    if (!captured) {
        if (input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Right)) MoveFocus(1);
        if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::Left)) MoveFocus(-1);
        if (input.GetKeyDown(Key::Enter) || input.GetKeyDown(Key::Space)) {
            // Read again, because the arrow keys above may have moved the focus in this same
            // frame.
            if (Selectable* f = Focused()) f->Submit();
        }
    }
    if (input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::Back)) OnBack.Raise();
    Layout();
}

void Canvas::Update() {
    if (input_ != nullptr) {
        ProcessInput(*input_);
    } else {
        Layout();
    }
}

void Canvas::FrameUpdate(float /*deltaTime*/) { Update(); }

}  // namespace qv
