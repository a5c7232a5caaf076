/*
 * Runs one level at a time on the shared game map, from start to clear or exit. The Play forms
 * meet in BeginLevel, which ends any watched route, hooks the simulator and begins a recording;
 * the simulator, or the campaign for classic levels, then calls OnCompleteLevel, which starts the
 * flow for the mode. Those flows and the pause flow are coroutines on one cancellation source,
 * which OnHide cancels. Simulator and campaign callbacks reach the scene through the weak handle
 * in self_, so they may outlive it. Setup must come first, since it supplies the environment and
 * the parts.
 */
#include "shell/ui_game_map.h"

#include <cmath>
#include <exception>
#include <functional>
#include <utility>

#include "ads/ad.h"
#include "core/game_map.h"
#include "core/game_map_simulator.h"
#include "play/input_script.h"
#include "play/replay.h"
#include "core/play_context.h"
#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "engine/task/waits.h"
#include "fx/audio.h"
#include "fx/fx_context.h"
#include "mapdata/campaign/campaign.h"
#include "mapdata/progress/progress.h"
#include "shell/best_clear_replays.h"
#include "shell/best_times.h"
#include "shell/classic_target_view.h"
#include "shell/play_view.h"
#include "shell/shell_services.h"
#include "shell/ui_game_map_next_target.h"
#include "shell/ui_game_map_tap_to_start.h"
#include "shell/ui_game_map_tutorial.h"
#include "shell/ui_level_complete.h"
#include "shell/ui_pause.h"
#include "ui/localize/string_build.h"
#include "ui/localize/texts.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/label.h"
#include "ui/widgets/ui_message_box.h"

