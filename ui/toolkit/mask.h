#pragma once
// A mask: the controls below its object are drawn only inside its control's
// rectangle (their renderers get it as a world clip rectangle) and are not
// hit outside it. Masks nest: below two masks, only their overlap counts.
// The mask's own visuals are not clipped by it.
#include "engine/scene/component.h"

namespace qv {

class Mask : public Cloneable<Mask> {
public:
    Mask() = default;
};

}  // namespace qv
