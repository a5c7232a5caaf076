#pragma once
// ImageRenderer: shows a PixelImage (not owned; it must outlive the
// renderer's use) on an object, like a sprite in Simple mode: a rectangle of
// Size() world units whose Pivot() point sits at Offset(), tinted by its
// colour, drawn with nearest-pixel sampling in the same Order space as
// sprites and labels.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/pixel_image.h"
#include "engine/sprite/rect.h"

namespace qv {

class ImageRenderer : public Cloneable<ImageRenderer> {
public:
    ImageRenderer() = default;
    explicit ImageRenderer(const PixelImage* image) : image_(image) {}

    const PixelImage* Image() const { return image_; }
    void SetImage(const PixelImage* image) { image_ = image; }

    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }

    // The drawn rectangle in the object's local space.
    Rect LocalRect() const {
        return {offset_.x - pivot_.x * size_.x, offset_.y - pivot_.y * size_.y, size_.x, size_.y};
    }

private:
    const PixelImage* image_ = nullptr;
    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_;
    Vec2 pivot_{0.5f, 0.5f};
    Color color_ = Color::White();
    int order_ = 0;
};

}  // namespace qv
