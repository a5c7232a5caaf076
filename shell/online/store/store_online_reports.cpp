#include "shell/online/store/store_online_reports.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "shell/online/store/map_store.h"
#include "shell/online/store/ui_map_store_rate.h"
#include "ui/nav/ui.h"

namespace qv {

StoreOnlineReports::StoreOnlineReports(MapStore& store, SceneObject& interfaceRoot)
    : store_(&store), root_(&interfaceRoot) {}

void StoreOnlineReports::CompleteExpert(const std::string& token) { ReportExpert(token).Forget(); }

Task<> StoreOnlineReports::ReportExpert(std::string token) {
    // The hook is taken before the wait: the answer may come after this
    // object is gone.
    const auto done = expertCompleted_;
    const nlohmann::json answer = co_await store_->CompleteExpert(token);
    if (done) done(token, answer);
}

void StoreOnlineReports::CompleteMap(const std::string& token) { store_->CompleteMap(token); }

void StoreOnlineReports::RateMap(const std::string& token, int rating) { store_->RateMap(token, rating); }

void StoreOnlineReports::CompleteEditorMap(double playTime) {
    store_->CompleteEditorMap(playTime, editorReplay_ ? editorReplay_() : std::string());
}

Task<int> StoreOnlineReports::AskRating() {
    UI* ui = UI::Of(*root_);
    UIMapStoreRate* rate = ui != nullptr ? ui->FindWindow<UIMapStoreRate>() : nullptr;
    if (rate == nullptr) co_return 0;
    Task<int> rating = rate->WaitForConfirm();
    ui->ShowWindow(*rate, true);
    co_return co_await rating;
}

}  // namespace qv
