#include "shell/online/expert/ui_expert_list.h"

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

int UIExpertList::GetItemCount() { return expert_ ? static_cast<int>(expert_->List().size()) : 0; }

void UIExpertList::GetCellView(UIScrollerItem& viewItem, int dataIndex) {
    auto* item = dynamic_cast<UIExpertListItem*>(&viewItem);
    if (item == nullptr || !expert_ || dataIndex < 0 || dataIndex >= GetItemCount()) return;
    viewItem.Object().SetName(std::string(CellName) + std::to_string(dataIndex + 1));
    // Recycled cells keep their place among their siblings; ordered by
    // entry, the keyboard's focus ring goes through the grid in order.
    if (auto* rect = viewItem.Object().GetComponent<RectLayout>()) rect->SetSortOrder(dataIndex);
    item->SetData(expert_->List()[static_cast<size_t>(dataIndex)]);
}

}  // namespace qv
