/*
 * Runs the store scene as a set of coroutines started by taps and scene events. Search fills the
 * list, Open downloads the tapped entry, and Present shows it and acts on the viewer's result.
 * They share the last selected map and item, which let OnPop show the viewer again without a
 * download. After a wait, each checks the scene's life token before touching the scene again,
 * since it may have been destroyed meanwhile.
 */
#include "shell/online/store/ui_map_store.h"

#include <exception>
#include <utility>

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "shell/online/store/ui_map_store_list.h"
#include "shell/online/store/ui_map_store_search.h"
#include "shell/online/store/ui_map_viewer.h"
#include "shell/shell_services.h"
#include "ui/localize/texts.h"
#include "ui/widgets/ui_expandable_button.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

UIMapStore::UIMapStore() = default;
// Copies the base only: the clone starts with no environment, store, parts or selection, so it
// needs its own Setup.
UIMapStore::UIMapStore(const UIMapStore& other) : Cloneable(other) {}
UIMapStore::~UIMapStore() = default;

void UIMapStore::Setup(ShellEnvironment& env, MapStore& store, const Parts& parts) {
    env_ = &env;
    store_ = &store;
    parts_ = parts;
}

// The source is made on first use, so a scene that never started a task has nothing to cancel in
// OnDestroyed.
CancellationToken UIMapStore::Life() {
    if (life_ == nullptr) life_ = std::make_unique<CancellationSource>();
    return life_->Token();
}

void UIMapStore::OnDestroyed() {
    if (life_ != nullptr) life_->Cancel();
}

Task<> UIMapStore::Search(MapStoreCategory category, std::optional<std::string> text) {
    const CancellationToken life = Life();
    // A missing store counts as having no token. If no sign-in route is set either, the search
    // ends here and leaves the list as it was.
    if (NeedsAccount(category) && (store_ == nullptr || !store_->GetServer().HasUserToken())) {
        if (env_ == nullptr || !env_->routes.signIn) co_return;
        bool signedIn = false;
        try {
            signedIn = co_await env_->routes.signIn(false);
        } catch (const TaskCanceled&) {
            signedIn = false;
        }
        if (life.IsCancellationRequested() || !signedIn) co_return;
    }
    if (IsSearch(category)) {
        if (parts_.search == nullptr) co_return;
        parts_.search->Show(category);
        try {
            text = co_await parts_.search->WaitForConfirm();
        } catch (const TaskCanceled&) {
            co_return;
        }
        if (life.IsCancellationRequested()) co_return;
    }
    if (parts_.mapList == nullptr) co_return;
    UIProgress::Show(*this);
    // Numbers the searches so that only the newest finishes the work. With two quick choices
    // numbered 1 and 2, the first resumes, finds searches_ at 2 and leaves the overlay to the
    // second.
    const int serial = ++searches_;
    int count = 0;
    try {
        count = co_await parts_.mapList->Load(category, std::move(text));
    } catch (const TaskCanceled&) {
        co_return;
    }
    // A later choice took the list over: it finishes the job.
    if (life.IsCancellationRequested() || serial != searches_) co_return;
    UIProgress::Hide(*this);
    if (parts_.searchButton != nullptr) parts_.searchButton->Collapse();
    if (count <= 0) {
        if (category == MapStoreCategory::Map) UISnackbar::Error(*this, "CannotFoundMap");
        if (category == MapStoreCategory::Nick) UISnackbar::Error(*this, "CannotFoundNickname");
    }
    // Set only once the list has loaded, so until then CurrentCategory and IsLikedCategory still
    // answer for the previous list.
    currentCategory_ = category;
}

void UIMapStore::OnClickCategory(MapStoreCategory category) { Search(category, std::nullopt).Forget(); }

void UIMapStore::OnClickControl(const std::string& name) {
    if (const auto category = CategoryFromName(name)) OnClickCategory(*category);
}

void UIMapStore::OnClickListItem(const MapStore::Item& item) { Open(item, Life()).Forget(); }

// Takes the item by value because the coroutine outlives the tap, while the caller's reference may
// belong to a list cell that is refilled during the download.
Task<> UIMapStore::Open(MapStore::Item item, CancellationToken life) {
    if (store_ == nullptr || parts_.preview == nullptr) co_return;
    UIProgress::Show(*this);
    std::optional<MapStore::Map> map;
    try {
        map = co_await store_->Download(item.token);
    } catch (const TaskCanceled&) {
        co_return;
    }
    if (life.IsCancellationRequested()) co_return;
    // Copied before the map is moved into Present below; OnPop relies on this copy.
    lastSelectedMap_ = map;
    lastSelectedItem_ = item;
    co_await Present(std::move(item), std::move(*map), life);
}

Task<> UIMapStore::Present(MapStore::Item item, MapStore::Map map, CancellationToken life) {
    UIMapViewer& viewer = *parts_.preview;
    bool shown = false;
    try {
        shown = co_await viewer.Show(item, map);
    } catch (const TaskCanceled&) {
        // A canceled show in a living scene goes on with shown still false, so the viewer is
        // hidden and the overlay removed as after a failure.
        if (life.IsCancellationRequested()) co_return;
    } catch (const std::exception& e) {
        Log::Info(std::string("the store map cannot be shown: ").append(e.what()));
    }
    if (life.IsCancellationRequested()) co_return;
    if (!shown) {
        lastSelectedMap_.reset();
        viewer.Hide();
    }
    UIProgress::Hide(*this);
    if (!viewer.Object().ActiveSelf()) co_return;
    const UIMapViewer::Result result = co_await viewer.WaitForResult();
    if (life.IsCancellationRequested()) co_return;
    if (result == UIMapViewer::Result::Delete) {
        lastSelectedMap_.reset();
        RemoveItem(item.token);
    }
}

void UIMapStore::RemoveItem(const std::string& token) {
    if (parts_.mapList != nullptr) parts_.mapList->Remove(token);
}

void UIMapStore::ClearLastSelectedMap() { lastSelectedMap_.reset(); }

void UIMapStore::OnShow() { OnClickCategory(MapStoreCategory::New); }

void UIMapStore::OnPush() {
    // Hides the viewer but keeps the last selected map, which OnPop needs to reopen it.
    if (parts_.preview != nullptr) parts_.preview->Hide();
}

void UIMapStore::OnPop() {
    if (parts_.preview == nullptr || !lastSelectedMap_ || !lastSelectedMap_->map) return;
    // The viewer comes back on the map it showed, with the store's latest
    // knowledge of the like (the player may have liked it before playing).
    MapStore::Map map = *lastSelectedMap_;
    map.liked = parts_.preview->DownloadedMap().liked;
    Present(lastSelectedItem_, std::move(map), Life()).Forget();
}

void UIMapStore::OnHide() { ClearLastSelectedMap(); }

}  // namespace qv
