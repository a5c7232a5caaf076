#pragma once
// A control part that puts its look into the scene: after each layout pass
// the canvas hands it the control's rectangle (in the object's own space)
// and the draw order it gets, and it sets up the renderer components that
// engine/render reads. Visuals never draw themselves.
#include "engine/sprite/rect.h"

namespace qv {

class IVisual {
public:
    virtual ~IVisual() = default;
    virtual void ApplyLayout(const Rect& localRect, int order) = 0;
};

}  // namespace qv
