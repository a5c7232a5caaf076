/*
 * Runs the complete game as one frame client: it sets up the play field, gathers the player's
 * stores and online services into one environment, and puts the splash and interface on a canvas.
 * The constructor does the set-up in dependency order and ends by running the start-up steps.
 * After that each Frame advances requests, reports and the scene, and Draw paints the result.
 * Nearly everything branches on FieldOk(): with a field the interface shares the play shell's
 * scene and cameras, without one a fallback engine and camera pair carry the canvas.
 */
#include "game/game_host.h"

#include <cstdio>

#include "engine/assets/assets.h"
#include "engine/log/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "mapdata/progress/migration_util.h"
#include "play/play_session.h"
#include "shell/splash.h"
#include "shell/ui_game_map.h"
#include "ui/nav/ui.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/ui_layer.h"

namespace qv {

namespace {

// An empty folder selects the desktop location, which is handed the address of the bridge. The
// bridge must therefore be constructed before the progress store and outlive it, as the member
// order in the class provides.
ProgressLocation LocationOf(const std::filesystem::path& dataDir, IPhoneBridge& bridge) {
    if (dataDir.empty()) return ProgressLocation::Desktop(&bridge);
    return ProgressLocation::InFolder(dataDir);
}

PlayShellOptions FieldOptions(const GameHostOptions& o) {
    PlayShellOptions s;
    s.assetsDir = o.assetsDir;
    s.generatedDir = o.generatedDir;
    s.mixer = o.mixer;
    s.hosted = true;
    return s;
}

}  // namespace

// The initialisers run in the order the class declares its members, so options_ is filled first
// and the rest read from it. The parameter has been moved from by then: use options_, not options,
// in this constructor. Each store given a folder falls back to the user data folder when dataDir
// is empty.
GameHost::GameHost(Renderer& renderer, InputState& input, GameHostOptions options)
    : renderer_(&renderer),
      input_(&input),
      options_(std::move(options)),
      prefs_(options_.prefs != nullptr ? options_.prefs : &Prefs::Default()),
      settings_(*prefs_),
      bridge_(options_.dataDir.empty() ? UserDataFolder() : options_.dataDir, "quorvel-desktop-" QUORVEL_VERSION),
      progress_(LocationOf(options_.dataDir, bridge_)),
      campaign_(Assets(options_.assetsDir), progress_),
      bestTimes_(options_.dataDir.empty() ? UserDataFolder() : options_.dataDir),
      replays_(options_.dataDir.empty() ? UserDataFolder() : options_.dataDir, options_.assetsDir),
      init_(options_.clock) {
    // The object catalogue, the contact dispatcher and the effect templates
    // come up with the field's session.
    const double fieldStart = options_.clock ? options_.clock() : 0.0;
    // Kept on the same clock as startedAt, so Report can subtract the two. Without a clock both
    // timings here come out as zero.
    hostStart_ = fieldStart;
    play_ = std::make_unique<PlayShell>(renderer, input, FieldOptions(options_));
    const double fieldMs = ((options_.clock ? options_.clock() : 0.0) - fieldStart) * 1000.0;
    fieldMs_ = fieldMs;
    // A failed field is logged but does not stop construction; the FieldOk() test further down
    // chooses the fallback scene instead.
    if (!play_->Ok()) Log::Error("quorvel: " + play_->Error());

    env_.progress = &progress_;
    env_.campaign = &campaign_;
    env_.settings = &settings_;
    env_.bestTimes = &bestTimes_;
    env_.replays = &replays_;
    env_.phone = &bridge_;
    // Quitting only sets a flag, which the frame loop can read through WantsQuit(), so a screen
    // may ask for it in the middle of a frame without the host being destroyed under it.
    env_.quit = [this] { quit_ = true; };
    env_.openUrl = options_.openUrl;
    env_.clipboard = options_.clipboard;
    env_.languageGiven = options_.languageGiven;
    env_.routes.settingsChanged = [this] { ApplySettings(); };
    env_.textInput = options_.textInput;
    env_.assetsDir = options_.assetsDir.string();
    env_.prefs = prefs_;
    server_ = std::make_unique<Server>(http_, *prefs_, ServerAddress{options_.serverLoginUrl, DefaultSignature});
    env_.server = server_.get();
    // Reports made offline wait in the player's folder; downloaded maps too.
    const std::filesystem::path folder = options_.dataDir.empty() ? UserDataFolder() : options_.dataDir;
    // Made after the server because it is constructed on it. The class also declares it after
    // server_, so it is destroyed first.
    reports_ = std::make_unique<ReportQueue>(*server_, folder / "pending-reports.json");
    mapCache_ = std::make_unique<MapCache>(folder / "store-maps");
    env_.reports = reports_.get();
    env_.mapCache = mapCache_.get();
    // The first login starts now and is not waited for; every call logs in
    // again while none has succeeded.
    server_->Login().Forget();

    // The cameras go into the environment before BuildRoot, which gives env_.uiCamera to the
    // canvas. SetInterface and the ad provider come after it, because they use the canvas_ and
    // root_ it sets.
    if (FieldOk()) {
        env_.play = this;
        env_.uiAtlas = play_->UIAtlas();
        env_.blockAtlas = play_->BlockAtlas();
        env_.cameras = &play_->GetCameras();
        env_.uiCamera = &play_->UIView();
        BuildRoot(play_->GetScene(), play_->UIAtlas());
        play_->SetInterface(canvas_);
        adProvider_ = std::make_unique<DesktopAdProvider>(*root_, options_.displayDpi, play_->UIAtlas());
        ad_ = std::make_unique<AD>(*adProvider_);
        env_.ad = ad_.get();
    } else {
        // No play view, atlases or ads are put into the environment on this path, and BuildRoot
        // gets a null atlas.
        fallback_ = std::make_unique<Engine>();
        fallbackCameras_.Bind(&fallbackMain_, &fallbackUi_);
        fallbackFit_.cameras = &fallbackCameras_;
        fallbackFit_.safeArea = true;
        env_.cameras = &fallbackCameras_;
        env_.uiCamera = &fallbackUi_;
        BuildRoot(fallback_->GetScene(), nullptr);
        // Has to follow BuildRoot, since it fits canvas_, which is null until then.
        SyncFallbackScreen();
    }
    // The steps are added here, not earlier, because they read play_->Failed() and ad_, both
    // settled by now.
    AddStartupSteps();
    init_.Run();
}

GameHost::~GameHost() {
    // The ads draw on the interface canvas: they go before the field's scene.
    ad_.reset();
    // Goes after ad_, which was constructed from *adProvider_.
    adProvider_.reset();
    if (fallback_ != nullptr) fallback_->GetScene().TearDown();
}

// Registers the start-up work by name. The art, catalogue and effect steps load nothing: the play
// shell already tried that in the constructor, and each step only reports whether its own kind of
// failure occurred. For example, Failure::Catalogue makes "object catalogue" return false while
// "interface art" and "effect templates" return true.
void GameHost::AddStartupSteps() {
    const PlayShell::Failure failure = play_->Failed();
    init_.Add("ad service", [this] {
        if (ad_ != nullptr) ad_->Init();
        return ad_ != nullptr;
    });
    init_.Add("interface art", [failure] { return failure != PlayShell::Failure::Atlas; }, Init::Gate::Yes);
    init_.Add("object catalogue", [failure] { return failure != PlayShell::Failure::Catalogue; }, Init::Gate::Yes);
    init_.Add("world list", [this] { return campaign_.Load(); }, Init::Gate::Yes);
    init_.Add("effect templates", [failure] { return failure != PlayShell::Failure::Effects; }, Init::Gate::Yes);
    init_.Add("settings", [this] {
        settings_.Load();
        ApplySettings();
        return true;
    });
    // Added ahead of "progress file", so that in list order the hand-over is given progress_
    // before Open() is called on it.
    init_.Add("device hand-over", [this] {
        MigrationUtil::Android(bridge_, progress_, *prefs_);
        return true;
    });
    init_.Add("progress file", [this] {
        progress_.Open();
        bestTimes_.Open();
        return true;
    });
}

// Builds the canvas and splash in whichever scene is in use. The services component receives the
// address of env_, so fields set after this call, such as env_.ad, are still seen through that
// pointer.
void GameHost::BuildRoot(Scene& scene, const SpriteAtlas* uiAtlas) {
    root_ = &scene.CreateObject("Canvas");
    root_->SetLayer(UiLayer);
    canvas_ = &root_->AddComponent<Canvas>();
    canvas_->SetCamera(env_.uiCamera);
    canvas_->SetInput(input_);
    root_->AddComponent<ShellServices>(&env_);
    if (FieldOk()) canvas_->FitTo(play_->Fit());
    splash_ = &BuildSplash(*root_, uiAtlas);
    Splash::Plan plan;
    plan.init = &init_;
    // With no builder supplied this counts as built. Otherwise the builder's result and its error
    // text go back to the splash, and the time spent is kept for the report either way.
    plan.buildMain = [this](std::string& error) {
        const double start = options_.clock ? options_.clock() : 0.0;
        const bool built = !options_.buildInterface || options_.buildInterface(*root_, env_, error);
        buildMs_ = ((options_.clock ? options_.clock() : 0.0) - start) * 1000.0;
        return built;
    };
    plan.effects = FieldOk() ? &play_->Session().Context() : nullptr;
    // Does nothing without a field, where SyncFallbackScreen refits on every frame.
    plan.fitCameras = [this] {
        if (FieldOk()) {
            play_->GetCameras().Fit();
            canvas_->FitTo(play_->Fit());
        }
    };
    plan.logHint = options_.logHint;
    plan.quit = [this] { quit_ = true; };
    splash_->SetPlan(std::move(plan));
}

// Repeated each frame so that a resized window is followed. The screen size goes to the cameras
// first, then the fit is recomputed, and only then is the canvas fitted to it.
void GameHost::SyncFallbackScreen() {
    const int w = renderer_->Width();
    const int h = renderer_->Height();
    fallbackCameras_.SetScreen(w, h, Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)});
    fallbackFit_.UpdateCameraMatrix();
    canvas_->FitTo(fallbackFit_);
}