namespace qv {

// The handle is a shared cell holding the scene's address. Callbacks keep weak copies and check
// both that the cell exists and that it is not null.
UIGameMap::UIGameMap() : self_(std::make_shared<UIGameMap*>(this)) {}

// A copy takes only the base state and the mode and gets its own handle. With a shared one,
// callbacks of the copy would reach the original, and destroying either scene would cut off both.
// The environment and parts stay unset until Setup is called on the copy.
UIGameMap::UIGameMap(const UIGameMap& other)
    : Cloneable(other), mode_(other.mode_), self_(std::make_shared<UIGameMap*>(this)) {}

// A callback that has already locked the handle keeps the cell alive, so expiry alone would not
// tell it that the scene is gone; the null does.
UIGameMap::~UIGameMap() { *self_ = nullptr; }

void UIGameMap::Setup(ShellEnvironment& env, const Parts& parts) {
    env_ = &env;
    parts_ = parts;
    if (parts_.tapToStart != nullptr) parts_.tapToStart->SetParent(this);
    if (parts_.pauseButton != nullptr) parts_.pauseButton->OnClick.Add([this] { Back(); });
    if (parts_.restartButton != nullptr) parts_.restartButton->OnClick.Add([this] { Restart(); });
    HookSimulator();
    ShowDoubleTouch(false);
    SetMode(mode_);
}

// Looked up afresh on each call and never cached. The environment's play view comes first, then a
// search from the scene's own object; the result is null when neither is there, so callers check
// it.
PlayContext* UIGameMap::Ctx() const {
    if (env_ != nullptr && env_->play != nullptr) return env_->play->Context();
    return HasObject() ? PlayContext::Find(Object()) : nullptr;
}

GameMapSimulator* UIGameMap::Simulator() const {
    PlayContext* ctx = Ctx();
    return ctx != nullptr ? GameMap::CurrentSimulator(*ctx) : nullptr;
}

IOnlineReports& UIGameMap::Online() const {
    if (env_ != nullptr && env_->online != nullptr) return *env_->online;
    return nullOnline_;
}

// hooked_ is only compared, never followed: it keeps a second start listener off a simulator
// already hooked. BeginLevel and Watch call this again in case the current simulator has changed
// since Setup.
void UIGameMap::HookSimulator() {
    GameMapSimulator* sim = Simulator();
    if (sim == nullptr || sim == hooked_) return;
    std::weak_ptr<UIGameMap*> self = self_;
    // True holds the simulator back: either the start overlay still shows or a watched route has
    // not reached its first step.
    sim->WaitingForReady = [self] {
        const std::shared_ptr<UIGameMap*> scene = self.lock();
        return scene && *scene != nullptr && ((*scene)->IsWaiting() || (*scene)->WatchHeld());
    };
    sim->OnPreStart.Add([self] {
        if (const std::shared_ptr<UIGameMap*> scene = self.lock(); scene && *scene != nullptr) (*scene)->OnPreStart();
    });
    hooked_ = sim;
}

void UIGameMap::OnPreStart() {
    // A restart (a death, the pause window's Restart) resets the blocks'
    // colours: the switch stays off.
    if (disabledRGB_) {
        if (PlayContext* ctx = Ctx()) GameMap::DisableRGB(*ctx);
    }
    SetMode(mode_);
}

UIGameMap& UIGameMap::SetMode(Mode mode) {
    mode_ = mode;
    UpdateUI();
    return *this;
}

// World 3, level 7 gives "3-7". Other modes, or a world of 0, give an empty title, which also
// wipes the one left by the level before.
void UIGameMap::UpdateUI() {
    title_ = mode_ == Mode::Classic && worldMap_.world > 0
                 ? StringBuild::Format("{0}-{1}", worldMap_.world, worldMap_.level)
                 : std::string();
    if (parts_.text != nullptr) parts_.text->SetText(title_);
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetTitle(title_);
}

bool UIGameMap::IsWaiting() const { return parts_.tapToStart != nullptr && parts_.tapToStart->IsShown(); }

// Uses find, since indexing the map would insert an entry for each token asked about.
bool UIGameMap::Reviewed(const std::string& token) const {
    const auto it = reviewedList_.find(token);
    return it != reviewedList_.end() && it->second;
}

bool UIGameMap::DoubleTouchShown() const {
    return parts_.doubleTouchText != nullptr && parts_.doubleTouchText->ActiveSelf();
}

void UIGameMap::ShowDoubleTouch(bool show) {
    if (parts_.doubleTouchText != nullptr) parts_.doubleTouchText->SetActive(show);
}

// Made on first use. OnHide drops the cancelled source, so the next flow gets a fresh one instead
// of starting out cancelled.
CancellationToken UIGameMap::FlowToken() {
    if (flows_ == nullptr) flows_ = std::make_unique<CancellationSource>();
    return flows_->Token();
}

// Rounds because a float scale can fall just below its decimal value: 0.7f times 100 is about
// 69.999999, which a plain cast would turn into 69 and lround turns into 70.
int UIGameMap::SpeedPercent() const {
    if (env_ == nullptr || env_->play == nullptr) return 100;
    return static_cast<int>(std::lround(static_cast<double>(env_->play->RunningTimeScale()) * 100.0));
}

// Read it after OnCompleteLevel has stopped the recorder and before the next BeginRecording starts
// a new script.
std::string UIGameMap::ClearReplay() const {
    if (documentText_.empty()) return {};
    return Replay::Of(documentText_, recorder_.Script()).ToText();
}

void UIGameMap::BeginRecording() {
    PlayContext* ctx = Ctx();
    if (ctx == nullptr) return;
    ctx->SetControlRecorder(&recorder_);
    // The predicate looks the simulator up on each call instead of holding a pointer, so it
    // follows the current one and answers false when there is none.
    recorder_.Begin([this] {
        const GameMapSimulator* sim = Simulator();
        return sim != nullptr && sim->IsPlaying();
    });
}

// Does nothing when the level is not among the campaign's documents. Difficulty 2 takes the hard
// document and any other value the easy one, so the recording is stored with the map it was played
// on.
void UIGameMap::KeepBestClear(double playTime) {
    if (env_ == nullptr || env_->replays == nullptr || env_->campaign == nullptr) return;
    const auto& levels = env_->campaign->Documents(worldMap_.world);
    const auto it = levels.find(worldMap_.level);
    if (it == levels.end()) return;
    const Tiled& document = worldMap_.difficult == 2 ? it->second.hard : it->second.easy;
    env_->replays->Submit(worldMap_, document.ToJson(), recorder_.Script(), playTime);
}

// The order matters: StopWatching gives the game's own input back before a new recording begins,
// and the overlay is up before the callers start the level, so the ready gate already holds.
void UIGameMap::BeginLevel() {
    StopWatching();
    HookSimulator();
    BeginRecording();
    levelDone_ = false;
    skipping_ = false;
    if (parts_.tapToStart != nullptr) parts_.tapToStart->Show();
    if (env_ != nullptr && env_->play != nullptr) env_->play->ResetDeaths();
}

UIGameMap& UIGameMap::Play(const World::Target& target) {
    worldMap_ = target;
    token_.clear();
    BeginLevel();
    // Starts the load and returns without waiting for it. The coroutine takes the target by value,
    // as the caller's reference may be gone when it resumes.
    PlayClassic(target, FlowToken()).Forget();
    return *this;
}

Task<> UIGameMap::PlayClassic(World::Target target, CancellationToken token) {
    PlayContext* ctx = Ctx();
    if (env_ == nullptr || env_->campaign == nullptr || ctx == nullptr) {
        Log::Error("Game screen: no campaign or play field to play a classic level on");
        co_return;
    }
    std::weak_ptr<UIGameMap*> self = self_;
    bool started = false;
    std::string error;
    // Named before the await: g++ 12 destroys a capturing lambda written
    // inside a co_await expression twice.
    std::function<void(double)> onComplete = [self](double playTime) {
        const std::shared_ptr<UIGameMap*> scene = self.lock();
        if (scene && *scene != nullptr) (*scene)->OnCompleteLevel(playTime);
    };
    try {
        Task<bool> play =
            env_->campaign->Play(*ctx, target.world, target.level, target.difficult, std::move(onComplete));
        started = co_await play;
    } catch (const TaskCanceled&) {
        // Cancellation is passed on, so that it is not handled below as a level that failed to
        // load.
        throw;
    } catch (const std::exception& e) {
        error = e.what();
    }
    // The scene may have been left or destroyed during the load, so this check must come before
    // any member is touched again.
    if (token.IsCancellationRequested() || self.expired() || *self.lock() == nullptr) co_return;
    if (!started) {
        Log::Errorf("Game screen: world ", target.world, " level ", target.level, " cannot be played: ", error);
        if (parts_.tapToStart != nullptr) parts_.tapToStart->Deactivate();
        Hide();
        co_return;
    }
    // The colour switch starts afresh with the new level, as LoadMap does for maps loaded from a
    // document.
    disabledRGB_ = false;
    if (parts_.tutorial != nullptr) parts_.tutorial->Set(target.world, target.level);
    // The hint belongs to world 2, level 1; any other classic level hides it.
    ShowDoubleTouch(target.world == 2 && target.level == 1);
    UpdateUI();
}

// Clears the token and the document text, so SetToken and SetDocumentText must be called after
// this, not before. If the map cannot be loaded, no level begins and the scene stays open.
UIGameMap& UIGameMap::Play(const Tiled& tiled) {
    token_.clear();
    documentText_.clear();
    if (LoadMap(tiled)) Play();
    return *this;
}

UIGameMap& UIGameMap::Play(const UIGameMapStoreMap& map) {
    // The whole map is kept because StoreComplete reads its reviewed flag after the clear.
    userMap_ = map;
    token_ = map.token;
    documentText_ = map.documentText;
    if (LoadMap(map.document)) Play();
    return *this;
}

// Plays what is already on the game map, so a document must have been loaded first. The completion
// callback goes straight onto the simulator here, while a classic level gets its callback through
// the campaign.
UIGameMap& UIGameMap::Play() {
    BeginLevel();
    if (parts_.tutorial != nullptr) parts_.tutorial->Hide();
    ShowDoubleTouch(false);
    PlayContext* ctx = Ctx();
    GameMapSimulator* sim = ctx != nullptr ? GameMap::Play(*ctx) : nullptr;
    if (sim == nullptr) {
        Log::Error("Game screen: the map has no tiles to play");
        // BeginLevel has just put the overlay up; with nothing to start it is taken down again.
        if (parts_.tapToStart != nullptr) parts_.tapToStart->Deactivate();
        return *this;
    }
    std::weak_ptr<UIGameMap*> self = self_;
    sim->OnComplete = [self](double playTime) {
        if (const std::shared_ptr<UIGameMap*> scene = self.lock(); scene && *scene != nullptr) {
            (*scene)->OnCompleteLevel(playTime);
        }
    };
    UpdateUI();
    return *this;
}

// The script is parsed before the map is touched, so a bad one returns false with the loaded level
// still in place. Any earlier watch has ended by then.
bool UIGameMap::Watch(const UIGameMapStoreMap& map, const std::string& keys) {
    StopWatching();
    PlayContext* ctx = Ctx();
    auto route = std::make_unique<ScriptedControlInput>();
    try {
        for (const KeyEvent& e : InputScript::Parse(keys).Events()) {
            // Only the sign counts: -1 is Left, while 0 and 1 are Right.
            const ControlKey key = e.direction < 0 ? ControlKey::Left : ControlKey::Right;
            if (e.pressed) {
                route->Press(e.step, key);
            } else {
                route->Release(e.step, key);
            }
        }
    } catch (const std::exception& e) {
        Log::Errorf("Game screen: the route cannot be watched: ", e.what());
        return false;
    }
    userMap_ = map;
    token_ = map.token;
    documentText_ = map.documentText;
    if (ctx == nullptr || !LoadMap(map.document)) return false;
    HookSimulator();
    levelDone_ = false;
    skipping_ = false;
    recorder_.Stop();
    // Detaches only this scene's recorder; one set by someone else stays.
    if (ctx->ControlRecorder() == &recorder_) ctx->SetControlRecorder(nullptr);
    if (parts_.tapToStart != nullptr) parts_.tapToStart->Deactivate();
    if (parts_.tutorial != nullptr) parts_.tutorial->Hide();
    ShowDoubleTouch(false);
    if (env_ != nullptr && env_->play != nullptr) env_->play->ResetDeaths();
    route_ = std::move(route);
    route_->Attach(ctx);
    // Remembered before the swap so that StopWatching can restore it. The StopWatching call at the
    // top makes sure this is not the input of an earlier route.
    ownInput_ = ctx->Input();
    ctx->SetInput(route_.get());
    watching_ = true;
    // The route's step 0 is the next frame: the simulator waits through
    // this one wherever in the frame the watch began, as a headless run
    // starts playing on its first iteration.
    route_->Start();
    watchOrigin_ = ctx->GetEngine().GetTime().FrameCount();
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetFixedFrames(true);
    GameMapSimulator* sim = GameMap::Play(*ctx);
    if (sim == nullptr) {
        Log::Error("Game screen: the map has no tiles to play");
        // Input and frame mode have already been switched, so both must be put back before
        // reporting failure.
        StopWatching();
        return false;
    }
    std::weak_ptr<UIGameMap*> self = self_;
    sim->OnComplete = [self](double playTime) {
        if (const std::shared_ptr<UIGameMap*> scene = self.lock(); scene && *scene != nullptr) {
            (*scene)->OnCompleteLevel(playTime);
        }
    };
    UpdateUI();
    return true;
}

// If the watch began in frame 120, this holds through frame 120 and lets go in frame 121, which is
// the route's step 0.
bool UIGameMap::WatchHeld() const {
    const PlayContext* ctx = Ctx();
    return watching_ && ctx != nullptr && ctx->GetEngine().GetTime().FrameCount() <= watchOrigin_;
}

// Does nothing when no route is set, so BeginLevel, OnHide and OnDestroyed can call it freely. The
// input is handed back only if the context still uses the route, and the route is destroyed last
// because the context points at it until then.
void UIGameMap::StopWatching() {
    if (!watching_ && route_ == nullptr) return;
    watching_ = false;
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetFixedFrames(false);
    if (PlayContext* ctx = Ctx(); ctx != nullptr && ctx->Input() == route_.get()) ctx->SetInput(ownInput_);
    ownInput_ = nullptr;
    route_.reset();
}

Task<> UIGameMap::WatchComplete(CancellationToken token) {
    // Real time, so a changed play speed does not stretch or shorten the wait.
    co_await Tasks::Delay(CompleteDelay, DelayKind::Real, token);
    Hide();
}

// The old map is cleared before the new one loads, so a failure leaves an empty field, not the
// previous level. A load that throws midway is cleared again, so no half-built map remains.
bool UIGameMap::LoadMap(const Tiled& tiled) {
    PlayContext* ctx = Ctx();
    GameMap* map = ctx != nullptr ? GameMap::Instance(*ctx) : nullptr;
    if (map == nullptr) {
        Log::Error("Game screen: no game map to load onto");
        return false;
    }
    GameMap::Clear(*ctx);
    disabledRGB_ = false;
    map->Object().SetActive(true);
    try {
        levelLoader_.Load(tiled, map->Object());
    } catch (const std::exception& e) {
        Log::Errorf("Game screen: the map cannot be loaded: ", e.what());
        GameMap::Clear(*ctx);
        return false;
    }
    return true;
}

void UIGameMap::OnCompleteLevel(double playTime) {
    // Set before any flow starts, so that Restart and the focus-loss pause, and Back outside
    // Editor mode and watching, do nothing while the completion runs.
    levelDone_ = true;
    recorder_.Stop();
    if (watching_) {
        WatchComplete(FlowToken()).Forget();
        return;
    }
    switch (mode_) {
        case Mode::Classic: {
            // Reads and resets the flag in one step, so the next clear is not taken for a skip.
            const bool skipped = std::exchange(skipping_, false);
            // A skip reports no time: it never counts as a clear time.
            if (!skipped && env_ != nullptr && env_->bestTimes != nullptr) {
                // The recording is kept only when Record accepts the time, so the stored replay
                // belongs to the stored best time.
                if (env_->bestTimes->Record(worldMap_, playTime, SpeedPercent())) KeepBestClear(playTime);
            }
            // A negative time marks a skip: ClassicComplete then leaves the times out of the
            // window.
            ClassicComplete(skipped ? -1.0 : playTime, FlowToken()).Forget();
            break;
        }
        case Mode::Expert:
            // Reported at once and not after the delay, so leaving the scene during the wait does
            // not lose the clear.
            Online().CompleteExpert(token_, ClearReplay());
            ExpertComplete(FlowToken()).Forget();
            break;
        case Mode::MapStore: StoreComplete(FlowToken()).Forget(); break;
        case Mode::Editor: EditorComplete(playTime); break;
        case Mode::None: break;
    }
}

Task<> UIGameMap::ClassicComplete(double playTime, CancellationToken token) {
    co_await Tasks::Delay(ClassicCompleteDelay, DelayKind::Scaled, token);
    // Copied because the window below is awaited, and both the window and the best time must refer
    // to the level just cleared.
    const World::Target cleared = worldMap_;
    const int32_t worlds = env_ != nullptr && env_->campaign != nullptr ? env_->campaign->Count() : 0;
    const std::optional<World::Target> next = NextClassicTarget(cleared, worlds);
    if (!next) {
        if (env_ != nullptr && env_->routes.showMainClearingBack) {
            env_->routes.showMainClearingBack();
        } else {
            Hide();
        }
        co_return;
    }
    if (UILevelComplete* window = UI::FindWindow<UILevelComplete>(*this)) {
        window->Show(true);
        UILevelComplete::Clear clear;
        if (playTime >= 0.0) {
            clear.playTime = playTime;
            // OnCompleteLevel has already recorded this clear, so a new best shows here as its own
            // time.
            if (env_ != nullptr && env_->bestTimes != nullptr) clear.bestTime = env_->bestTimes->Get(cleared);
            clear.speedPercent = SpeedPercent();
        }
        window->Set(cleared, clear);
        // Ends without starting a level when the answer is false or the scene was left meanwhile.
        // If there is no such window, the next level follows directly.
        const bool go = co_await window->WaitForOnClickNextLevel();
        if (!go || token.IsCancellationRequested()) co_return;
    }
    co_await Tasks::NextFrame(token);
    SetMode(Mode::Classic);
    Play(*next);
}

Task<> UIGameMap::ExpertComplete(CancellationToken token) {
    co_await Tasks::Delay(CompleteDelay, DelayKind::Real, token);
    Hide();
}

// The clear is reported before the rating is asked for, so leaving at the question does not lose
// it. The token is copied first because token_ may change during the wait.
Task<> UIGameMap::StoreComplete(CancellationToken token) {
    const std::string mapToken = token_;
    IOnlineReports& online = Online();
    online.CompleteMap(mapToken, ClearReplay());
    if (!userMap_.reviewed && !Reviewed(mapToken)) {
        const int rating = co_await online.AskRating();
        if (token.IsCancellationRequested()) co_return;
        // Any other number, such as 0, counts as no answer: nothing is sent and the map is not
        // marked, so the next clear asks again.
        if (rating >= 1 && rating <= 5) {
            online.RateMap(mapToken, rating);
            reviewedList_[mapToken] = true;
        }
    }
    if (PlayContext* ctx = Ctx()) GameMap::Clear(*ctx);
    UI::HideCurrentScene(*this);
}

void UIGameMap::EditorComplete(double playTime) {
    Online().CompleteEditorMap(playTime, ClearReplay());
    if (uploadButton_ != nullptr) uploadButton_->SetActive(true);
    UIMessageBox::Show(*this, T::Message::CanUploadMap());
}

void UIGameMap::Back() {
    if (HasObject()) {
        if (FxContext* fx = FxContext::Find(Object())) Audio::Button(*fx);
    }
    // Comes before the completion check below, so a cleared play test or a watched route can still
    // be left with the back key.
    if (IsEditorMode() || watching_) {
        Hide();
        return;
    }
    // Behind the start overlay the simulator still reports the level before
    // as complete until this one starts: only a level in play is complete.
    const GameMapSimulator* sim = Simulator();
    if (levelDone_ || (!IsWaiting() && sim != nullptr && sim->IsComplete())) return;
    Pause(FlowToken()).Forget();
}

Task<> UIGameMap::Pause(CancellationToken token) {
    UIPause* pause = UI::FindWindow<UIPause>(*this);
    // A window already open has a flow waiting on it; a second one would act on the same choice
    // twice.
    if (pause == nullptr || pause->Object().ActiveSelf()) co_return;
    pause->Show(true);
    pause->SetMode(mode_);
    bool skip = mode_ == Mode::Classic && env_ != nullptr && env_->ad != nullptr && env_->ad->IsReadyRewardAD();
    // Without progress data, the mode and the ready advert alone decide whether skipping is
    // offered.
    if (skip && env_->progress != nullptr) {
        skip = !env_->progress->GetLevel(worldMap_.world, worldMap_.level).isComplete();
    }
    pause->SetActiveSkipButton(skip);
    const UIPause::Result result = co_await pause->WaitForResult();
    if (token.IsCancellationRequested()) co_return;
    switch (result) {
        case UIPause::Result::Home: Hide(); break;
        case UIPause::Result::Restart: Restart(); break;
        case UIPause::Result::Skip:
            if (mode_ == Mode::Classic && env_ != nullptr && env_->campaign != nullptr) {
                // Set before the call, so the flag is in place by the time the skip's completion
                // reaches OnCompleteLevel.
                skipping_ = true;
                env_->campaign->Skip();
            }
            break;
        case UIPause::Result::RGBTrigger: RGBTrigger(); break;
    }
}

// Refused once the level is complete, because the completion flow is then already under way and
// would run on over a restarted level.
void UIGameMap::Restart() {
    if (levelDone_ || watching_) return;
    GameMapSimulator* sim = Simulator();
    if (sim == nullptr || sim->IsComplete()) return;
    if (env_ != nullptr && env_->play != nullptr) env_->play->ResetDeaths();
    // A restart by hand begins a new play: a replay has no such event.
    BeginRecording();
    sim->Restart();
}

void UIGameMap::OnFocusLost() {
    UI* ui = UI::Of(*this);
    // A watched route plays on without focus, and a scene that is not the current one ignores the
    // event.
    if (ui == nullptr || ui->CurrentScene() != this || watching_) return;
    if (IsEditorMode()) {
        Hide();
        return;
    }
    const GameMapSimulator* sim = Simulator();
    if (sim == nullptr || !sim->IsPlaying() || sim->IsComplete() || levelDone_) return;
    // With a window already open, the pause window is not put on top of it.
    if (!ui->ActivatedWindows().empty()) return;
    Pause(FlowToken()).Forget();
}

void UIGameMap::RGBTrigger() {
    if (disabledRGB_) {
        EnableRGB();
    } else {
        DisableRGB();
    }
}

void UIGameMap::EnableRGB() {
    disabledRGB_ = false;
    if (PlayContext* ctx = Ctx()) GameMap::EnableRGB(*ctx);
}

void UIGameMap::DisableRGB() {
    // The flag outlasts the call: OnPreStart reads it and switches the colours off again after
    // each restart. It is set even without a play context.
    disabledRGB_ = true;
    if (PlayContext* ctx = Ctx()) GameMap::DisableRGB(*ctx);
}

void UIGameMap::OnShow() {
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetHudVisible(true);
    UpdateUI();
}

void UIGameMap::OnPop() {
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetHudVisible(true);
}

// Hides the play view's display when the scene is pushed; OnPop and OnShow bring it back.
void UIGameMap::OnPush() {
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetHudVisible(false);
}

// After the current scene is hidden, the one now current is looked up. If it shows classic levels
// it is set to the last one played, so the list follows the player through several levels; a world
// of 0 or less means there is none to show.
void UIGameMap::Hide() {
    UI* ui = UI::Of(*this);
    if (ui == nullptr) return;
    ui->HideCurrentScene();
    if (env_ == nullptr || env_->campaign == nullptr) return;
    const World::Target last = env_->campaign->LastPlayed();
    if (last.world <= 0) return;
    if (auto* view = dynamic_cast<IClassicTargetView*>(ui->CurrentScene())) view->Set(last);
}

void UIGameMap::OnHide() {
    // Cancelled first, so that a waiting completion or pause flow does not act on a scene already
    // left.
    if (flows_ != nullptr) {
        flows_->Cancel();
        flows_.reset();
    }
    levelDone_ = false;
    skipping_ = false;
    StopWatching();
    if (uploadButton_ != nullptr) uploadButton_->SetActive(false);
    ShowDoubleTouch(false);
    if (parts_.tapToStart != nullptr) parts_.tapToStart->Deactivate();
    if (env_ != nullptr && env_->play != nullptr) env_->play->SetHudVisible(false);
    // The editor's level stays loaded for the editor.
    if (!IsEditorMode()) {
        if (PlayContext* ctx = Ctx()) GameMap::Clear(*ctx);
    }
}

// The context holds plain pointers to the route and the recorder, which are members of this scene,
// so both are detached before the scene goes away.
void UIGameMap::OnDestroyed() {
    if (flows_ != nullptr) flows_->Cancel();
    StopWatching();
    if (PlayContext* ctx = Ctx(); ctx != nullptr && ctx->ControlRecorder() == &recorder_) ctx->SetControlRecorder(nullptr);
    *self_ = nullptr;
}

}  // namespace qv
