/*
 * Computes a control's rectangle from its parent's rectangle and the stored anchors, pivot, size
 * delta and position. The setters for these values just store them and raise the dirty flag;
 * Resolve later does the arithmetic, moves the object and clears the flag. Resolve and RectIn
 * share the Place helper, so a rectangle asked for ahead of a pass agrees with the one the pass
 * produces. The world-space queries start from the local rectangle that the last Resolve stored,
 * so they lag behind a setter until then.
 */
#include "ui/toolkit/rect_layout.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace qv {

void RectLayout::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    dirty_ = true;
}
void RectLayout::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    dirty_ = true;
}
void RectLayout::SetAnchor(Vec2 v) {
    anchorMin_ = v;
    anchorMax_ = v;
    dirty_ = true;
}
void RectLayout::SetPivot(Vec2 v) {
    pivot_ = v;
    dirty_ = true;
}
void RectLayout::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    dirty_ = true;
}
void RectLayout::SetPosition(Vec2 v) {
    position_ = v;
    dirty_ = true;
}
void RectLayout::SetSortOrder(int order) {
    sortOrder_ = order;
    dirty_ = true;
}

// Uses the pivot as it is now, so set the pivot before calling this; with unequal margins a later
// SetPivot shifts the edges. Example: a parent 0 to 100 wide, left 10, right 30 and pivot 0.5 give
// width 60 and position -10, so the pivot lies at 40 and the edges at 10 and 70.
void RectLayout::SetStretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot's reference point moves with the pivot; this position keeps
    // the rectangle's edges at the margins whatever the pivot.
    position_ = {left * (1.0f - pivot_.x) - right * pivot_.x, bottom * (1.0f - pivot_.y) - top * pivot_.y};
    dirty_ = true;
}

void RectLayout::SetPinned(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin_ = anchor;
    anchorMax_ = anchor;
    pivot_ = anchor;
    sizeDelta_ = size;
    position_ = position;
    dirty_ = true;
}

namespace {

struct Placement {
    Vec2 origin;
    Vec2 size;
};

// The returned origin is the pivot's point in the parent's space, not the rectangle's corner;
// callers subtract pivot times size to reach the corner.
Placement Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 position) {
    const Vec2 pMin = parent.Min();
    const Vec2 pSize = parent.Size();
    const Vec2 aMin{pMin.x + anchorMin.x * pSize.x, pMin.y + anchorMin.y * pSize.y};
    const Vec2 aMax{pMin.x + anchorMax.x * pSize.x, pMin.y + anchorMax.y * pSize.y};
    const Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    const Vec2 reference{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    return {reference + position, size};
}

}  // namespace

Rect RectLayout::RectIn(const Rect& parent) const {
    const Placement p = Place(parent, anchorMin_, anchorMax_, pivot_, sizeDelta_, position_);
    return Rect{p.origin.x - pivot_.x * p.size.x, p.origin.y - pivot_.y * p.size.y, p.size.x, p.size.y};
}

bool RectLayout::Resolve(const Rect& parent) {
    const Placement placed = Place(parent, anchorMin_, anchorMax_, pivot_, sizeDelta_, position_);
    const Vec2 origin = placed.origin;
    const Vec2 size = placed.size;

    const Rect before = localRect_;
    localRect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    parent_ = parent;
    dirty_ = false;
    // Without an object the rectangles are still stored and the flag is still cleared; there is
    // just no transform to move.
    if (HasObject()) {
        SceneObject& o = Object();
        const Vec3 p = o.LocalPosition();
        if (p.x != origin.x || p.y != origin.y) o.SetLocalPosition(Vec3{origin, p.z});
    }
    return before.Size() != localRect_.Size();
}

Rect RectLayout::WorldRect() const {
    if (!HasObject()) return localRect_;
    const SceneObject& o = Object();
    const Vec2 corners[4] = {
        o.TransformPoint(localRect_.Min()),
        o.TransformPoint({localRect_.Max().x, localRect_.y}),
        o.TransformPoint(localRect_.Max()),
        o.TransformPoint({localRect_.x, localRect_.Max().y}),
    };
    // A rotated rectangle has no fixed lowest corner, so the bounds are gathered from all four.
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::FromMinMax(lo, hi);
}

bool RectLayout::ContainsWorld(Vec2 world) const {
    if (!HasObject()) return localRect_.Contains(world);
    const Affine2 toWorld = Object().LocalToWorld();
    if (toWorld.Determinant() == 0.0f) return false;  // scaled to nothing
    return localRect_.Contains(Object().InverseTransformPoint(world));
}

}  // namespace qv
