#pragma once
// The base of a virtualised list's cells: which entry the cell shows now
// (CellIndex, -1 before it shows any) and its rectangle. A cell class
// derives from it and overrides UpdateUI (by default it does nothing).
#include "engine/scene/component.h"

namespace qv {

class RectLayout;

class UIScrollerItem : public Cloneable<UIScrollerItem> {
public:
    UIScrollerItem() = default;

    int CellIndex() const { return cellIndex_; }
    void SetCellIndex(int index) { cellIndex_ = index; }
    // The cell's rectangle (null when its object has none).
    RectLayout* Layout() const;

    virtual void UpdateUI() {}

private:
    int cellIndex_ = -1;
};

}  // namespace qv
