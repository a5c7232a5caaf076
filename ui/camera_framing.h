#pragma once
// The camera-framing facility that the main camera plays with: it follows
// weighted targets with smoothing, keeps the view inside numeric boundaries,
// fits the camera size to a content size (aspect-ratio mode) and carries the
// horizontal-repetition switch that the background drawing reads.
//
// One Update per frame, in this order: the content fitter sets the camera's
// half-height (and its viewport when pillar-boxing), the screen size is
// recomputed from the camera, the follow point moves towards the targets'
// weighted centre clamped to the boundaries, and the camera takes it.
// Presentation only: it reads the followed objects and moves nothing else.
#include <memory>
#include <vector>

#include "engine/math/vec.h"
#include "engine/sprite/camera.h"

namespace qv {

class SceneObject;

struct FollowTarget {
    const SceneObject* object = nullptr;
    std::weak_ptr<const void> life;  // the object's life token: a gone object is skipped
    float weightX = 1.0f;
    float weightY = 1.0f;
    Vec2 offset;
};

// World-unit limits for the edges of the view (not for its centre). Where the
// two limits of an axis are closer than the view is long, the view is centred
// between them.
struct NumericBoundaries {
    bool enabled = true;
    bool useLeft = true;
    bool useRight = true;
    bool useTop = true;
    bool useBottom = true;
    float left = -0.5f;
    float right = 24.5f;
    float top = 14.5f;
    float bottom = -0.5f;
};

// Aspect-ratio mode: the content is targetHeight high and targetHeight ×
// targetAspectRatio wide, and the camera is sized so that all of it shows.
// With pillarbox the camera's viewport shrinks to the content's aspect ratio
// (bars at the sides or top and bottom); without it the viewport stays whole
// and the spare room shows more of the world.
struct ContentFitter {
    bool enabled = false;
    float targetAspectRatio = 1.6667f;
    float targetHeight = 15.0f;
    bool pillarbox = false;
};

class CameraFraming {
public:
    // Seconds for the follow point to close about 63% of its distance to the
    // target; 0 follows at once.
    static constexpr float DefaultSmoothTime = 0.12f;

    explicit CameraFraming(Camera& camera) : camera_(&camera) {}

    Camera& GetCamera() const { return *camera_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    void RemoveAllTargets() { targets_.clear(); }
    void AddTarget(const SceneObject& object, float weightX = 1.0f, float weightY = 1.0f, Vec2 offset = {});
    const std::vector<FollowTarget>& Targets() const { return targets_; }

    NumericBoundaries& Boundaries() { return boundaries_; }
    const NumericBoundaries& Boundaries() const { return boundaries_; }
    ContentFitter& Fitter() { return fitter_; }
    const ContentFitter& Fitter() const { return fitter_; }

    bool HorizontalRepeat() const { return horizontalRepeat_; }
    void SetHorizontalRepeat(bool on) { horizontalRepeat_ = on; }

    float SmoothTime() const { return smoothTime_; }
    void SetSmoothTime(float seconds) { smoothTime_ = seconds > 0.0f ? seconds : 0.0f; }

    // Half the view's width and height in world units, as last recomputed.
    Vec2 ScreenHalfSize() const { return halfSize_; }
    void RecomputeScreenSize();

    // The weighted centre of the live targets (the camera's own coordinate
    // on an axis whose weights sum to 0), clamped to the boundaries.
    Vec2 TargetPoint() const;
    // Puts the camera on the target point at once.
    void CenterOnTargets();
    // The position clamped to the boundaries for the current view size.
    Vec2 Clamp(Vec2 position) const;
    // Applies the content fitter's size to the camera (when enabled).
    void ApplyFitter();

    // One frame of `deltaTime` seconds (nothing when disabled).
    void Update(float deltaTime);

private:
    Camera* camera_;
    bool enabled_ = true;
    std::vector<FollowTarget> targets_;
    NumericBoundaries boundaries_;
    ContentFitter fitter_;
    bool horizontalRepeat_ = false;
    float smoothTime_ = DefaultSmoothTime;
    Vec2 halfSize_;
};

}  // namespace qv
