/*
 * Takes a map from being shown to what the player does with it. Show and both Set overloads store
 * the map and go through ShowDocument, which resets the board and the controls, so settings of a
 * single mode come after that call. Most buttons start a coroutine that holds the token from
 * Life() and tests it after each wait before touching the window again. boardRequests_ ties a
 * board answer to the map it was asked for, and pending_ holds the one open result wait, which
 * ends with None unless a button claims it first.
 */
#include "shell/online/store/ui_map_viewer.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/game_map.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "online/preview/map_viewer.h"
#include "shell/online/store/store_texts.h"
#include "shell/online/store/ui_map_report.h"
#include "shell/online/store/ui_map_store.h"
#include "shell/play_view.h"
#include "shell/shell_services.h"
#include "shell/ui_game_map.h"
#include "ui/localize/localize.h"
#include "ui/localize/string_build.h"
#include "ui/localize/texts.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/label.h"
#include "ui/toolkit/rect_layout.h"
#include "ui/widgets/ui_message_box.h"
#include "ui/widgets/ui_progress.h"
#include "ui/widgets/ui_snackbar.h"

namespace qv {

namespace {

// A null part is skipped, so a layout may leave controls out.
void SetShown(SceneObject* o, bool on) {
    if (o != nullptr) o->SetActive(on);
}

void SetShown(Label* label, bool on) {
    if (label != nullptr) label->Object().SetActive(on);
}

}  // namespace

UIMapViewer::UIMapViewer() = default;
// Of this class's own fields only boardSize_ is copied. The environment, store, parts, play route
// and open waits start empty, so a clone needs its own Setup and SetExpertPlay.
UIMapViewer::UIMapViewer(const UIMapViewer& other) : Cloneable(other), boardSize_(other.boardSize_) {}
UIMapViewer::~UIMapViewer() = default;

// Keeps plain pointers to env and store, so both must outlive their use here. Until this has run
// records_ is null, and LoadBoard, WatchFlow and ReportFlow return without doing anything.
void UIMapViewer::Setup(ShellEnvironment& env, MapStore& store, const Parts& parts) {
    env_ = &env;
    store_ = &store;
    parts_ = parts;
    records_ = std::make_unique<MapRecords>(store.GetServer());
}

// The token follows the window's existence, not its visibility: life_ is made at the first showing
// and cancelled in OnDestroyed, so hiding the window does not stop a running flow.
CancellationToken UIMapViewer::Life() const { return life_ != nullptr ? life_->Token() : CancellationToken{}; }

float UIMapViewer::WidthFor(int width) const {
    return boardSize_.x + static_cast<float>(std::max(width, MinimumWidth)) * MapViewer::TileSize;
}

Task<bool> UIMapViewer::Show(const MapStore::Item& item, const MapStore::Map& map) {
    // Thrown before any member changes, so the viewer keeps the map it had.
    if (!map.map) throw std::runtime_error("the downloaded map has no document");
    mode_ = item.isMyMap ? Mode::MyMap : Mode::MapStore;
    token_ = item.token;
    item_ = item;
    downloadedMap_ = map;
    tiled_ = *map.map;
    expert_.reset();
    ShowDocument(item.name, tiled_);
    // From here on the order matters: ShowDocument has just hidden the report button and cleared
    // the board, and would undo these settings if it ran later.
    SetLikeButtons(map.liked);
    if (parts_.likeText != nullptr) parts_.likeText->SetText(StoreTexts::Likes(map.likeCount));
    SetShown(parts_.hiddenText, mode_ == Mode::MyMap && item.hidden);
    if (parts_.hiddenText != nullptr && item.hidden) parts_.hiddenText->SetText(StoreTexts::Hidden(item.hiddenReason));
    SetShown(parts_.reportButton, mode_ == Mode::MapStore);
    LoadBoard(RecordBoard::Store);
    const CancellationToken life = Life();
    // The result says only that the window is up; the board may still be loading by then.
    co_await Tasks::NextFrame(life);
    co_return true;
}

void UIMapViewer::Set(const Expert& expert) {
    mode_ = Mode::Expert;
    token_ = expert.token;
    tiled_ = expert.tiled;
    expert_ = expert;
    std::string title = "EXPERT ";
    title.append(expert.name);
    ShowDocument(title, tiled_);
    if (parts_.clearRate != nullptr) parts_.clearRate->SetText(expert.clearRate);
    if (parts_.clearCount != nullptr) parts_.clearCount->SetText(std::to_string(expert.clearCount));
    if (parts_.playCount != nullptr) parts_.playCount->SetText(std::to_string(expert.playCount));
    LoadBoard(RecordBoard::Expert);
}

void UIMapViewer::Set(int slot, const Tiled& tiled) {
    mode_ = Mode::Editor;
    // With no token the flows that send a request stop at their token checks, and no board is
    // asked for.
    token_.reset();
    tiled_ = tiled;
    expert_.reset();
    std::string title = "Slot ";
    title.append(std::to_string(slot));
    ShowDocument(title, tiled_);
}

// Callers set mode_ and tiled_ first: the menus below follow mode_, and ShowTimes takes the
// frame's width from tiled_, not from the argument.
void UIMapViewer::ShowDocument(const std::string& title, const Tiled& tiled) {
    titleText_ = title;
    if (parts_.title != nullptr) parts_.title->SetText(title);
    if (parts_.mapViewer != nullptr) {
        parts_.mapViewer->Clear();
        // A failed preview is only logged; the window still opens with its title and controls.
        if (!parts_.mapViewer->Set(tiled)) Log::Warning("the map viewer cannot show this map's preview");
    }
    if (parts_.frame != nullptr) {
        const Vec2 size = parts_.frame->SizeDelta();
        parts_.frame->SetSizeDelta(Vec2{WidthFor(tiled.width), size.y});
    }
    if (life_ == nullptr) life_ = std::make_unique<CancellationSource>();
    UIWindow::Show(true);
    SetShown(parts_.playMenu, mode_ != Mode::Editor);
    SetShown(parts_.myMenu, mode_ == Mode::MyMap);
    SetShown(parts_.commonMenu, mode_ == Mode::MapStore);
    SetShown(parts_.expertMenu, mode_ == Mode::Expert);
    SetShown(parts_.loadMenu, mode_ == Mode::Editor);
    SetShown(parts_.likeText, mode_ == Mode::MyMap);
    // Only switched off here. For one's own map Show decides afterwards, from the entry's hidden
    // flag.
    if (mode_ != Mode::MyMap) SetShown(parts_.hiddenText, false);
    // A new map: its own board, when it has one, and the preview in front.
    ++boardRequests_;
    // An answer still on its way for the earlier map no longer matches the raised count and
    // BoardFlow drops it, so the pending flag has to be cleared here.
    boardPending_ = false;
    board_ = MapBoard{};
    ShowTimes(false);
    SetShown(parts_.timesButton, mode_ != Mode::Editor);
    // Both stay off until something asks for them: Show turns Report on for another player's map,
    // and ShowBoard turns Watch on when the board has an author's route.
    SetShown(parts_.reportButton, false);
    SetShown(parts_.watchButton, false);
}

// Relies on ShowDocument having raised boardRequests_ for this map. ShowBoard runs once before the
// request so that the loading note appears at once.
void UIMapViewer::LoadBoard(RecordBoard board) {
    if (!token_ || records_ == nullptr) return;
    boardPending_ = true;
    ShowBoard();
    BoardFlow(board, *token_, boardRequests_, Life()).Forget();
}

Task<> UIMapViewer::BoardFlow(RecordBoard board, std::string token, int request, CancellationToken life) {
    MapBoard times = co_await records_->GetBestTimes(board, std::move(token));
    // life is tested first because boardRequests_ belongs to the window, which may be gone. If map
    // A asked as request 1 and map B has since raised the count to 2, A's late answer fails 1 == 2
    // and is dropped.
    if (life.IsCancellationRequested() || request != boardRequests_) co_return;
    board_ = std::move(times);
    boardPending_ = false;
    ShowBoard();
}

void UIMapViewer::ShowBoard() {
    // The layout sets the number of rows: with ten rows and three entries, rows 0 to 2 are filled
    // and the rest blanked and hidden, while entries beyond the last row are not shown. rowTimes
    // may be shorter than rowNames.
    for (size_t i = 0; i < parts_.rowNames.size(); ++i) {
        const bool has = i < board_.top.size();
        std::string name;
        std::string time;
        if (has) {
            const MapBoard::Entry& entry = board_.top[i];
            // The number is the rank stored in the entry, not the row index.
            name = std::to_string(entry.rank);
            name.append(". ").append(entry.nick);
            time = BoardTime(entry.time);
        }
        SetShown(parts_.rowNames[i], has);
        if (parts_.rowNames[i] != nullptr) parts_.rowNames[i]->SetText(name);
        if (i < parts_.rowTimes.size()) {
            SetShown(parts_.rowTimes[i], has);
            if (parts_.rowTimes[i] != nullptr) parts_.rowTimes[i]->SetText(time);
        }
    }
    if (parts_.boardNote != nullptr) {
        std::string note;
        // Pending is tested before loaded, which is also false during the wait; otherwise a
        // running request would read as a failed one. A loaded board with entries leaves the note
        // empty and hidden.
        if (boardPending_) {
            note = Localize::Get("UI/BoardLoading");
        } else if (!board_.loaded) {
            note = Localize::Get("UI/BoardFailed");
        } else if (board_.top.empty()) {
            note = Localize::Get("UI/BoardEmpty");
        }
        parts_.boardNote->SetText(note);
        SetShown(parts_.boardNote, !note.empty());
    }
    if (parts_.mine != nullptr) {
        std::string mine;
        // With no own entry, the "none" text needs a loaded board. While loading or after a
        // failure the line stays hidden, so a missing answer is not taken for a missing time.
        if (board_.mine) {
            mine = StringBuild::Format(Localize::Get("UI/BoardMine"), BoardTime(board_.mine->time),
                                       std::to_string(board_.mine->rank));
        } else if (board_.loaded) {
            mine = Localize::Get("UI/BoardMineNone");
        }
        parts_.mine->SetText(mine);
        SetShown(parts_.mine, !mine.empty());
    }
    SetShown(parts_.watchButton, board_.authorRoute && mode_ != Mode::Expert && mode_ != Mode::Editor);
}

// The page itself holds the state. Without a page this is false, so OnClickTimes then asks for the
// board's layout on each tap.
bool UIMapViewer::TimesShown() const { return parts_.timesPage != nullptr && parts_.timesPage->ActiveSelf(); }

void UIMapViewer::ShowTimes(bool on) {
    SetShown(parts_.timesPage, on);
    // The board needs room for its two columns whatever the map's width;
    // the preview steps aside under it.
    if (parts_.mapViewer != nullptr && parts_.mapViewer->HasObject()) parts_.mapViewer->Object().SetActive(!on);
    if (parts_.frame != nullptr) {
        // Worked out from the map each time, so switching back restores the exact width. At the
        // default board size a map of 30 cells goes from 4.85 to 6.4 and back; one of 60 cells is
        // 9.65 either way.
        const float width = WidthFor(tiled_.width);
        const Vec2 size = parts_.frame->SizeDelta();
        parts_.frame->SetSizeDelta(Vec2{on ? std::max(width, TimesWidth) : width, size.y});
    }
}

void UIMapViewer::OnClickTimes() { ShowTimes(!TimesShown()); }

void UIMapViewer::OnClickWatch() { WatchFlow(Life()).Forget(); }

Task<> UIMapViewer::WatchFlow(CancellationToken life) {
    if (!token_ || records_ == nullptr || !board_.authorRoute) co_return;
    const std::string token = *token_;
    UIProgress::Show(*this);
    const std::optional<std::string> keys = co_await records_->GetAuthorRoute(token);
    // Once the window is destroyed the flow ends without using *this, even to hide the progress
    // display.
    if (life.IsCancellationRequested()) co_return;
    UIProgress::Hide(*this);
    if (!keys) {
        UISnackbar::Error(*this, "CannotFoundMap");
        co_return;
    }
    UIGameMapStoreMap map{tiled_, token, downloadedMap_.reviewed, downloadedMap_.documentText};
    Hide();
    UIGameMap* game = UI::ShowScene<UIGameMap>(*this);
    if (game == nullptr) co_return;
    game->SetMode(UIGameMap::Mode::MapStore);
    // When Watch returns false the game screen just opened is closed again.
    if (!game->Watch(map, *keys)) game->Hide();
}

void UIMapViewer::OnClickReport() { ReportFlow(Life()).Forget(); }

// Runs in three stages, each of which can end it quietly: an account, a reason, then the report
// itself. The progress display covers only the last, as the first two wait on the player.
Task<> UIMapViewer::ReportFlow(CancellationToken life) {
    if (!token_ || records_ == nullptr || store_ == nullptr || parts_.reportWindow == nullptr || mode_ != Mode::MapStore)
        co_return;
    const std::string token = *token_;
    Server& server = store_->GetServer();
    if (!server.HasUserToken()) {
        if (env_ == nullptr || !env_->routes.signIn) co_return;
        bool signedIn = false;
        try {
            signedIn = co_await env_->routes.signIn(false);
        } catch (const TaskCanceled&) {
            // Cancelling the sign-in counts as not signing in, so no exception escapes into a task
            // nobody awaits.
            signedIn = false;
        }
        if (life.IsCancellationRequested() || !signedIn) co_return;
    }
    const std::optional<std::string> reason = co_await parts_.reportWindow->Ask();
    if (life.IsCancellationRequested() || !reason) co_return;
    UIProgress::Show(*this);
    const ReportOutcome outcome = co_await records_->ReportMap(token, *reason);
    if (life.IsCancellationRequested()) co_return;
    UIProgress::Hide(*this);
    if (!outcome.result.Ok()) {
        UISnackbar::Error(*this, outcome.result.message.empty() ? std::string("ServerError") : outcome.result.message);
        co_return;
    }
    UISnackbar::Show(*this, Localize::Get("UI/ReportThanks"));
    // A report that does not hide the map leaves the viewer open on it.
    if (!outcome.hidden) co_return;
    UIMapStore* store = UI::FindScene<UIMapStore>(*this);
    Hide();
    if (store != nullptr) {
        store->ClearLastSelectedMap();
        store->RemoveItem(token);
    }
}

// False as well when no store screen is found.
bool UIMapViewer::InLikedList() const {
    const UIMapStore* store = UI::FindScene<UIMapStore>(*this);
    return store != nullptr && store->CurrentCategory() == MapStoreCategory::Liked;
}

// A liked map opened outside the Liked list gets neither button.
void UIMapViewer::SetLikeButtons(bool liked) {
    SetShown(parts_.likeButton, !liked);
    SetShown(parts_.likeCancelButton, liked && InLikedList());
}

Task<UIMapViewer::Result> UIMapViewer::WaitForResult() {
    // An earlier waiter gets None before its source is replaced, so it is not left hanging.
    if (pending_ != nullptr) pending_->TrySetResult(Result::None);
    pending_ = std::make_unique<CompletionSource<Result>>();
    return pending_->Task();
}

void UIMapViewer::OnHide() {
    // pending_ is emptied before the wait completes, so code resumed by it can start a new wait
    // without meeting the old source.
    std::unique_ptr<CompletionSource<Result>> pending = std::move(pending_);
    if (pending != nullptr) pending->TrySetResult(Result::None);
}

void UIMapViewer::OnDestroyed() {
    if (life_ != nullptr) life_->Cancel();
}

void UIMapViewer::OnClickLike() {
    if (!token_ || store_ == nullptr) return;
    Tween();
    // The buttons change at once; no answer from the store is awaited here.
    downloadedMap_.liked = true;
    SetShown(parts_.likeButton, false);
    SetShown(parts_.likeCancelButton, mode_ == Mode::MapStore && InLikedList());
    store_->Like(*token_);
}

void UIMapViewer::OnClickLikeCancel() { LikeCancelFlow(Life()).Forget(); }

Task<> UIMapViewer::LikeCancelFlow(CancellationToken life) {
    UIMessageBox* box = UIMessageBox::Show(*this, T::Message::LikeCancel());
    if (box == nullptr || !token_ || store_ == nullptr) co_return;
    const bool yes = co_await box->WaitForYesOrNo();
    // token_ is tested again because an editor slot shown while the box was open would have reset
    // it.
    if (life.IsCancellationRequested() || !yes || !token_) co_return;
    const std::string token = *token_;
    Tween();
    downloadedMap_.liked = false;
    SetShown(parts_.likeButton, true);
    SetShown(parts_.likeCancelButton, false);
    store_->LikeCancel(token);
    if (UIMapStore* store = UI::FindScene<UIMapStore>(*this)) store->RemoveItem(token);
}

void UIMapViewer::OnClickDelete() { DeleteFlow(Life()).Forget(); }

Task<> UIMapViewer::DeleteFlow(CancellationToken life) {
    UIMessageBox* box = UIMessageBox::Show(*this, T::Message::DeleteMap());
    if (box == nullptr || !token_ || store_ == nullptr) co_return;
    const bool yes = co_await box->WaitForYesOrNo();
    if (life.IsCancellationRequested() || !yes || !token_) co_return;
    UIProgress::Show(*this);
    const Server::Result result = co_await store_->Delete(*token_);
    if (life.IsCancellationRequested()) co_return;
    UIProgress::Hide(*this);
    if (result.status == 0) {
        // Claimed before Hide(), or OnHide would end the wait with None and the caller would not
        // learn of the deletion.
        std::unique_ptr<CompletionSource<Result>> done = std::move(pending_);
        Hide();
        if (done != nullptr) done->TrySetResult(Result::Delete);
        co_return;
    }
    // Statuses other than 0 and 2 close the window without a message. Either way the source is
    // still in pending_, so the waiter gets None when the window hides.
    if (result.status == 2) UISnackbar::Error(*this, result.message);
    Hide();
}

void UIMapViewer::OnClickCopy() { CopyFlow(Life()).Forget(); }

Task<> UIMapViewer::CopyFlow(CancellationToken life) {
    if (!token_ || store_ == nullptr) co_return;
    UIProgress::Show(*this);
    const Server::Result result = co_await store_->Copy(*token_);
    if (life.IsCancellationRequested()) co_return;
    UIProgress::Hide(*this);
    // If the copy fails or there is no editor route, the viewer stays open.
    if (result.status != 0 || env_ == nullptr || !env_->routes.openEditor) co_return;
    Hide();
    // The downloaded text is handed over as it came; tiled_ is written out as JSON only when that
    // text is empty.
    env_->routes.openEditor(downloadedMap_.documentText.empty() ? tiled_.ToJson() : downloadedMap_.documentText);
}

// Completes the wait but leaves the window open, so closing it is up to others. With no wait open
// a tap does nothing.
void UIMapViewer::OnClickLoad() {
    if (pending_ != nullptr) {
        std::unique_ptr<CompletionSource<Result>> done = std::move(pending_);
        done->TrySetResult(Result::Load);
    }
}

void UIMapViewer::OnClickPlay() {
    PlayContext* ctx = env_ != nullptr && env_->play != nullptr ? env_->play->Context() : nullptr;
    if (ctx != nullptr && GameMap::IsPlaying(*ctx)) {
        Hide();
        return;
    }
    switch (mode_) {
        case Mode::MapStore:
        case Mode::MyMap: {
            if (!token_ || store_ == nullptr) return;
            // Token and map are copied out before Hide(), which can resume a waiter through
            // OnHide; what that code does to the members no longer affects this play.
            const std::string token = *token_;
            UIGameMapStoreMap map{tiled_, token, downloadedMap_.reviewed, downloadedMap_.documentText};
            Hide();
            // Sent before the game screen is opened, so it goes out even when ShowScene returns
            // null.
            store_->Play(token);
            UIGameMap* game = UI::ShowScene<UIGameMap>(*this);
            if (game == nullptr) return;
            game->SetMode(UIGameMap::Mode::MapStore);
            game->Play(map);
            game->SetToken(token);
            return;
        }
        case Mode::Expert:
            // Without an expert map or a play route the tap does nothing and the window stays
            // open. The map is copied because the route runs after Hide().
            if (expert_ && expertPlay_) {
                const Expert expert = *expert_;
                Hide();
                expertPlay_(expert);
            }
            return;
        case Mode::Editor: return;
    }
}

}  // namespace qv