Scene& GameHost::InterfaceScene() { return FieldOk() ? play_->GetScene() : fallback_->GetScene(); }

void GameHost::Frame(double seconds) {
    // Finished requests resume their tasks before the frame's own work.
    http_.Poll();
    reports_->Advance(seconds);
    if (FieldOk()) {
        // A watched route: one physics step's time (at the running speed)
        // each frame, whatever the frame took.
        if (fixedFrames_) {
            // Dividing by the speed makes one frame worth one step once the speed is applied: a
            // 0.02 s step at scale 2 passes 0.01 s. A scale of zero or less counts as 1, which
            // avoids dividing by zero.
            const double scale = RunningTimeScale() > 0.0f ? static_cast<double>(RunningTimeScale()) : 1.0;
            seconds = play_->Session().Context().GetEngine().GetTime().FixedDeltaTime() / scale;
        }
        play_->Frame(seconds);
        return;
    }
    SyncFallbackScreen();
    fallback_->Frame(seconds);
}

void GameHost::Draw() {
    if (FieldOk()) {
        play_->Draw();
        play_->DrawInterface();
        // Without a clock there is nothing to report (tests, benchmarks).
        if (!reported_ && options_.clock && splash_ != nullptr && splash_->IsDone()) Report();
        return;
    }
    renderer_->Clear(Color{0.05f, 0.06f, 0.11f, 1.0f});
    renderer_->DrawScene(fallback_->GetScene(), fallbackUi_);
}

