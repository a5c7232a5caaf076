/*
 * Carries a tapped grid entry to the game screen. OnClickPlay remembers the entry, then hands it
 * to the viewer route or, with no route set, starts PlayMap, which settles who is playing before
 * it reports the play and switches scenes. The scene and its grid share one Expert, so counts
 * changed on its entries show once OnPop refills the cells.
 */
#include "shell/online/expert/ui_expert.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "online/client/server.h"
#include "shell/online/expert/expert.h"
#include "shell/online/expert/ui_expert_list.h"
#include "shell/shell_services.h"
#include "shell/ui_game_map.h"
#include "ui/localize/localize.h"
#include "ui/nav/ui.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

void UIExpert::Setup(std::shared_ptr<Expert> expert, UIExpertList* list) {
    expert_ = std::move(expert);
    list_ = list;
    if (list_ != nullptr) list_->SetExpert(expert_);
}

Task<> UIExpert::Load() {
    if (list_ != nullptr) co_await list_->Load();
}

void UIExpert::OnClickPlay(const std::shared_ptr<ExpertData>& data) {
    lastPlayedMap_ = data;
    if (viewer_) {
        PreviewMap();
    } else {
        // Nobody waits for this play, so its true or false result is dropped.
        PlayMap(data).Forget();
    }
}

void UIExpert::PreviewMap() {
    if (lastPlayedMap_ && viewer_) viewer_(*this, lastPlayedMap_);
}

void UIExpert::OnPop() {
    // The counts a play or a clear brought show in the grid too.
    if (list_ != nullptr) list_->RefreshCells();
    PreviewMap();
}

Task<bool> UIExpert::PlayMap(std::shared_ptr<ExpertData> data) {
    if (!data || !expert_) co_return false;
    // The scene can be destroyed while the sign-in window is awaited. OnDestroyed drops alive_,
    // and this weak copy lets the coroutine stop before it touches the scene again.
    const std::weak_ptr<int> alive = alive_;
    ShellEnvironment& env = ShellServices::Of(*this);
    Server* server = env.server;
    if (server == nullptr) {
        UISnackbar::Error(*this, Server::DefaultError().at("message").get<std::string>());
        co_return false;
    }
    if (!server->HasAnyToken()) {
        if (!env.routes.signIn) co_return false;
        bool signedIn = false;
        try {
            signedIn = co_await env.routes.signIn(true);
        } catch (const TaskCanceled&) {
            // A cancelled sign-in ends like a window closed without an identity: nothing is
            // played.
            signedIn = false;
        }
        if (alive.expired() || !signedIn) co_return false;
        if (server->IsGuest()) UISnackbar::Show(*this, Localize::Get("Message/GuestPlayExpert"));
    }
    UI* ui = UI::Of(*this);
    UIGameMap* game = ui != nullptr ? ui->FindScene<UIGameMap>() : nullptr;
    if (game == nullptr) {
        Log::Error("expert: the interface has no game screen");
        co_return false;
    }
    // Placed after the last early return, so a play given up above is not reported.
    expert_->Play(data->token);
    ui->ShowScene(*game);
    game->SetMode(UIGameMap::Mode::Expert);
    game->Play(data->map);
    game->SetToken(data->token);
    game->SetDocumentText(data->documentText);
    co_return true;
}

}  // namespace qv
