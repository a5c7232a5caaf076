#pragma once
// A pooled visual effect: a scene component on an object cloned from an
// effect template. The template's name is the effect's name and the key of
// its pool; Release() hands the instance back to that pool.
#include "engine/scene/component.h"

namespace qv {

class BaseEffect : public Component {
public:
    BaseEffect() = default;

    // Starts the effect from its beginning (the object is already placed).
    virtual void Play() = 0;
    // Returns this instance to the pool named after it.
    void Release();

protected:
    BaseEffect(const BaseEffect& other) = default;
};

}  // namespace qv
