#pragma once
// One straight segment of a chain: from the block it leaves to where it ends
// (or the portal it runs into).
#include "engine/math/vec.h"

namespace qv {

class BaseObject;
class Portal;

struct SplitData {
    Vec2 from;
    Vec2 to;
    BaseObject* outBlock = nullptr;
    Portal* inPortal = nullptr;

    // The unit direction from `from` to `to`; zero for a segment of (almost) no length.
    Vec2 Direction() const {
        const Vec2 d = to - from;
        const float m = d.Length();
        return m <= 0.00001f ? Vec2{} : d * (1.0f / m);
    }
    float Magnitude() const { return (to - from).Length(); }
};

}  // namespace qv
