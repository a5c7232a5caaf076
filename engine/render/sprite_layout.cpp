/*
 * Turns a sprite into pairs of image and screen rectangles for stretched, nine-slice or tiled
 * drawing, and mirrors a finished list. LayoutSpritePieces takes one route per call: nine-slice
 * crosses three column spans with three row spans from Slice, tiling walks the quad upwards row by
 * row, and what is left becomes one stretched piece. Pieces go through AddPiece, which drops empty
 * ones. Mirroring comes after layout and needs the same quad size.
 */
#include "engine/render/sprite_layout.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Three spans along one axis: border, middle, border (screen and image).
struct Spans {
    float target[4];
    int32_t source[4];
};

// Borders of 2 image pixels at scale 4 take 8 each; over a length of 12 both shrink by 12 / 16 to
// 6, so the targets are 0, 6, 6, 12 and the empty middle is dropped. The source cuts do not
// change, so a shrunk border is squeezed, not cropped.
Spans Slice(float length, int32_t start, int32_t size, int32_t nearBorder, int32_t farBorder, float scale) {
    float nearT = static_cast<float>(nearBorder) * scale;
    float farT = static_cast<float>(farBorder) * scale;
    if (nearT + farT > length && nearT + farT > 0.0f) {
        const float shrink = length / (nearT + farT);
        nearT *= shrink;
        farT *= shrink;
    }
    return {{0.0f, nearT, length - farT, length}, {start, start + nearBorder, start + size - farBorder, start + size}};
}

void AddPiece(std::vector<SpritePiece>& out, PixelRect source, Rect target) {
    if (source.w <= 0 || source.h <= 0 || target.width <= 0.0f || target.height <= 0.0f) return;
    out.push_back({source, target});
}

}  // namespace

void LayoutSpritePieces(const Sprite& sprite, SpriteDrawMode mode, Vec2 quadSize, Vec2 texelScale,
                        std::vector<SpritePiece>& out) {
    if (quadSize.x <= 0.0f || quadSize.y <= 0.0f) return;
    const PixelRect& r = sprite.rect;
    if (mode == SpriteDrawMode::Sliced && !sprite.border.IsZero()) {
        const SpriteBorder& b = sprite.border;
        // Columns left to right; rows top to bottom (the image's top border first).
        const Spans cols = Slice(quadSize.x, r.x, r.w, b.left, b.right, texelScale.x);
        const Spans rows = Slice(quadSize.y, r.y, r.h, b.top, b.bottom, texelScale.y);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const auto c = static_cast<size_t>(col);
                const auto w = static_cast<size_t>(row);
                AddPiece(out,
                         {cols.source[c], rows.source[w], cols.source[c + 1] - cols.source[c],
                          rows.source[w + 1] - rows.source[w]},
                         {cols.target[c], rows.target[w], cols.target[c + 1] - cols.target[c],
                          rows.target[w + 1] - rows.target[w]});
            }
        }
        return;
    }
    if (mode == SpriteDrawMode::Tiled) {
        const float tileW = static_cast<float>(r.w) * texelScale.x;
        const float tileH = static_cast<float>(r.h) * texelScale.y;
        if (tileW <= 0.0f || tileH <= 0.0f) return;
        const size_t start = out.size();
        // The 1e-3 margin keeps rounding left over from the subtractions from adding a sliver row.
        for (float bottom = quadSize.y; bottom > 1e-3f; bottom -= tileH) {
            const float h = std::min(tileH, bottom);
            const auto srcH = std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(r.h) * h / tileH)), 1, r.h);
            for (float left = 0.0f; left < quadSize.x - 1e-3f; left += tileW) {
                // Counts only this call's pieces, since out may already hold others.
                if (out.size() - start >= MaxSpritePieces) return;
                const float w = std::min(tileW, quadSize.x - left);
                // A last column 16 wide of a 32-wide tile takes lround(8 * 16 / 32) = 4 of 8 image
                // pixels; the clamp leaves at least one for a very thin cut.
                const auto srcW =
                    std::clamp(static_cast<int32_t>(std::lround(static_cast<float>(r.w) * w / tileW)), 1, r.w);
                // A cut tile keeps the image's left and bottom part.
                AddPiece(out, {r.x, r.y + r.h - srcH, srcW, srcH}, {left, bottom - h, w, h});
            }
        }
        return;
    }
    AddPiece(out, r, {0.0f, 0.0f, quadSize.x, quadSize.y});
}

void MirrorSpritePieces(std::vector<SpritePiece>& pieces, size_t first, Vec2 quadSize, bool horizontal, bool vertical) {
    // Only the targets move: in a quad 80 wide, a piece at 64 with width 16 goes to 0. The image
    // inside each piece is not flipped here.
    for (size_t i = first; i < pieces.size(); ++i) {
        Rect& t = pieces[i].target;
        if (horizontal) t.x = quadSize.x - (t.x + t.width);
        if (vertical) t.y = quadSize.y - (t.y + t.height);
    }
}

}  // namespace qv
