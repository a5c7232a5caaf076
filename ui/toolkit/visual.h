#pragma once
// A control part that puts its look into the scene: after each layout pass
// the canvas hands it the control's rectangle (in the object's own space)
// and the draw order it gets, and it sets up the renderer components that
// engine/render reads. Visuals never draw themselves.
//
// Every pass also hands it what the controls above it impose: the product of
// the canvas groups' alphas (multiplied into its colour as drawn) and the
// clip rectangle of the masks above it (in the interface camera's world;
// none when no mask is above).
#include <optional>

#include "engine/sprite/clip_rect.h"
#include "engine/sprite/rect.h"

namespace qv {

class IVisual {
public:
    virtual ~IVisual() = default;
    virtual void ApplyLayout(const Rect& localRect, int order) = 0;
    virtual void ApplyInherited(float /*alpha*/, const std::optional<ClipRect>& /*clip*/) {}
};

}  // namespace qv
