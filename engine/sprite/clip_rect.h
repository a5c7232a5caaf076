#pragma once
// An optional clip rectangle a renderer component carries: the renderer draws
// the item only inside it (intersected with whatever clip the scene is drawn
// under). World rectangles are in the drawing camera's world and turned into
// screen pixels through it; screen rectangles are pixels of the target
// ((0, 0) its top-left corner, y down).
#include "engine/sprite/rect.h"

namespace qv {

enum class ClipSpace { World, Screen };

struct ClipRect {
    Rect rect;
    ClipSpace space = ClipSpace::World;
    constexpr bool operator==(const ClipRect&) const = default;
};

// The overlap of two rectangles of one space (an empty rectangle at the
// first one's corner when they do not overlap).
constexpr Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = a.x > b.x ? a.x : b.x;
    const float y0 = a.y > b.y ? a.y : b.y;
    const float x1 = a.Max().x < b.Max().x ? a.Max().x : b.Max().x;
    const float y1 = a.Max().y < b.Max().y ? a.Max().y : b.Max().y;
    if (x1 <= x0 || y1 <= y0) return Rect{a.x, a.y, 0.0f, 0.0f};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qv
