#pragma once
// Draws a closed path (a polygon of corners) as straight pieces, one per
// corner, the last one closing back to the first corner. The owner returns
// the renderer with ReleaseSelf(), which also returns every piece.
#include <vector>

#include "engine/math/vec.h"
#include "fx/base_effect.h"

namespace qv {

class PathLineRenderer;

class PathRenderer : public Cloneable<PathRenderer, BaseEffect> {
public:
    PathRenderer() = default;
    // A copy (a template's clone) shows no pieces.
    PathRenderer(const PathRenderer& other) : Cloneable<PathRenderer, BaseEffect>(other) {}

    // Places the renderer at the origin and draws one piece from each corner
    // to the next. Pieces of an earlier Show are returned first.
    void Show(const std::vector<Vec2>& path);
    // Returns every piece to its pool, forgets them, and returns the renderer.
    void ReleaseSelf();

    const std::vector<PathLineRenderer*>& Renderers() const { return renderers_; }

    void Play() override {}

private:
    void ReleasePieces();

    std::vector<PathLineRenderer*> renderers_;
};

}  // namespace qv
