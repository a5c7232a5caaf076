/*
 * Switches the game camera between following the ball in play and standing free for the editor.
 * OnPlay turns the framing on, aims it at the ball and saves the position; OnEdit turns it off and
 * restores the last saved position. While framing is on, each Update first recomputes the limits
 * from the map and screen, then moves the camera.
 */
#include "ui/main_camera.h"

#include "core/base_tile.h"
#include "core/game_map.h"
#include "core/iball.h"
#include "engine/math/rounding.h"
#include "ui/cameras.h"

namespace qv {

MainCamera::MainCamera(Camera& camera, Cameras& cameras) : camera_(&camera), cameras_(&cameras), framing_(camera) {
    // Nothing follows a target until OnPlay.
    framing_.SetEnabled(false);
}

MainCamera::~MainCamera() = default;

const GameMap* MainCamera::Map() const { return map_; }

void MainCamera::OnPlay() {
    framing_.SetEnabled(true);
    // Drops the ball of an earlier play, so that starting again does not add a second target.
    framing_.RemoveAllTargets();
    const GameMap* map = Map();
    // Without a map or a player there is no target, but the rest of the setup still runs.
    if (map != nullptr && map->Player() != nullptr) framing_.AddTarget(map->Player()->BallTile().Object(), 1.0f, 1.0f);
    UpdateBoundary();
    framing_.Fitter().enabled = true;
    cameras_->ResetZoom();
    // A play start shows the ball at once; smoothing is for following it.
    framing_.CenterOnTargets();
    SavePosition();
}

void MainCamera::OnEdit() {
    EnableEditorScroll();
    LoadPosition();
}

void MainCamera::UpdateBoundary() {
    const ScreenInfo& screen = cameras_->Screen();
    const float viewHeight = 2.0f * camera_->OrthographicSize();
    const float viewWidth = viewHeight * cameras_->ScreenAspectRatio();
    const float insetPixels = screen.safeArea.x;
    // Converts pixels to world units: 60 pixels with a view 10 high on a screen 1000 high give
    // 0.6. A screen height of zero gives no inset instead of a division by zero.
    const float insetWorld =
        screen.height > 0 ? insetPixels * viewHeight / static_cast<float>(screen.height) : 0.0f;
    const auto inset = static_cast<float>(RoundHalfEven(static_cast<double>(insetWorld), 1));
    const GameMap* map = Map();
    const Vec2i size = map != nullptr ? map->Size() : Vec2i{GameMap::DefaultWidth, GameMap::DefaultHeight};
    const auto w = static_cast<float>(size.x);
    const auto h = static_cast<float>(size.y);

    ContentFitter& fitter = framing_.Fitter();
    const bool pillarbox = fitter.pillarbox;
    fitter.targetAspectRatio = (viewWidth > w && pillarbox && h > 0.0f) ? w / h : cameras_->AspectRatio();
    fitter.targetHeight = TargetHeight;

    NumericBoundaries& b = framing_.Boundaries();
    if (!pillarbox && viewWidth > w) {
        // Spreads the limits to the width of the view. With a view 20 wide, a map 14 wide and no
        // inset, `e` is 3 and the limits are -3.5 and 16.5, again 20 apart.
        const float e = (viewWidth - w) * 0.5f;
        b.left = -0.5f - e + inset;
        b.right = w + e - 0.5f + inset;
    } else {
        b.left = -0.5f - inset;
        b.right = w - 0.5f + inset;
    }
    // With a view 10 high and a map 8 high the top is 8.5 and the bottom -1.5.
    b.top = (viewHeight + h) * 0.5f - 0.5f;
    // Our configuration of the bottom: the mirror of the top, which centres
    // the field vertically in the view.
    b.bottom = (h - viewHeight) * 0.5f - 0.5f;

    framing_.SetHorizontalRepeat(true);
    framing_.RecomputeScreenSize();
}

void MainCamera::SavePosition() { savedPosition_ = camera_->Position(); }

void MainCamera::LoadPosition() { camera_->SetPosition(savedPosition_); }

void MainCamera::EnableEditorScroll() {
    framing_.SetEnabled(false);
    framing_.Fitter().enabled = false;
}

void MainCamera::SetCenter() { camera_->SetPosition(CenterPosition); }

void MainCamera::Update(float deltaTime) {
    if (!framing_.Enabled()) return;
    // Runs before the framing moves, so that a changed map size, zoom or screen takes effect in
    // the same frame.
    UpdateBoundary();
    framing_.Update(deltaTime);
}

}  // namespace qv
