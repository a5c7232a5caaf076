/*
 * Steers one camera from a list of weighted targets. Each pass sizes the camera first, copies its
 * half extents into halfSize_, and only then computes and clamps a position, because clamping
 * depends on those extents. Update eases towards the target point, while CenterOnTargets runs the
 * same steps and jumps there, even when framing is disabled.
 */
#include "ui/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace qv {

namespace {

// The centre coordinate for a view of half-length `half` between two edge
// limits; centred when the limits are closer than the view is long.
float ClampAxis(float value, float half, bool useLow, float low, bool useHigh, float high) {
    // With limits -0.5 and 24.5 and a half-length of 13, the view is 26 long against 25, so the
    // result is 12. Without this case the high limit would win and the view would overshoot the
    // low one.
    if (useLow && useHigh && high - low < 2.0f * half) return (low + high) * 0.5f;
    if (useLow) value = std::max(value, low + half);
    if (useHigh) value = std::min(value, high - half);
    return value;
}

}  // namespace

// The object is kept by address, and its life token tells TargetPoint whether that address may
// still be read.
void CameraFraming::AddTarget(const SceneObject& object, float weightX, float weightY, Vec2 offset) {
    targets_.push_back({&object, object.LifeToken(), weightX, weightY, offset});
}

void CameraFraming::RecomputeScreenSize() {
    halfSize_ = {camera_->HalfWidth(), camera_->OrthographicSize()};
}

Vec2 CameraFraming::Clamp(Vec2 p) const {
    if (!boundaries_.enabled) return p;
    const NumericBoundaries& b = boundaries_;
    return {ClampAxis(p.x, halfSize_.x, b.useLeft, b.left, b.useRight, b.right),
            ClampAxis(p.y, halfSize_.y, b.useBottom, b.bottom, b.useTop, b.top)};
}

Vec2 CameraFraming::TargetPoint() const {
    const Vec2 current = camera_->Position();
    float sumX = 0.0f, sumY = 0.0f, wx = 0.0f, wy = 0.0f;
    for (const FollowTarget& t : targets_) {
        if (t.life.expired() || t.object == nullptr) continue;
        const Vec3 p = t.object->Position();
        sumX += (p.x + t.offset.x) * t.weightX;
        sumY += (p.y + t.offset.y) * t.weightY;
        wx += t.weightX;
        wy += t.weightY;
    }
    // Each axis has its own weights: x = 0 with weight 1 and x = 10 with weight 3 give 7.5. A zero
    // weight on one axis lets a target steer the other alone.
    const Vec2 point{wx > 0.0f ? sumX / wx : current.x, wy > 0.0f ? sumY / wy : current.y};
    return Clamp(point);
}

void CameraFraming::CenterOnTargets() {
    ApplyFitter();
    RecomputeScreenSize();
    camera_->SetPosition(TargetPoint());
}

void CameraFraming::ApplyFitter() {
    if (!fitter_.enabled || fitter_.targetHeight <= 0.0f || fitter_.targetAspectRatio <= 0.0f) return;
    const float half = fitter_.targetHeight * 0.5f;
    if (fitter_.pillarbox) {
        // The viewport takes the content's shape, centred on the target.
        const auto tw = static_cast<float>(camera_->TargetWidth());
        const auto th = static_cast<float>(camera_->TargetHeight());
        const float screen = th > 0.0f ? tw / th : fitter_.targetAspectRatio;
        Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};
        // A 1920 x 1080 target has aspect 1.778, so content of 1.6667 takes about 0.9375 of the
        // width, with a bar of about 0.031 on each side.
        if (screen > fitter_.targetAspectRatio) {
            viewport.width = fitter_.targetAspectRatio / screen;
            viewport.x = (1.0f - viewport.width) * 0.5f;
        } else if (screen < fitter_.targetAspectRatio) {
            viewport.height = screen / fitter_.targetAspectRatio;
            viewport.y = (1.0f - viewport.height) * 0.5f;
        }
        camera_->SetViewport(viewport);
        camera_->SetOrthographicSize(half);
        return;
    }
    // Undoes the viewport an earlier pillarbox pass may have left.
    camera_->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
    const float screen = camera_->Aspect();
    // At aspect 1.25 a half-height of 7.5 grows to about 10 so the full width fits; wider screens
    // keep 7.5.
    camera_->SetOrthographicSize(half * std::max(1.0f, fitter_.targetAspectRatio / screen));
}

void CameraFraming::Update(float deltaTime) {
    if (!enabled_) return;
    ApplyFitter();
    RecomputeScreenSize();
    const Vec2 target = TargetPoint();
    Vec2 position = camera_->Position();
    if (smoothTime_ <= 0.0f) {
        position = target;
    } else if (deltaTime > 0.0f) {
        // Exponential easing makes the motion independent of frame rate: for a still target, two
        // half steps land where one full step does.
        const float k = 1.0f - std::exp(-deltaTime / smoothTime_);
        position += (target - position) * k;
    }
    // Clamped again because the camera may have started outside the limits, for instance after the
    // view grew.
    camera_->SetPosition(Clamp(position));
}

}  // namespace qv
