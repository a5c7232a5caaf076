#pragma once
// The whole game in one window: the splash while the start-up loads run,
// then the interface the shell builds (main menu, world and level select,
// the game screen and its windows) over the play field. The host owns what
// the screens are given — the player's progress file, the campaign, the
// settings, the device bridge — and the play shell whose session carries
// both the field and the interface (one scene; the interface on its own
// layer, drawn by the interface camera).
//
// When the field cannot be set up (no block art, no object catalogue, no
// effect templates) the host still opens: a scene of its own shows the
// error screen naming what is missing, with a button to quit.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/ad.h"
#include "ads/desktop_ad_provider.h"
#include "engine/input/input_state.h"
#include "engine/sprite/camera.h"
#include "game/frame_client.h"
#include "game/play_shell.h"
#include "online/client/curl_http_client.h"
#include "online/client/server.h"
#include "online/offline/map_cache.h"
#include "online/offline/report_queue.h"
#include "mapdata/campaign/campaign.h"
#include "mapdata/progress/phone_bridge.h"
#include "mapdata/progress/progress.h"
#include "mapdata/progress/setting.h"
#include "shell/best_clear_replays.h"
#include "shell/best_times.h"
#include "shell/init.h"
#include "shell/play_view.h"
#include "shell/shell_services.h"
#include "ui/cameras.h"
#include "ui/new_ui_fit_screen.h"

namespace qv {

class Canvas;
class Engine;
class IClipboard;
class ITextInputHost;
class Prefs;
class Renderer;
class Scene;
class SceneObject;
class Splash;

struct GameHostOptions {
    std::filesystem::path assetsDir = DefaultContentFolder(ContentKind::Assets);
    std::filesystem::path generatedDir = DefaultContentFolder(ContentKind::Generated);
    // The player's folder: progress file, hand-over from another install.
    std::filesystem::path dataDir;
    // The preference store (settings, sound volumes); not owned.
    Prefs* prefs = nullptr;
    IAudioMixer* mixer = nullptr;
    // Seconds since some fixed moment, for the start-up phases.
    std::function<double()> clock;
    // When the program started, on that clock: the first frame of the
    // interface reports the time from there.
    double startedAt = 0.0;
    // Builds the game's interface under the root once start-up is done;
    // false with the reason when it cannot.
    std::function<bool(SceneObject& root, ShellEnvironment& env, std::string& error)> buildInterface;
    std::function<void(const std::string&)> openUrl;
    // The interface language was given on the command line.
    bool languageGiven = false;
    // Where the log is, for the error screen.
    std::string logHint;
    // The screen's density in dots per inch (0: unknown, one pixel per dp).
    float displayDpi = 0.0f;
    // The device's clipboard and input method (not owned; null: none).
    IClipboard* clipboard = nullptr;
    ITextInputHost* textInput = nullptr;
    // The game server's login address (empty: every online call answers
    // that it cannot connect).
    std::string serverLoginUrl;
};

class GameHost : public IFrameClient, public IPlayView {
public:
    GameHost(Renderer& renderer, InputState& input, GameHostOptions options);
    ~GameHost() override;
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // IFrameClient
    void Frame(double seconds) override;
    void Draw() override;
    bool HandlesEscape() const override { return true; }
    bool WantsQuit() const override { return quit_; }
    void OnFocusLost() override;

    // IPlayView
    PlayContext* Context() override;
    void SetHudVisible(bool visible) override;
    void SetTitle(std::string title) override;
    int Deaths() const override;
    void ResetDeaths() override;
    float RunningTimeScale() const override;
    void SetFixedFrames(bool fixed) override { fixedFrames_ = fixed; }

    void RequestQuit() { quit_ = true; }

    // The field is there (false: the error screen shows).
    bool FieldOk() const { return play_ != nullptr && play_->Ok(); }
    PlayShell* Play() { return play_.get(); }
    Scene& InterfaceScene();
    Canvas& Interface() { return *canvas_; }
    SceneObject& InterfaceRoot() { return *root_; }
    Splash& GetSplash() { return *splash_; }
    const Init& Startup() const { return init_; }
    // The start-up report: the phases and the time from the program's start
    // to the first frame drawn with the interface up (empty until then).
    const std::string& StartupReport() const { return report_; }
    ShellEnvironment& Environment() { return env_; }
    Progress& GetProgress() { return progress_; }
    Campaign& GetCampaign() { return campaign_; }
    Settings& GetSettings() { return settings_; }
    BestTimes& GetBestTimes() { return bestTimes_; }
    BestClearReplays& GetReplays() { return replays_; }
    AD* Ads() { return ad_.get(); }
    Server& GetServer() { return *server_; }

private:
    void AddStartupSteps();
    void BuildRoot(Scene& scene, const SpriteAtlas* uiAtlas);
    void SyncFallbackScreen();
    void Report();
    // The settings the field follows (colour-blind symbols, game speed).
    void ApplySettings();

    Renderer* renderer_;
    InputState* input_;
    GameHostOptions options_;
    Prefs* prefs_;
    Settings settings_;
    DesktopPhoneBridge bridge_;
    Progress progress_;
    Campaign campaign_;
    BestTimes bestTimes_;
    BestClearReplays replays_;
    Init init_;
    std::unique_ptr<PlayShell> play_;
    // The error screen's own scene when the field cannot be set up.
    std::unique_ptr<Engine> fallback_;
    Camera fallbackMain_;
    Camera fallbackUi_;
    Cameras fallbackCameras_;
    NewUIFitScreen fallbackFit_;
    ShellEnvironment env_;
    // The online calls: requests move on at the start of every frame.
    CurlHttpClient http_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<ReportQueue> reports_;
    std::unique_ptr<MapCache> mapCache_;
    // The ad placements: house content on the interface canvas.
    std::unique_ptr<DesktopAdProvider> adProvider_;
    std::unique_ptr<AD> ad_;
    SceneObject* root_ = nullptr;
    Canvas* canvas_ = nullptr;
    Splash* splash_ = nullptr;
    double fieldMs_ = 0.0;
    double hostStart_ = 0.0;
    double buildMs_ = 0.0;
    bool reported_ = false;
    std::string report_;
    bool quit_ = false;
    // A watched route runs: each frame is one fixed step.
    bool fixedFrames_ = false;
};

}  // namespace qv
