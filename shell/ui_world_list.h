#pragma once
// The world list: a virtualised list (UIScroller, on the same object) that is
// its own delegate. One column of 2.1 × 2 cells, one per world of the
// campaign; cell i shows world i + 1 (UIWorldButton). Reaching the bottom
// does nothing.
//
// UpdateUIAsync waits (checking once per frame, real time) until the
// campaign's world names are loaded, then makes itself the list's delegate
// and refreshes the list keeping the scroll position. It runs on the list's
// first frame and whenever the world scene is shown or becomes current
// again, so the grades follow play without further signals; a new run ends
// the one still waiting.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "ui/toolkit/ui_scroller_delegate.h"

namespace qv {

class UIScroller;

class UIWorldList : public Cloneable<UIWorldList>, public IUIScrollerDelegate {
public:
    static constexpr int ColumnCount = 1;
    static constexpr Vec2 CellSize{2.1f, 2.0f};
    // A cell showing world n is named CellName + n ("WorldCell3").
    static constexpr const char* CellName = "WorldCell";

    UIWorldList() = default;
    UIWorldList(const UIWorldList& other) : Cloneable(other) {}

    UIScroller* Scroller() const;

    Task<> UpdateUIAsync();
    // Moves the list to the last world (its end at once when the last
    // world lies in the last view), or to the first (at once).
    void ScrollToLast();
    void ScrollToFirst();
    // Refreshes passes made so far (a test's and the screen's check).
    int Updates() const { return updates_; }

    int GetColumnCount() override { return ColumnCount; }
    int GetItemCount() override;
    Vec2 GetCellViewSize() override { return CellSize; }
    void GetCellView(UIScrollerItem& viewItem, int dataIndex) override;

    void OnFirstFrame() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    CancellationSource cancel_;
    int updates_ = 0;
};

}  // namespace qv
