#pragma once
// One straight piece of a drawn path: a sliced sprite stretched from one
// corner to the next. Pieces come from the pool "PathLineRenderer" and hang
// under the path renderer that shows them.
#include "engine/math/vec.h"
#include "fx/base_effect.h"
#include "fx/effect_sprite.h"

namespace qv {

class PathLineRenderer : public Cloneable<PathLineRenderer, BaseEffect> {
public:
    // How far a piece sits to the right of its direction of travel, so that
    // the line runs beside the path rather than over it.
    static constexpr float RightShift = 0.02f;

    // The piece's sprite: its width is the line's thickness (kept by Draw),
    // its height the piece's length.
    EffectSprite& SpriteRenderer() { return spriteRenderer_; }
    const EffectSprite& SpriteRenderer() const { return spriteRenderer_; }

    // Stretches the piece from `from` to `to`: length |to - from|, turned by
    // the whole-degree angle of (to - from) from up, placed at `from` moved
    // RightShift to the right of the travel direction, depth 0.
    void Draw(Vec2 from, Vec2 to);

    void Play() override {}

private:
    EffectSprite spriteRenderer_{
        .sprite = {}, .color = Color::White(), .size = {0.1f, 1.0f}, .pivot = {0.5f, 0.0f},
        .rotation = 0.0f, .order = 0, .drawMode = EffectDrawMode::Sliced};
};

}  // namespace qv
