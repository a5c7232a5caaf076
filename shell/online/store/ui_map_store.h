#pragma once
// The map store scene: the list of one category at a time, the category
// buttons, the search menu (map name, nickname) and the viewer of the entry
// tapped.
//
//   entry (OnShow)       the New list
//   Search(category, text)
//     Liked / MyMap without a user token: the sign-in window first (no
//     guest); closed without signing in → nothing changes
//     Map / Nick: the search window's text first; closed → nothing changes
//     then the list loads under the progress overlay, the search menu
//     folds, an empty search says "CannotFoundMap" / "CannotFoundNickname",
//     and the category becomes the current one
//   a tap on a control named exactly like a category: that category
//   OnClickListItem(item)  downloads the map under the progress overlay and
//     shows it in the viewer (no document: no viewer); a Delete result takes
//     the entry out of the list
//   another scene in front (OnPush) closes the viewer; back again (OnPop)
//     reopens it on the map last opened; leaving (OnHide) forgets that map
#include <memory>
#include <optional>
#include <string>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store_contracts.h"
#include "ui/nav/ui_scene.h"

namespace qv {

class UIExpandableButton;
class UIMapStoreList;
class UIMapStoreSearch;
class UIMapViewer;
struct ShellEnvironment;

class UIMapStore : public Cloneable<UIMapStore, UIScene>, public IUIMapStoreSearch, public IUIMapStorePreview {
public:
    struct Parts {
        UIMapStoreList* mapList = nullptr;
        UIMapStoreSearch* search = nullptr;
        UIMapViewer* preview = nullptr;
        UIExpandableButton* searchButton = nullptr;
    };

    UIMapStore();
    UIMapStore(const UIMapStore& other);
    ~UIMapStore() override;

    void Setup(ShellEnvironment& env, MapStore& store, const Parts& parts);

    Task<> Search(MapStoreCategory category, std::optional<std::string> text);
    void OnClickCategory(MapStoreCategory category) override;
    // A tap on the control of that name (category names only; others do nothing).
    void OnClickControl(const std::string& name);
    void OnClickListItem(const MapStore::Item& item) override;
    void ClearLastSelectedMap();

    bool IsLikedCategory() const { return currentCategory_ == MapStoreCategory::Liked; }
    void RemoveItem(const std::string& token);

    MapStoreCategory CurrentCategory() const { return currentCategory_; }
    const std::optional<MapStore::Map>& LastSelectedMap() const { return lastSelectedMap_; }
    const Parts& GetParts() const { return parts_; }

    void OnShow() override;
    void OnPush() override;
    void OnPop() override;
    void OnHide() override;
    void OnDestroyed() override;

private:
    Task<> Open(MapStore::Item item, CancellationToken life);
    Task<> Present(MapStore::Item item, MapStore::Map map, CancellationToken life);
    CancellationToken Life();

    ShellEnvironment* env_ = nullptr;
    MapStore* store_ = nullptr;
    Parts parts_;
    MapStoreCategory currentCategory_ = MapStoreCategory::New;
    std::optional<MapStore::Map> lastSelectedMap_;
    MapStore::Item lastSelectedItem_;
    // Counts the lists asked for: only the latest one's answer is shown.
    int searches_ = 0;
    std::unique_ptr<CancellationSource> life_;
};

}  // namespace qv