// Draw calls this once, as reported_ is set first. With startedAt 2.0, hostStart_ 2.25 and a clock
// now at 3.5, the line reads 1500.0 ms after the start and 250.0 ms for the window.
void GameHost::Report() {
    reported_ = true;
    char line[192];
    const double now = options_.clock ? options_.clock() : 0.0;
    // Cut off at the buffer's size if too long. The phase summary is appended to the string
    // afterwards, so its length is not bound by the buffer.
    std::snprintf(line, sizeof line,
                  "first interface frame %.1f ms after the program started; window %.1f ms, field %.1f ms, "
                  "interface %.1f ms, ",
                  (now - options_.startedAt) * 1000.0, (hostStart_ - options_.startedAt) * 1000.0, fieldMs_, buildMs_);
    report_ = line;
    report_.append(init_.Summary());
    std::string logged = "start-up: ";
    logged.append(report_);
    Log::Info(logged);
}

// Runs from the "settings" step and again whenever a screen calls the settingsChanged route.
// Without a field there is nothing to apply to.
void GameHost::ApplySettings() {
    if (!FieldOk()) return;
    play_->SetColourBlind(settings_.ColourBlind());
    play_->SetSpeedPercent(settings_.SpeedPercent());
}

void GameHost::OnFocusLost() {
    // The game screen pauses a level in play (when it is the current scene).
    if (root_ != nullptr) {
        if (UI* ui = root_->GetComponent<UI>()) {
            // The cast gives null when another kind of scene is current, so losing focus there
            // changes nothing.
            if (auto* game = dynamic_cast<UIGameMap*>(ui->CurrentScene())) game->OnFocusLost();
        }
    }
}

PlayContext* GameHost::Context() { return play_ != nullptr ? play_->Context() : nullptr; }
void GameHost::SetHudVisible(bool visible) { play_->SetHudVisible(visible); }
void GameHost::SetTitle(std::string title) { play_->SetTitle(std::move(title)); }
int GameHost::Deaths() const { return play_->Deaths(); }
// Reports normal speed when there is no field, so callers always have a usable factor.
float GameHost::RunningTimeScale() const {
    return FieldOk() ? static_cast<float>(play_->RunningTimeScale()) : 1.0f;
}
void GameHost::ResetDeaths() { play_->ResetDeaths(); }

}  // namespace qv
