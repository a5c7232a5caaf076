#pragma once
// The rectangle of one interface control, placed inside its parent's
// rectangle (the canvas for a top-level control):
//
//   anchors    AnchorMin / AnchorMax: two points of the parent's rectangle in
//              fractions of it ((0, 0) its bottom-left corner, (1, 1) its
//              top-right). Equal anchors pin the control to one point; apart,
//              the control stretches with the parent between them.
//   size       the anchors' extent plus SizeDelta (a pinned control's size
//              is SizeDelta itself; a stretched one grows or shrinks by it).
//   pivot      the point of the control's own rectangle, in fractions of
//              it, that sits at the anchor reference point plus Position;
//              the object's origin is put there, so scale and rotation of the
//              object turn the control about it.
//   position   the pivot's offset from the anchor reference point (the
//              anchors' point at the pivot's fractions).
//
// SetStretch(left, bottom, right, top) spans the whole parent less margins.
// Units are those of the interface camera's world. The canvas resolves the
// rectangles top-down (parents before children) and only where something
// changed; between passes LocalRect / WorldRect give the last result.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/rect.h"

namespace qv {

// Whether a control's rectangle catches the pointer.
//   Auto    when the object holds an enabled image or a pointer handler
//   Block   always: the pointer stops here even without a handler (a dimmer)
//   Ignore  never: the pointer passes to whatever lies below
enum class HitMode { Auto, Block, Ignore };

class RectLayout : public Cloneable<RectLayout> {
public:
    RectLayout() = default;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 Position() const { return position_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    // Both anchors at one point of the parent.
    void SetAnchor(Vec2 v);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetPosition(Vec2 v);
    // Anchors (0, 0)-(1, 1) and a rectangle inset by the margins from each
    // side of the parent (negative margins reach past it).
    void SetStretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
    // Pinned at `anchor` with `size`, the pivot at the same fractions as the
    // anchor, `position` off it.
    void SetPinned(Vec2 anchor, Vec2 size, Vec2 position = {});

    // Siblings are drawn (and hit-tested, topmost last) in order of
    // SortOrder, then sibling index.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    HitMode Hit() const { return hit_; }
    void SetHit(HitMode mode) { hit_ = mode; }

    // Something changed since the last pass.
    bool Dirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }

    // The results of the last pass: the rectangle in the object's own space
    // (the pivot at the origin), its size, and in the world (the bounds of
    // the local rectangle through the object's world transform).
    Rect LocalRect() const { return localRect_; }
    Vec2 Size() const { return localRect_.Size(); }
    Rect WorldRect() const;
    // Whether the world point lies inside the control's rectangle (exact
    // under the object's rotation and scale).
    bool ContainsWorld(Vec2 world) const;

    // Places the control in a parent whose own-space rectangle is `parent`:
    // sets the object's local position (z kept) and the local rectangle, and
    // clears the dirty flag. Returns whether the rectangle's size changed.
    bool Resolve(const Rect& parent);
    // Where the control's rectangle would lie in a parent whose own-space
    // rectangle is `parent`, in that parent's space (object scale and
    // rotation left out); changes nothing.
    Rect RectIn(const Rect& parent) const;

    // The parent rectangle of the last pass (a changed parent re-resolves).
    Rect ResolvedParent() const { return parent_; }
    // The draw order the canvas gave the control's first visual.
    int DrawOrder() const { return drawOrder_; }
    void SetDrawOrder(int order) { drawOrder_ = order; }

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{1.0f, 1.0f};
    Vec2 position_{};
    int sortOrder_ = 0;
    HitMode hit_ = HitMode::Auto;
    bool dirty_ = true;
    Rect localRect_{};
    Rect parent_{};
    int drawOrder_ = -1;
};

}  // namespace qv
