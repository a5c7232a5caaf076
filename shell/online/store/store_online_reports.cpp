/*
 * Passes the game screen's reports on to the MapStore and runs the rating window. Most calls hand
 * over and return; the expert clear waits for its answer in a detached task and then gives it to
 * the hook.
 */
#include "shell/online/store/store_online_reports.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store_rate.h"
#include "ui/nav/ui.h"

namespace qv {

StoreOnlineReports::StoreOnlineReports(MapStore& store, SceneObject& interfaceRoot)
    : store_(&store), root_(&interfaceRoot) {}

void StoreOnlineReports::CompleteExpert(const std::string& token, const std::string& replay) {
    ReportExpert(token, replay).Forget();
}

Task<> StoreOnlineReports::ReportExpert(std::string token, std::string replay) {
    // The hook is taken before the wait: the answer may come after this
    // object is gone.
    const auto done = expertCompleted_;
    // The token is copied because the hook needs it afterwards. No member may be used past this
    // wait.
    const nlohmann::json answer = co_await store_->CompleteExpert(token, std::move(replay));
    if (done) done(token, answer);
}

void StoreOnlineReports::CompleteMap(const std::string& token, const std::string& replay) {
    store_->CompleteMap(token, replay);
}

void StoreOnlineReports::RateMap(const std::string& token, int rating) { store_->RateMap(token, rating); }

void StoreOnlineReports::CompleteEditorMap(double playTime, const std::string& replay) {
    // The game screen's replay of the play test, else the editor's own.
    store_->CompleteEditorMap(playTime, !replay.empty() ? replay : editorReplay_ ? editorReplay_() : std::string());
}

Task<int> StoreOnlineReports::AskRating() {
    UI* ui = UI::Of(*root_);
    UIMapStoreRate* rate = ui != nullptr ? ui->FindWindow<UIMapStoreRate>() : nullptr;
    if (rate == nullptr) co_return 0;
    // The task is made first but awaited after ShowWindow; awaiting it here would suspend with the
    // window still closed.
    Task<int> rating = rate->WaitForConfirm();
    ui->ShowWindow(*rate, true);
    co_return co_await rating;
}

}  // namespace qv
