/*
 * Brings the headless shell up and down in a fixed order. The constructor empties the player's
 * folder, opens the stores over it, fills the environment with pointers to the fixture's own
 * members and hangs the interface root on the session's scene. Start must come before frames or
 * taps, since the driver does not exist until then.
 */
#include "shell/testing/shell_fixture.h"

#include <stdexcept>

#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/runtime/engine.h"
#include "engine/scene/scene.h"
#include "ui/toolkit/ui_layer.h"

namespace qv::test {

namespace {

// A folder passed in is wiped too, so it must hold nothing worth keeping. With none given, the
// process id and a serial (1, then 2) keep processes and fixtures apart.
std::filesystem::path FreshFolder(std::filesystem::path folder) {
    if (folder.empty()) {
        static int serial = 0;  // test helper only: distinct folders within one test process
        folder = std::filesystem::temp_directory_path() /
                 ("quorvel-shell-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    }
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

ShellFixture::ShellFixture(std::filesystem::path folder, int width, int height)
    : folder_(FreshFolder(std::move(folder))),
      session_(QUORVEL_ASSETS_DIR),
      bridge_(folder_),
      progress_(ProgressLocation::InFolder(folder_)),
      campaign_(Assets(QUORVEL_ASSETS_DIR), progress_),
      bestTimes_(folder_) {
    if (!session_.Ok()) throw std::runtime_error(session_.Error());
    main_.SetCullingMask(~(uint32_t{1} << UiLayer));
    ui_.SetCullingMask(uint32_t{1} << UiLayer);
    cameras_.Bind(&main_, &ui_);
    cameras_.SetScreen(width, height);
    fit_.cameras = &cameras_;
    fit_.safeArea = true;
    fit_.UpdateCameraMatrix();
    session_.Context().SetCameras(&cameras_);

    campaign_.Load();
    settings_.Load();
    progress_.Open();
    bestTimes_.Open();
    env_.progress = &progress_;
    env_.campaign = &campaign_;
    env_.settings = &settings_;
    env_.bestTimes = &bestTimes_;
    env_.phone = &bridge_;
    env_.play = &view_;
    env_.cameras = &cameras_;
    env_.uiCamera = &ui_;
    env_.quit = [this] { ++quits_; };
    ad_.Init();
    env_.ad = &ad_;

    root_ = &GetScene().CreateObject("Canvas");
    root_->SetLayer(UiLayer);
    canvas_ = &root_->AddComponent<Canvas>();
    canvas_->FitTo(fit_);
    canvas_->SetCamera(&ui_);
    root_->AddComponent<ShellServices>(&env_);
}

ShellFixture::~ShellFixture() {
    // The driver refers to the canvas, so it goes first. The scene is torn down by hand because
    // env_, declared after session_, dies before it while components still point there.
    driver_.reset();
    GetScene().TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void ShellFixture::Start() {
    Engine& engine = session_.GetEngine();
    driver_ = std::make_unique<CanvasDriver>(GetScene(), *canvas_, [&engine](float dt) { engine.Frame(dt); });
    driver_->RunFrames(1);
}

void ShellFixture::Frames(int n) { driver_->RunFrames(n); }

}  // namespace qv::test
