#pragma once
// The expert grid: a virtualised list (UIScroller, on the same object) that
// is its own delegate, over the Expert's list. Six columns of cells of
// (Spacing.x + 1.2) × (Spacing.y + 1.27); reaching the bottom does nothing
// (the list is not paged). The status label reads "cleared/total".
//
// On a screen too narrow for six such columns (a phone held sideways) the
// horizontal spacing shrinks, down to none, until they fit the width of the
// list's parent (less SideMargin each side); each frame checks, so a
// resized window follows.
//
// Load():
//   1. the progress overlay shows
//   2. the list is fetched (Expert::Get); a failed call hides the overlay
//      and stops: the grid keeps what it showed, nothing else is said
//   3. a refusal: the error snackbar with its text (looked up as an Error
//      key), the overlay hides, the grid keeps what it showed
//   4. the status is set, the grid refreshed keeping its scroll position,
//      the overlay hidden
// A load still waiting when the list goes away ends without touching it.
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "ui/toolkit/ui_scroller_delegate.h"

namespace qv {

class Expert;
class Label;
class UIScroller;

class UIExpertList : public Cloneable<UIExpertList>, public IUIScrollerDelegate {
public:
    static constexpr int ColumnCount = 6;
    static constexpr Vec2 CellBase{1.2f, 1.27f};
    static constexpr Vec2 DefaultSpacing{0.15f, 0.15f};
    // A cell showing entry n (from 1) is named CellName + n ("ExpertCell3").
    static constexpr const char* CellName = "ExpertCell";
    static constexpr float SideMargin = 0.1f;

    UIExpertList() { ReceiveFrameUpdates(); }
    UIExpertList(const UIExpertList& other)
        : Cloneable(other),
          preferredSpacing_(other.preferredSpacing_),
          spacing_(other.spacing_),
          status_(nullptr),
          expert_(other.expert_) {
        ReceiveFrameUpdates();
    }

    void SetExpert(std::shared_ptr<Expert> expert) { expert_ = std::move(expert); }
    void SetStatus(Label* status) { status_ = status; }
    const std::string& Status() const { return statusText_; }
    // The spacing in use (the one set, or less on a narrow screen).
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { preferredSpacing_ = spacing_ = spacing; }
    // Fits the columns to the parent's width (see above).
    void FitWidth();
    UIScroller* Scroller() const;

    Task<> Load();
    // Refills the cells on screen from their entries (the counts may have
    // changed), without fetching.
    void RefreshCells();

    int GetColumnCount() override { return ColumnCount; }
    int GetItemCount() override;
    Vec2 GetCellViewSize() override { return {spacing_.x + CellBase.x, spacing_.y + CellBase.y}; }
    void GetCellView(UIScrollerItem& viewItem, int dataIndex) override;

    void FrameUpdate(float) override { FitWidth(); }
    void OnDestroyed() override { alive_.reset(); }

private:
    void Resize();

    void SetStatusText(std::string text);

    Vec2 preferredSpacing_ = DefaultSpacing;
    Vec2 spacing_ = DefaultSpacing;
    Label* status_ = nullptr;
    std::string statusText_;
    std::shared_ptr<Expert> expert_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv
