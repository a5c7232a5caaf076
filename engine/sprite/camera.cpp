/*
 * Maps points between world, viewport and screen by plain arithmetic. PixelRect turns the
 * fractional viewport into target pixels, Aspect derives the view's proportions from it, and the
 * half width that the world conversions use follows from that aspect. Results are recomputed from
 * the fields on each call, so a changed target size or viewport takes effect at once.
 */
#include "engine/sprite/camera.h"

namespace qv {

Rect Camera::PixelRect() const {
    const auto tw = static_cast<float>(targetWidth_);
    const auto th = static_cast<float>(targetHeight_);
    // The viewport's origin is its bottom-left corner; the screen's is the top-left.
    const float top = th - (viewport_.y + viewport_.height) * th;
    // On a 720-pixel-high target, a viewport with y 0 and height 0.25 gives top 540.
    return {viewport_.x * tw, top, viewport_.width * tw, viewport_.height * th};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::PixelsPerUnit() const {
    const Rect r = PixelRect();
    return size_ > 0.0f ? r.height / (2.0f * size_) : 0.0f;
}

Rect Camera::WorldBounds() const {
    const float hw = HalfWidth();
    return {position_.x - hw, position_.y - size_, 2.0f * hw, 2.0f * size_};
}

Vec2 Camera::WorldToViewport(Vec2 world) const {
    const float hw = HalfWidth();
    // A view without extent would divide by zero, so its centre is returned.
    if (hw <= 0.0f || size_ <= 0.0f) return {0.5f, 0.5f};
    return {(world.x - position_.x) / (2.0f * hw) + 0.5f, (world.y - position_.y) / (2.0f * size_) + 0.5f};
}

Vec2 Camera::ViewportToWorld(Vec2 viewport) const {
    const float hw = HalfWidth();
    return {position_.x + (viewport.x - 0.5f) * 2.0f * hw, position_.y + (viewport.y - 0.5f) * 2.0f * size_};
}

Vec2 Camera::ViewportToScreen(Vec2 viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + (1.0f - viewport.y) * r.height};
}

Vec2 Camera::ScreenToViewport(Vec2 screen) const {
    const Rect r = PixelRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return {0.5f, 0.5f};
    return {(screen.x - r.x) / r.width, 1.0f - (screen.y - r.y) / r.height};
}

}  // namespace qv
