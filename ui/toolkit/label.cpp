/*
 * Keeps a label's text and style and writes them to the text renderer on the same object. Setters,
 * layout and inherited values are stored first and then applied together by Reapply. Before the
 * first ApplyLayout, which adds a renderer if there is none, they are only stored.
 */
#include "ui/toolkit/label.h"

#include "engine/scene/scene_object.h"

namespace qv {

void Label::SetText(std::string text) {
    text_ = std::move(text);
    Reapply();
}
void Label::SetFontSize(float lineHeight) {
    fontSize_ = lineHeight;
    Reapply();
}
void Label::SetColor(Color c) {
    color_ = c;
    Reapply();
}
void Label::SetAlign(TextAlign align, TextVerticalAlign vertical) {
    align_ = align;
    verticalAlign_ = vertical;
    Reapply();
}
void Label::SetWrap(bool on) {
    wrap_ = on;
    Reapply();
}

TextRenderer* Label::Renderer() const {
    return HasObject() ? Object().GetComponent<TextRenderer>() : nullptr;
}

void Label::ApplyLayout(const Rect& localRect, int order) {
    rect_ = localRect;
    order_ = order;
    laidOut_ = true;
    if (HasObject() && Renderer() == nullptr) Object().AddComponent<TextRenderer>();
    Reapply();
}

void Label::OnEnabled() {
    if (TextRenderer* r = Renderer()) r->SetEnabled(true);
}
void Label::OnDisabled() {
    if (TextRenderer* r = Renderer()) r->SetEnabled(false);
}

void Label::ApplyInherited(float alpha, const std::optional<ClipRect>& clip) {
    if (alpha == inheritedAlpha_ && clip == clip_) return;
    inheritedAlpha_ = alpha;
    clip_ = clip;
    Reapply();
}

void Label::Reapply() {
    TextRenderer* r = Renderer();
    if (!laidOut_ || r == nullptr) return;
    // Reapply also runs for changes of colour, order or clip, so the text is handed over only when
    // it differs.
    if (r->Text() != text_) r->SetText(text_);
    r->SetSize(fontSize_);
    r->SetColor({color_.r, color_.g, color_.b, color_.a * inheritedAlpha_});
    if (clip_) {
        r->SetClip(*clip_);
    } else {
        r->ClearClip();
    }
    r->SetAlign(align_);
    r->SetVerticalAlign(verticalAlign_);
    r->SetOrder(order_);
    // Width 0 stands for no wrapping here.
    r->SetWrapWidth(wrap_ ? rect_.width : 0.0f);
    // The anchor must match the alignment set above for the text to stay inside the rectangle.
    // With x 10 and width 100 it is 10 for left, 60 for centre and 110 for right; y works the same
    // way, with the top at the larger value.
    const float x = align_ == TextAlign::Left ? rect_.x : align_ == TextAlign::Right ? rect_.Max().x : rect_.Center().x;
    const float y = verticalAlign_ == TextVerticalAlign::Bottom ? rect_.y
                    : verticalAlign_ == TextVerticalAlign::Top ? rect_.Max().y
                                                                : rect_.Center().y;
    r->SetOffset({x, y});
}

}  // namespace qv
