#pragma once
// How one sprite is cut into the image pieces that are drawn for it. Pure
// arithmetic (no SDL), so the nine-slice and tiling rules are tested apart.
//
// The quad frame: the drawn rectangle on screen before rotation, (0, 0) at
// its top-left corner, y down, `quadSize` in screen pixels. `texelScale` is
// the number of screen pixels one image pixel covers (per axis) at the
// object's scale: nine-slice borders keep that size, tiles repeat at it.
#include <vector>

#include "engine/math/vec.h"
#include "engine/sprite/rect.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_renderer.h"

namespace qv {

struct SpritePiece {
    PixelRect source;  // in the atlas image
    Rect target;       // in the quad frame
    constexpr bool operator==(const SpritePiece&) const = default;
};

// Most pieces one sprite may be cut into; tiling stops there.
constexpr size_t MaxSpritePieces = 4096;

// Appends the pieces of `sprite` drawn over `quadSize` in `mode` to `out`.
// Simple: one piece. Sliced: up to nine (empty ones left out); when the quad
// is smaller than two borders, both borders shrink in proportion. Tiled:
// whole tiles from the bottom-left corner, the last column and the top row
// cut (a cut tile shows the left / bottom part of the image).
void LayoutSpritePieces(const Sprite& sprite, SpriteDrawMode mode, Vec2 quadSize, Vec2 texelScale,
                        std::vector<SpritePiece>& out);

// Mirrors the pieces from index `first` on inside the quad.
void MirrorSpritePieces(std::vector<SpritePiece>& pieces, size_t first, Vec2 quadSize, bool horizontal, bool vertical);

}  // namespace qv
