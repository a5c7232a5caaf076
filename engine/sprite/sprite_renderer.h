#pragma once
// SpriteRenderer: the scene data of one drawn image on an object. Several may
// sit on one object (a block's body and its top face); behaviours find theirs
// by role ("topSprite", "arrow"), never by position in the list.
//
// Geometry, in the object's local space (then through its world transform):
// a rectangle of DrawSize(), placed so that its Pivot() point sits at
// Offset(). The image is mirrored inside that rectangle by FlipX / FlipY.
// Draw modes:
//   Simple  the sprite stretched over the rectangle
//   Sliced  nine-slice: the corners keep their size (border pixels at the
//           sprite's pixel density), edges stretch along, the centre both ways
//   Tiled   the sprite repeated at its natural size from the rectangle's
//           bottom-left corner, the last row and column cut
// Lower Order draws first (further back); equal orders keep scene order.
// An optional clip rectangle limits where it is drawn (clip_rect.h).
//
// Pure data: reading it never touches pixels, and the renderer only reads it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/sprite/clip_rect.h"
#include "engine/sprite/rect.h"
#include "engine/sprite/sprite.h"

namespace qv {

class SpriteAtlas;

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* sprite) { SetSprite(sprite); }

    // The sprite drawn; null when none (nothing is drawn) or not resolved yet.
    const Sprite* GetSprite() const { return sprite_; }
    // Sets the sprite and takes its name (null clears both).
    void SetSprite(const Sprite* sprite);
    // The sprite's name; kept when the sprite itself is not known yet, so that
    // Resolve can find it later.
    const std::string& SpriteName() const { return spriteName_; }
    // Sets the name; the sprite is dropped unless it already has that name.
    void SetSpriteName(std::string name);
    // Looks the name up in `atlas`; false (sprite unchanged) when it is not there.
    bool Resolve(const SpriteAtlas& atlas);

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float a) { color_.a = a; }

    bool FlipX() const { return flipX_; }
    bool FlipY() const { return flipY_; }
    void SetFlipX(bool on) { flipX_ = on; }
    void SetFlipY(bool on) { flipY_ = on; }

    // The drawn size in world units: the size set, else the sprite's natural
    // size, else 1 × 1.
    Vec2 DrawSize() const;
    bool HasSize() const { return size_.has_value(); }
    void SetSize(Vec2 size) { size_ = size; }
    void ClearSize() { size_.reset(); }

    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    // The pivot used: the override, else the sprite's own, else the centre.
    Vec2 Pivot() const;
    const std::optional<Vec2>& PivotOverride() const { return pivot_; }
    void SetPivot(Vec2 pivot) { pivot_ = pivot; }
    void ClearPivot() { pivot_.reset(); }

    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }

    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }

    // Drawn only inside this rectangle (none: unclipped).
    const std::optional<ClipRect>& Clip() const { return clip_; }
    void SetClip(const ClipRect& clip) { clip_ = clip; }
    void ClearClip() { clip_.reset(); }

    const std::string& Role() const { return role_; }
    void SetRole(std::string role) { role_ = std::move(role); }

    // The drawn rectangle in the object's local space (before its transform).
    Rect LocalRect() const;

private:
    const Sprite* sprite_ = nullptr;
    std::string spriteName_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    std::optional<Vec2> size_;
    Vec2 offset_;
    std::optional<Vec2> pivot_;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    int order_ = 0;
    std::optional<ClipRect> clip_;
    std::string role_;
};

// The object's own sprite renderers, in component order.
std::vector<SpriteRenderer*> SpriteRenderersOf(const SceneObject& object);
// The first of the object's own sprite renderers with that role; null when none.
SpriteRenderer* FindSpriteByRole(const SceneObject& object, std::string_view role);
// The same over the object and its descendants (pre-order, inactive ones included).
SpriteRenderer* FindSpriteByRoleInChildren(const SceneObject& object, std::string_view role);

// Resolves every renderer in the tree that has a name against `atlas`
// (inactive objects included); returns how many names the atlas lacks.
size_t ResolveSprites(SceneObject& root, const SpriteAtlas& atlas);

const char* DrawModeName(SpriteDrawMode mode);

}  // namespace qv
