#pragma once
// A text control part: configures the text renderer of its object so that
// the text sits inside the control's rectangle at its alignment (left, centre
// or right; top, middle or bottom) and wraps at the rectangle's width. It is
// the text element a localized label (UILocalize) fills.
//
// The text renderer is the object's first one; Label adds it on the first
// layout pass when the object has none. Text, size and colour set before
// that are kept and handed over then.
#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "engine/sprite/text_renderer.h"
#include "ui/localize/localized_text.h"
#include "ui/toolkit/visual.h"

namespace qv {

class Label : public Cloneable<Label>, public IVisual, public ILocalizedText {
public:
    Label() = default;
    explicit Label(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text) override;

    // Line height in interface units.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float lineHeight);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    TextAlign Align() const { return align_; }
    TextVerticalAlign VerticalAlign() const { return verticalAlign_; }
    void SetAlign(TextAlign align, TextVerticalAlign vertical = TextVerticalAlign::Middle);
    // Break lines at the rectangle's width (on by default).
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on);

    TextRenderer* Renderer() const;

    void ApplyLayout(const Rect& localRect, int order) override;
    void ApplyInherited(float alpha, const std::optional<ClipRect>& clip) override;
    // The alpha the canvas groups above give it (1 without any).
    float InheritedAlpha() const { return inheritedAlpha_; }
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Reapply();

    std::string text_;
    float fontSize_ = 0.3f;
    Color color_ = Color::White();
    TextAlign align_ = TextAlign::Center;
    TextVerticalAlign verticalAlign_ = TextVerticalAlign::Middle;
    bool wrap_ = true;
    Rect rect_{};
    int order_ = 0;
    bool laidOut_ = false;
    float inheritedAlpha_ = 1.0f;
    std::optional<ClipRect> clip_;
};

}  // namespace qv
