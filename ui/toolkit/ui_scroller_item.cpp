/*
 * Looks the rectangle up on the cell's object at each call and caches nothing.
 */
#include "ui/toolkit/ui_scroller_item.h"

#include "engine/scene/scene_object.h"
#include "ui/toolkit/rect_layout.h"

namespace qv {

RectLayout* UIScrollerItem::Layout() const { return HasObject() ? Object().GetComponent<RectLayout>() : nullptr; }

}  // namespace qv
