#pragma once
// Contracts between parent blocks and the objects they spawn, and of objects
// that a black hole sends out through its white hole.
#include "engine/math/vec.h"

namespace qv {

class BaseChildObject;

class IParentHandler {
public:
    virtual ~IParentHandler() = default;
    virtual void ReleaseChildren() = 0;
    virtual void OnReleaseChild(BaseChildObject* child) = 0;
};

class IBlackholeHandler {
public:
    virtual ~IBlackholeHandler() = default;
    virtual void OnEnterBlackhole(Vec2 whiteholePosition, float overlappedValue) = 0;
};

}  // namespace qv
