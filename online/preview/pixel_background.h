#pragma once
// An interface control part that shows a painted picture (a PixelImage, not
// owned) stretched over the control's rectangle, pixel for pixel without
// smoothing, tinted by its colour. Like Image it drives a renderer on its
// object (an ImageRenderer, added on the first layout pass) and takes the
// alpha of the canvas groups above it.
#include <optional>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "ui/toolkit/visual.h"

namespace qv {

class ImageRenderer;
class PixelImage;

class PixelBackground : public Cloneable<PixelBackground>, public IVisual {
public:
    const PixelImage* Picture() const { return picture_; }
    void SetPicture(const PixelImage* picture);
    Color GetColor() const { return color_; }
    void SetColor(Color c);

    ImageRenderer* Renderer() const;

    void ApplyLayout(const Rect& localRect, int order) override;
    void ApplyInherited(float alpha, const std::optional<ClipRect>& clip) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Reapply();

    const PixelImage* picture_ = nullptr;
    Color color_ = Color::White();
    Rect rect_{};
    int order_ = 0;
    bool laidOut_ = false;
    float inheritedAlpha_ = 1.0f;
};

}  // namespace qv
