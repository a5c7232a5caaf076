#pragma once
// TextRenderer: the scene data of one text label on an object. The label's
// anchor point sits at the object's world position plus Offset(); Align and
// VerticalAlign say which point of the text block that is (Left: its left
// edge, Center: its middle, ...). Size is the line height in world units, so
// text scales with the camera like sprites do; WrapWidth (world units, 0 for
// none) breaks long lines.
//
// Font: the Latin face has no Hangul, and the text library does not fall
// back between faces, so each text picks one face as a whole. Auto (the
// default) picks the Hangul face when the text holds any Hangul, else Latin.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/sprite/clip_rect.h"

namespace qv {

enum class FontChoice { Auto, Latin, Hangul };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

class TextRenderer : public Cloneable<TextRenderer> {
public:
    TextRenderer() = default;
    explicit TextRenderer(std::string text) : text_(std::move(text)) {}

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    FontChoice Font() const { return font_; }
    void SetFont(FontChoice font) { font_ = font; }
    // Latin or Hangul: the face this text is drawn with.
    FontChoice ResolvedFont() const;

    float Size() const { return size_; }
    void SetSize(float lineHeight) { size_ = lineHeight; }

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    TextAlign Align() const { return align_; }
    void SetAlign(TextAlign a) { align_ = a; }
    TextVerticalAlign VerticalAlign() const { return verticalAlign_; }
    void SetVerticalAlign(TextVerticalAlign a) { verticalAlign_ = a; }

    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    float WrapWidth() const { return wrapWidth_; }
    void SetWrapWidth(float width) { wrapWidth_ = width; }

    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }

    // Drawn only inside this rectangle (none: unclipped).
    const std::optional<ClipRect>& Clip() const { return clip_; }
    void SetClip(const ClipRect& clip) { clip_ = clip; }
    void ClearClip() { clip_.reset(); }

private:
    std::string text_;
    FontChoice font_ = FontChoice::Auto;
    float size_ = 0.5f;
    Color color_ = Color::White();
    TextAlign align_ = TextAlign::Center;
    TextVerticalAlign verticalAlign_ = TextVerticalAlign::Middle;
    Vec2 offset_;
    float wrapWidth_ = 0.0f;
    int order_ = 0;
    std::optional<ClipRect> clip_;
};

// Whether UTF-8 text holds a Hangul syllable or jamo. Malformed bytes are skipped.
bool ContainsHangul(std::string_view utf8);
// Latin or Hangul for the text when `choice` is Auto; `choice` otherwise.
FontChoice ChooseFont(FontChoice choice, std::string_view utf8);

}  // namespace qv
