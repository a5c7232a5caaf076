#pragma once
// The main camera's play framing. At each play start (the simulator's
// OnPreStart) it follows the level's ball with the framing facility, inside
// boundaries derived every frame from the map's size and the screen's safe
// area, with the content fitter holding 15 cells in view; the editor takes the
// camera over for free scrolling and puts it back where play left it.
//
// The bottom boundary mirrors the top one, so the field sits centred
// vertically: a 15-high map fills a 15-cell view exactly. Pillar-boxing is
// off: a map narrower than the view is centred with equal margins.
#include "engine/math/vec.h"
#include "engine/sprite/camera.h"
#include "ui/camera_framing.h"

namespace qv {

class Cameras;
class GameMap;

class MainCamera {
public:
    // The centre of a 25 × 15 field.
    static constexpr Vec2 CenterPosition{12.0f, 7.0f};
    static constexpr float TargetHeight = 15.0f;

    // Frames `camera` with the fit of `cameras` (neither owned).
    MainCamera(Camera& camera, Cameras& cameras);
    ~MainCamera();
    MainCamera(const MainCamera&) = delete;
    MainCamera& operator=(const MainCamera&) = delete;

    // Where play last saved the camera; CenterPosition until then.
    Vec2 SavedPosition() const { return savedPosition_; }
    void ResetSavedPosition() { savedPosition_ = CenterPosition; }

    Camera& GetCamera() const { return *camera_; }
    CameraFraming& Framing() { return framing_; }
    const CameraFraming& Framing() const { return framing_; }

    // The map framed (none: the default grid is framed).
    void SetMap(const GameMap* map) { map_ = map; }
    const GameMap* Map() const;

    // Play start: follow the ball, boundaries, content fitter, reset zoom,
    // and save the position.
    void OnPlay();
    // The editor starts: free scrolling from the saved position.
    void OnEdit();
    // The boundaries and the fitter's target for this frame.
    void UpdateBoundary();
    void SavePosition();
    void LoadPosition();
    // Framing and content fitter off: the editor moves the camera itself.
    void EnableEditorScroll();
    void SetCenter();

    // The frame's work: UpdateBoundary, then the framing facility.
    void Update(float deltaTime);

private:
    Vec2 savedPosition_ = CenterPosition;
    Camera* camera_;
    Cameras* cameras_;
    CameraFraming framing_;
    const GameMap* map_ = nullptr;
};

}  // namespace qv
