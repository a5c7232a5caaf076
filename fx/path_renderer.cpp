/*
 * Builds a closed outline from pooled line pieces, keeping the borrowed ones in renderers_ so that
 * the next Show or ReleaseSelf can hand them back.
 */
#include "fx/path_renderer.h"

#include "engine/log/log.h"
#include "engine/scene/scene_object.h"
#include "fx/effect.h"
#include "fx/fx_context.h"
#include "fx/path_line_renderer.h"

namespace qv {

void PathRenderer::Show(const std::vector<Vec2>& path) {
    ReleasePieces();
    Object().SetPosition(Vec3{0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < path.size(); ++i) {
        BaseEffect* obtained = Effect::Obtain(FxContext::Of(Object()), Effect::PathLineName);
        auto* piece = dynamic_cast<PathLineRenderer*>(obtained);
        if (piece == nullptr) {
            // Missing pool (already logged) or a template of the wrong kind.
            if (obtained != nullptr) {
                Log::Errorf("Effect is not a path piece : ", Effect::PathLineName);
                Effect::Release(FxContext::Of(Object()), obtained);
            }
            // Pieces drawn before the failure stay in renderers_ and go back with the next
            // release.
            return;
        }
        // Draw sets a local transform, so the parent is set first.
        piece->Object().SetParent(&Object());
        renderers_.push_back(piece);
        // The modulo closes the shape: with 3 corners, piece 2 runs from path[2] to path[0].
        piece->Draw(path[i], path[(i + 1) % path.size()]);
    }
}

void PathRenderer::ReleasePieces() {
    for (PathLineRenderer* piece : renderers_) Effect::Release(FxContext::Of(Object()), piece);
    renderers_.clear();
}

void PathRenderer::ReleaseSelf() {
    ReleasePieces();
    Release();
}

}  // namespace qv
