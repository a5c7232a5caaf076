#pragma once
// An image control part: configures the sprite renderer of its object so
// that it covers the control's rectangle, with a colour tint.
//   Simple  the sprite stretched over the rectangle
//   Sliced  nine-slice (corners keep their size)
//   Filled  a horizontal bar: only FillAmount (0..1) of the rectangle's
//           width is covered, from FillOrigin (left or right); the drawn
//           rectangle shrinks (with a sliced sprite its ends keep their size)
// The sprite renderer is the object's first one; Image adds it on the first
// layout pass when the object has none.
#include <optional>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "ui/toolkit/visual.h"

namespace qv {

class SpriteAtlas;
class SpriteRenderer;

enum class ImageType { Simple, Sliced, Filled };
enum class FillOrigin { Left, Right };

class Image : public Cloneable<Image>, public IVisual {
public:
    Image() = default;
    explicit Image(Color color) : color_(color) {}

    Color GetColor() const { return color_; }
    void SetColor(Color c);
    // The sprite by name (resolved against the atlas by the renderer's
    // owner); empty: a flat rectangle of the colour (the atlas's plain
    // "White" sprite, tinted; nothing without an atlas).
    const std::string& SpriteName() const { return spriteName_; }
    void SetSpriteName(std::string name);

    // Where sprite names are looked up as soon as they are set (not owned;
    // null: the renderer's owner resolves them).
    void SetAtlas(const SpriteAtlas* atlas);

    ImageType Type() const { return type_; }
    void SetType(ImageType type);
    // 0..1 (values outside are clamped).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillOrigin Origin() const { return origin_; }
    void SetOrigin(FillOrigin origin);

    // The renderer this image drives (null before the first layout pass).
    SpriteRenderer* Renderer() const;

    void ApplyLayout(const Rect& localRect, int order) override;
    void ApplyInherited(float alpha, const std::optional<ClipRect>& clip) override;
    // The alpha the canvas groups above give it (1 without any).
    float InheritedAlpha() const { return inheritedAlpha_; }
    // The renderer follows the image: hidden while the image is off.
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Reapply();

    Color color_ = Color::White();
    std::string spriteName_;
    const SpriteAtlas* atlas_ = nullptr;
    ImageType type_ = ImageType::Simple;
    float fillAmount_ = 1.0f;
    FillOrigin origin_ = FillOrigin::Left;
    Rect rect_{};
    int order_ = 0;
    bool laidOut_ = false;
    float inheritedAlpha_ = 1.0f;
    std::optional<ClipRect> clip_;
};

}  // namespace qv
