#pragma once
// What a virtualised list (UIScroller) asks of the screen that shows it.
#include "engine/math/vec.h"

namespace qv {

class UIScrollerItem;

class IUIScrollerDelegate {
public:
    virtual ~IUIScrollerDelegate() = default;
    // Cells per line: columns of a vertical list, rows of a horizontal one.
    virtual int GetColumnCount() = 0;
    virtual int GetItemCount() = 0;
    // The size of one cell, in interface units.
    virtual Vec2 GetCellViewSize() = 0;
    // Fills a cell for entry `dataIndex`.
    virtual void GetCellView(UIScrollerItem& viewItem, int dataIndex) = 0;
    // The list was pulled past its bottom while moving on (more entries may
    // be fetched here).
    virtual void OnScrollBottom() {}
};

}  // namespace qv
