#pragma once
// An observer of a session's effect side: told of each effect as it is shown
// and of each sound cue as it is requested (whether or not it will sound).
// Tools that trace a run attach one to the session's context; being told
// must never change what the session does.
#include <string_view>

#include "engine/math/vec.h"

namespace qv {

class IFxEventSink {
public:
    virtual ~IFxEventSink() = default;
    // An effect of the pool `name` placed at `position` and played.
    virtual void OnEffectShown(std::string_view name, Vec2 position) = 0;
    // A cue asked for by gameplay or the interface.
    virtual void OnCueRequested(std::string_view name) = 0;
};

}  // namespace qv
