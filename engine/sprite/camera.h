#pragma once
// An orthographic camera: which part of the world (y up, one unit per cell)
// lands on which pixels of a render target (y down from its top-left corner).
//
//   Position           the world point at the centre of the view
//   OrthographicSize   half the view height in world units (7.5 shows 15 cells)
//   TargetSize         the pixel size of the window or surface drawn into
//   Viewport           the part of the target the camera draws to, in
//                      fractions of the target with the origin at the
//                      bottom-left corner ((0, 0, 1, 1): the whole target)
//   Aspect             width / height of the viewport in pixels
//
// Coordinate spaces:
//   world     units, y up
//   viewport  (0, 0) the view's bottom-left corner, (1, 1) its top-right
//   screen    pixels of the target, (0, 0) its top-left corner, y down; pixel
//             (i, j) covers [i, i + 1) × [j, j + 1)
//
// Pure arithmetic without a display, so headless code (the input side of the
// ball, the editor's gestures) can convert touches to world points.
#include <cstdint>

#include "engine/math/vec.h"
#include "engine/sprite/rect.h"

namespace qv {

class Camera {
public:
    Camera() = default;
    Camera(Vec2 position, float orthographicSize, int targetWidth, int targetHeight)
        : position_(position), size_(orthographicSize), targetWidth_(targetWidth), targetHeight_(targetHeight) {}

    Vec2 Position() const { return position_; }
    void SetPosition(Vec2 p) { position_ = p; }
    float OrthographicSize() const { return size_; }
    void SetOrthographicSize(float halfHeight) { size_ = halfHeight; }

    int TargetWidth() const { return targetWidth_; }
    int TargetHeight() const { return targetHeight_; }
    void SetTargetSize(int width, int height) {
        targetWidth_ = width;
        targetHeight_ = height;
    }

    const Rect& Viewport() const { return viewport_; }
    void SetViewport(const Rect& viewport) { viewport_ = viewport; }

    // The viewport in screen pixels (top-left corner and size).
    Rect PixelRect() const;
    float Aspect() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // Half the view width in world units.
    float HalfWidth() const { return size_ * Aspect(); }
    // The visible part of the world.
    Rect WorldBounds() const;

    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
    Vec2 ViewportToScreen(Vec2 viewport) const;
    Vec2 ScreenToViewport(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const { return ViewportToScreen(WorldToViewport(world)); }
    Vec2 ScreenToWorld(Vec2 screen) const { return ViewportToWorld(ScreenToViewport(screen)); }

    // Layers (0..31) this camera draws; all by default.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Sees(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask_ & (uint32_t{1} << static_cast<uint32_t>(layer))) != 0;
    }

private:
    Vec2 position_;
    float size_ = 5.0f;
    int targetWidth_ = 1280;
    int targetHeight_ = 720;
    Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t cullingMask_ = 0xFFFFFFFFu;
};

}  // namespace qv
