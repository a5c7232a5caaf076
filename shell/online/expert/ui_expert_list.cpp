/*
 * Fetches the expert maps and feeds them to the scroller on the same object, which asks back
 * through the delegate methods for the item count, the cell size and the cell contents. Load makes
 * the list the scroller's delegate only after a successful fetch. Separately, each frame runs
 * FitWidth, which calls Resize when the parent's width asks for another spacing. GetCellViewSize
 * and Resize both work from spacing_, so layout and cell rectangles agree.
 */
#include "shell/online/expert/ui_expert_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/scene_object.h"
#include "shell/online/expert/expert.h"
#include "shell/online/expert/ui_expert_list_item.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

UIScroller* UIExpertList::Scroller() const { return HasObject() ? Object().GetComponent<UIScroller>() : nullptr; }

Task<> UIExpertList::Load() {
    if (!expert_) co_return;
    // Both locals serve the wait: alive tells afterwards whether the list still exists, and expert
    // keeps the object being fetched from in existence even if SetExpert replaces expert_
    // meanwhile.
    const std::weak_ptr<int> alive = alive_;
    const std::shared_ptr<Expert> expert = expert_;
    UIProgress::Show(*this);
    const std::optional<std::string> result = co_await expert->Get();
    if (alive.expired()) co_return;
    if (!result) {
        UIProgress::Hide(*this);
        co_return;
    }
    if (!result->empty()) {
        UISnackbar::Error(*this, *result);
        UIProgress::Hide(*this);
        co_return;
    }
    // With 3 of 40 maps cleared, the label reads 3/40.
    std::string status = std::to_string(expert->ClearedCount());
    status.append("/").append(std::to_string(expert->List().size()));
    SetStatusText(std::move(status));
    if (UIScroller* scroller = Scroller()) {
        scroller->SetDelegate(this);
        scroller->UpdateUI(true);
    }
    UIProgress::Hide(*this);
}

void UIExpertList::SetStatusText(std::string text) {
    statusText_ = std::move(text);
    if (status_ != nullptr) status_->SetText(statusText_);
}

void UIExpertList::RefreshCells() {
    if (UIScroller* scroller = Scroller()) {
        for (UIScrollerItem* cell : scroller->Items()) cell->UpdateUI();
    }
}

void UIExpertList::FitWidth() {
    const SceneObject* parent = HasObject() ? Object().Parent() : nullptr;
    const RectLayout* frame = parent != nullptr ? parent->GetComponent<RectLayout>() : nullptr;
    // A parent without a width gives nothing to fit to, so the spacing stays until a later frame
    // finds one.
    if (frame == nullptr || frame->Size().x <= 0.0f) return;
    const float available = frame->Size().x - 2.0f * SideMargin;
    // A parent 8 wide leaves 7.8, or 1.3 per column, so the gap becomes 0.1. One 10 wide would
    // allow about 0.43 but is held to the preferred 0.15, and one 7 wide gives a negative gap,
    // held to 0.
    const float fit = available / static_cast<float>(ColumnCount) - CellBase.x;
    const float x = std::clamp(fit, 0.0f, preferredSpacing_.x);
    // This runs every frame; without the test the whole grid would be resized and refreshed each
    // time.
    if (std::abs(x - spacing_.x) < 1e-4f) return;
    spacing_.x = x;
    Resize();
}

void UIExpertList::Resize() {
    const Vec2 cell = GetCellViewSize();
    const float width = static_cast<float>(ColumnCount) * cell.x;
    if (auto* rect = Object().GetComponent<RectLayout>()) rect->SetSizeDelta({width, rect->SizeDelta().y});
    UIScroller* scroller = Scroller();
    if (scroller == nullptr) return;
    auto resizeCell = [cell](const SceneObject* o) {
        if (RectLayout* rect = o != nullptr ? o->GetComponent<RectLayout>() : nullptr) rect->SetSizeDelta(cell);
    };
    // The template takes the new size too, so that copies made from it later match the existing
    // cells.
    resizeCell(scroller->Template());
    if (scroller->Template() != nullptr && scroller->Template()->Parent() != nullptr) {
        if (auto* content = scroller->Template()->Parent()->GetComponent<RectLayout>()) {
            content->SetSizeDelta({width, content->SizeDelta().y});
        }
    }
    // Pooled cells can come back into use, so they are resized along with those on screen.
    for (const auto* cells : {&scroller->ItemPool(), &scroller->ItemPoolCurrentFrame()}) {
        for (UIScrollerItem* c : *cells) resizeCell(&c->Object());
    }
    for (UIScrollerItem* c : scroller->Items()) resizeCell(&c->Object());
    // FitWidth can get here before the first Load has set the delegate; the refresh is then left
    // to Load.
    if (scroller->IsInit() && scroller->Delegate() == this) scroller->UpdateUI(true);
}

int UIExpertList::GetItemCount() { return expert_ ? static_cast<int>(expert_->List().size()) : 0; }

void UIExpertList::GetCellView(UIScrollerItem& viewItem, int dataIndex) {
    auto* item = dynamic_cast<UIExpertListItem*>(&viewItem);
    if (item == nullptr || !expert_ || dataIndex < 0 || dataIndex >= GetItemCount()) return;
    // Indices count from 0 and names from 1, so index 2 becomes ExpertCell3.
    viewItem.Object().SetName(std::string(CellName) + std::to_string(dataIndex + 1));
    // Recycled cells keep their place among their siblings; ordered by
    // entry, the keyboard's focus ring goes through the grid in order.
    if (auto* rect = viewItem.Object().GetComponent<RectLayout>()) rect->SetSortOrder(dataIndex);
    item->SetData(expert_->List()[static_cast<size_t>(dataIndex)]);
}

}  // namespace qv
