/*
 * Keeps the look of an image control and writes it to the sprite renderer on the same object.
 * Setters, layout and inherited alpha or clip store their values, then meet in Reapply, which
 * hands over the full state. Until the first ApplyLayout nothing reaches the renderer, so setters
 * may be called in any order before it.
 */
#include "ui/toolkit/image.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

namespace {
const std::string PlainSprite = "White";
}  // namespace

void Image::SetColor(Color c) {
    color_ = c;
    Reapply();
}
void Image::SetSpriteName(std::string name) {
    spriteName_ = std::move(name);
    Reapply();
}
void Image::SetType(ImageType type) {
    type_ = type;
    Reapply();
}
void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    Reapply();
}
void Image::SetOrigin(FillOrigin origin) {
    origin_ = origin;
    Reapply();
}

SpriteRenderer* Image::Renderer() const {
    return HasObject() ? Object().GetComponent<SpriteRenderer>() : nullptr;
}

void Image::SetAtlas(const SpriteAtlas* atlas) {
    atlas_ = atlas;
    Reapply();
}

void Image::OnEnabled() {
    if (SpriteRenderer* r = Renderer()) r->SetEnabled(true);
}
void Image::OnDisabled() {
    // Reapply does not depend on the image being enabled, so changes made while it is hidden are
    // already in the renderer when it shows again.
    if (SpriteRenderer* r = Renderer()) r->SetEnabled(false);
}

void Image::ApplyLayout(const Rect& localRect, int order) {
    rect_ = localRect;
    order_ = order;
    laidOut_ = true;
    if (HasObject() && Renderer() == nullptr) Object().AddComponent<SpriteRenderer>();
    Reapply();
}

void Image::ApplyInherited(float alpha, const std::optional<ClipRect>& clip) {
    // An unchanged pair leaves the renderer untouched.
    if (alpha == inheritedAlpha_ && clip == clip_) return;
    inheritedAlpha_ = alpha;
    clip_ = clip;
    Reapply();
}

void Image::Reapply() {
    SpriteRenderer* r = Renderer();
    if (!laidOut_ || r == nullptr) return;
    r->SetColor({color_.r, color_.g, color_.b, color_.a * inheritedAlpha_});
    if (clip_) {
        r->SetClip(*clip_);
    } else {
        r->ClearClip();
    }
    // No sprite named: the plain white one of the atlas, tinted.
    const std::string& sprite = spriteName_.empty() && atlas_ != nullptr ? PlainSprite : spriteName_;
    if (r->SpriteName() != sprite) r->SetSpriteName(sprite);
    if (atlas_ != nullptr && !sprite.empty() && r->GetSprite() == nullptr) r->Resolve(*atlas_);
    // Filled uses the sliced mode too, so the ends of a bar keep their size as it shrinks.
    r->SetDrawMode(type_ == ImageType::Simple ? SpriteDrawMode::Simple : SpriteDrawMode::Sliced);
    r->SetOrder(order_);
    Rect drawn = rect_;
    if (type_ == ImageType::Filled) {
        drawn.width = rect_.width * fillAmount_;
        // Moves the left edge so the right one stays put: x 10, width 200 and fill 0.25 give width
        // 50 at x 160, still ending at 210.
        if (origin_ == FillOrigin::Right) drawn.x = rect_.x + rect_.width - drawn.width;
    }
    // The pivot at the drawn rectangle's bottom-left corner, placed there.
    r->SetPivot({0.0f, 0.0f});
    r->SetOffset(drawn.Min());
    r->SetSize(drawn.Size());
}

}  // namespace qv
