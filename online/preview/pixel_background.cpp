/*
 * Keeps picture, tint, rectangle, order and inherited alpha in fields, and has Reapply push them
 * all to the object's ImageRenderer. Nothing is pushed before the first ApplyLayout, which also
 * adds the renderer.
 */
#include "online/preview/pixel_background.h"

#include "engine/scene/scene_object.h"
#include "engine/sprite/image_renderer.h"

namespace qv {

void PixelBackground::SetPicture(const PixelImage* picture) {
    picture_ = picture;
    Reapply();
}

void PixelBackground::SetColor(Color c) {
    color_ = c;
    Reapply();
}

ImageRenderer* PixelBackground::Renderer() const {
    return HasObject() ? Object().GetComponent<ImageRenderer>() : nullptr;
}

void PixelBackground::ApplyLayout(const Rect& localRect, int order) {
    rect_ = localRect;
    order_ = order;
    laidOut_ = true;
    // The new renderer takes the present enabled state, because OnEnabled and OnDisabled do
    // nothing while there is no renderer.
    if (HasObject() && Renderer() == nullptr) Object().AddComponent<ImageRenderer>().SetEnabled(Enabled());
    Reapply();
}

// Masks are not followed: a painted background sits inside its viewer.
void PixelBackground::ApplyInherited(float alpha, const std::optional<ClipRect>& /*clip*/) {
    if (alpha == inheritedAlpha_) return;
    inheritedAlpha_ = alpha;
    Reapply();
}

void PixelBackground::OnEnabled() {
    if (ImageRenderer* r = Renderer()) r->SetEnabled(true);
}
void PixelBackground::OnDisabled() {
    if (ImageRenderer* r = Renderer()) r->SetEnabled(false);
}

void PixelBackground::Reapply() {
    ImageRenderer* r = Renderer();
    if (!laidOut_ || r == nullptr) return;
    r->SetImage(picture_);
    // color_ keeps its own alpha: 0.5 under an inherited 0.5 is drawn at 0.25.
    r->SetColor({color_.r, color_.g, color_.b, color_.a * inheritedAlpha_});
    r->SetOrder(order_);
    // With the pivot at (0, 0), the offset is the rectangle's minimum corner.
    r->SetPivot({0.0f, 0.0f});
    r->SetOffset(rect_.Min());
    r->SetSize(rect_.Size());
}

}  // namespace qv
