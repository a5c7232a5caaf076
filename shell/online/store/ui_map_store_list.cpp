/*
 * Holds the entries of one category and feeds them to the scroller in pages. Load resets the state
 * and fetches the first page, and reaching the bottom fetches the next. Both go through LoadNext,
 * which uses the number of entries held as the offset.
 */
#include "shell/online/store/ui_map_store_list.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "shell/online/store/ui_map_store_list_item.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/toolkit/ui_scroller.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

void UIMapStoreList::Setup(MapStore& store, UIScroller& scroller) {
    store_ = &store;
    scroller_ = &scroller;
    scroller.SetDelegate(this);
}

Task<int> UIMapStoreList::Load(MapStoreCategory category, std::optional<std::string> text) {
    isNomoreMap_ = false;
    category_ = category;
    text_ = std::move(text);
    items_.clear();
    // Raised before the new request, so that a page still on its way for the old list no longer
    // matches.
    ++generation_;
    isLoading_ = false;
    return LoadNext(false);
}

Task<int> UIMapStoreList::LoadNext(bool keepPosition) {
    // The coroutine keeps its own share of the flag, so it can still read it after the list is
    // gone.
    const std::shared_ptr<bool> alive = alive_;
    const int generation = generation_;
    isLoading_ = true;
    std::optional<std::vector<MapStore::Item>> page;
    std::string failure;
    try {
        page = co_await store_->GetMaps(category_, static_cast<int>(items_.size()), text_.value_or(""));
    } catch (const TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Leaves before touching isLoading_, which now belongs to the newer load. For example, a page
    // requested at generation 1 is dropped once Load has made it 2.
    if (!*alive || generation != generation_) co_return 0;
    if (!failure.empty()) UISnackbar::Error(*this, failure);
    isLoading_ = false;
    // Without a server the list is the maps kept on this device: all of them
    // at once, and the snackbar says why.
    if (store_->LastListFromCache()) {
        UISnackbar::Error(*this, Server::DefaultError().value("message", ""));
        isNomoreMap_ = true;
    }
    if (!page || page->empty()) {
        isNomoreMap_ = true;
        if (items_.empty()) Refresh(false);
        co_return 0;
    }
    Append(*page, keepPosition);
    co_return static_cast<int>(page->size());
}

void UIMapStoreList::Append(const std::vector<MapStore::Item>& page, bool keepPosition) {
    items_.insert(items_.end(), page.begin(), page.end());
    Refresh(keepPosition);
}

void UIMapStoreList::Remove(const std::string& token) {
    const auto removed = std::erase_if(items_, [&token](const MapStore::Item& i) { return i.token == token; });
    if (removed > 0) Refresh(true);
}

void UIMapStoreList::OnScrollBottom() {
    if (isLoading_ || isNomoreMap_ || store_ == nullptr) return;
    LoadNext(true).Forget();
}

void UIMapStoreList::GetCellView(UIScrollerItem& viewItem, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= static_cast<int>(items_.size())) return;
    // Even entries in the left half, odd ones in the right, the line's
    // height kept from the list's placing.
    if (RectLayout* r = viewItem.Layout()) {
        const bool left = dataIndex % 2 == 0;
        // Index 4 is even and spans 0 to 0.495 of the width; index 5 spans 0.505 to 1, leaving a
        // gap of 0.01. The anchors give the width, so the size delta's x is zero.
        r->SetAnchorMin(Vec2{left ? 0.0f : 0.505f, 1.0f});
        r->SetAnchorMax(Vec2{left ? 0.495f : 1.0f, 1.0f});
        r->SetPivot(Vec2{left ? 0.0f : 1.0f, 1.0f});
        r->SetSizeDelta(Vec2{0.0f, CellSize.y});
        r->SetPosition(Vec2{0.0f, r->Position().y});
    }
    if (auto* cell = dynamic_cast<UIMapStoreListItem*>(&viewItem)) cell->Set(items_[static_cast<size_t>(dataIndex)]);
}

void UIMapStoreList::Refresh(bool keepPosition) {
    if (scroller_ != nullptr) scroller_->UpdateUI(keepPosition);
}

}  // namespace qv
