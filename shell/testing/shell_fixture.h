#pragma once
// A headless game shell for scenario tests of the screens: a play session
// over the shipped catalogue (no art), the two cameras fitted to a 1280 × 720
// screen, the interface root ("Canvas") on the interface layer with the
// shell's services, the player's progress, campaign, settings and best times
// in a folder of the test's own, and a driver that taps controls by name.
//
//   ShellFixture f;                     // or derive a gtest fixture from it
//   BuildMyScreen(f.Root(), f.Env());
//   f.Start();                          // first frame, driver bound
//   f.Driver().Tap("Play");
//
// The play view is the session itself: its context, a title and a HUD flag
// the test can read, deaths counted from the ball's deaths.
#include <filesystem>
#include <memory>
#include <string>

#include "ads/ad.h"
#include "ads/null_ad_provider.h"
#include "engine/input/input_state.h"
#include "engine/prefs/prefs.h"
#include "engine/sprite/camera.h"
#include "mapdata/campaign/campaign.h"
#include "mapdata/progress/phone_bridge.h"
#include "mapdata/progress/progress.h"
#include "mapdata/progress/setting.h"
#include "play/play_session.h"
#include "shell/best_times.h"
#include "shell/play_view.h"
#include "shell/shell_services.h"
#include "ui/cameras.h"
#include "ui/new_ui_fit_screen.h"
#include "ui/toolkit/canvas.h"
#include "ui/toolkit/canvas_driver.h"

namespace qv::test {

class HeadlessPlayView : public IPlayView {
public:
    explicit HeadlessPlayView(PlaySession& session) : session_(&session) {}
    PlayContext* Context() override { return session_ != nullptr ? &session_->Context() : nullptr; }
    void SetHudVisible(bool visible) override { hud = visible; }
    void SetTitle(std::string t) override { title = std::move(t); }
    int Deaths() const override { return deaths; }
    void ResetDeaths() override { deaths = 0; }
    float RunningTimeScale() const override { return runningTimeScale; }

    bool hud = false;
    std::string title;
    int deaths = 0;
    float runningTimeScale = 1.0f;

private:
    PlaySession* session_;
};

class ShellFixture {
public:
    // `folder`: where the player's files go (made empty first).
    explicit ShellFixture(std::filesystem::path folder = {}, int width = 1280, int height = 720);
    ~ShellFixture();
    ShellFixture(const ShellFixture&) = delete;
    ShellFixture& operator=(const ShellFixture&) = delete;

    // Runs the first frame and binds the driver (call after building).
    void Start();
    // Frames of the driver's 0.02 s (the session's engine runs them).
    void Frames(int n);

    PlaySession& Session() { return session_; }
    Scene& GetScene() { return session_.GetEngine().GetScene(); }
    SceneObject& Root() { return *root_; }
    Canvas& GetCanvas() { return *canvas_; }
    CanvasDriver& Driver() { return *driver_; }
    InputState& Input() { return driver_->Input(); }
    ShellEnvironment& Env() { return env_; }
    HeadlessPlayView& View() { return view_; }
    Prefs& GetPrefs() { return prefs_; }
    Progress& GetProgress() { return progress_; }
    Campaign& GetCampaign() { return campaign_; }
    Settings& GetSettings() { return settings_; }
    BestTimes& GetBestTimes() { return bestTimes_; }
    const std::filesystem::path& Folder() const { return folder_; }
    Camera& MainView() { return main_; }
    Camera& UIView() { return ui_; }
    Cameras& GetCameras() { return cameras_; }
    int Quits() const { return quits_; }
    NullAdProvider& AdProvider() { return adProvider_; }
    AD& Ads() { return ad_; }

private:
    std::filesystem::path folder_;
    PlaySession session_;
    HeadlessPlayView view_{session_};
    Prefs prefs_;
    Settings settings_{prefs_};
    DesktopPhoneBridge bridge_;
    Progress progress_;
    Campaign campaign_;
    BestTimes bestTimes_;
    Camera main_;
    Camera ui_;
    Cameras cameras_;
    NewUIFitScreen fit_;
    NullAdProvider adProvider_;
    AD ad_{adProvider_};
    ShellEnvironment env_;
    SceneObject* root_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::unique_ptr<CanvasDriver> driver_;
    int quits_ = 0;
};

}  // namespace qv::test
