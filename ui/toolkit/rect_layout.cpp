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

bool RectLayout::Resolve(const Rect& parent) {
    const Vec2 pMin = parent.Min();
    const Vec2 pSize = parent.Size();
    const Vec2 aMin{pMin.x + anchorMin_.x * pSize.x, pMin.y + anchorMin_.y * pSize.y};
    const Vec2 aMax{pMin.x + anchorMax_.x * pSize.x, pMin.y + anchorMax_.y * pSize.y};
    const Vec2 size{aMax.x - aMin.x + sizeDelta_.x, aMax.y - aMin.y + sizeDelta_.y};
    const Vec2 reference{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
    const Vec2 origin = reference + position_;

    const Rect before = localRect_;
    localRect_ = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    parent_ = parent;
    dirty_ = false;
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
