#pragma once
// A tile that bends laser beams: given the beam's incoming grid direction it
// names the outgoing directions, where the follow-on segments start and the
// scene node they move with, and it is told when a segment starts and stops
// hitting it.
#include <array>

#include "engine/math/vec.h"

namespace qv {

class BaseObject;
class LaserChild;

class ILaserReflectionHandler {
public:
    static constexpr int MaxOutputs = 3;
    using Outputs = std::array<Vec2i, MaxOutputs>;

    virtual ~ILaserReflectionHandler() = default;
    // Writes the outgoing directions for a beam running along `input` and
    // returns how many there are (0: the beam ends here).
    virtual int GetReflectionAngles(Vec2i input, Outputs& output) = 0;
    // Follow-on segments start one cell further along their own direction from here.
    virtual Vec2 GetReflectionPosition() = 0;
    virtual void OnEnterLaser(LaserChild& segment) = 0;
    virtual void OnExitLaser(LaserChild& segment) = 0;
    // The object whose scene node the follow-on segments are attached to.
    virtual BaseObject* GetReflectionTransform() = 0;
};

}  // namespace qv
