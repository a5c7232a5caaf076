#pragma once
// The store's two-column list of entries, paged as the player scrolls. It
// sits on the scroller's object and is the scroller's delegate.
//
//   Load(category, text)  a new list: forgets the entries and "no more",
//                         then LoadNext(false)
//   LoadNext(keep)        asks for the page starting after the entries held;
//                         a failure shows the error snackbar (the text looked
//                         up as an Error key) and counts as an empty page; an
//                         empty or absent page sets "no more" (and shows the
//                         empty list when nothing was held); otherwise the
//                         entries are appended and shown, keeping the scroll
//                         position when asked. Gives the page's count.
//   bottom reached        LoadNext(true) unless a load runs or "no more"
//   Remove(token)         drops that map's entries, keeping the position
//
// A page that arrives for a list replaced meanwhile is dropped.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/task/task.h"
#include "shell/online/store/map_store.h"
#include "ui/toolkit/ui_scroller_delegate.h"

namespace qv {

class UIScroller;

class UIMapStoreList : public Cloneable<UIMapStoreList>, public IUIScrollerDelegate {
public:
    static constexpr int Columns = 2;
    static constexpr Vec2 CellSize{4.1f, 0.85f};

    UIMapStoreList() = default;
    UIMapStoreList(const UIMapStoreList& other) : Cloneable(other) {}

    void Setup(MapStore& store, UIScroller& scroller);

    Task<int> Load(MapStoreCategory category, std::optional<std::string> text);
    Task<int> LoadNext(bool keepPosition);
    void Remove(const std::string& token);
    // Adds a page of entries after those held and shows them.
    void Append(const std::vector<MapStore::Item>& page, bool keepPosition);

    MapStoreCategory Category() const { return category_; }
    const std::optional<std::string>& Text() const { return text_; }
    const std::vector<MapStore::Item>& Items() const { return items_; }
    bool IsLoading() const { return isLoading_; }
    bool IsNomoreMap() const { return isNomoreMap_; }
    UIScroller* Scroller() const { return scroller_; }

    int GetColumnCount() override { return Columns; }
    int GetItemCount() override { return static_cast<int>(items_.size()); }
    Vec2 GetCellViewSize() override { return CellSize; }
    void GetCellView(UIScrollerItem& viewItem, int dataIndex) override;
    void OnScrollBottom() override;

    void OnDestroyed() override { *alive_ = false; }

private:
    void Refresh(bool keepPosition);

    MapStore* store_ = nullptr;
    UIScroller* scroller_ = nullptr;
    MapStoreCategory category_ = MapStoreCategory::New;
    std::optional<std::string> text_;
    std::vector<MapStore::Item> items_;
    bool isLoading_ = false;
    bool isNomoreMap_ = false;
    // Bumped by every Load: a page of an older list is dropped.
    int generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qv
