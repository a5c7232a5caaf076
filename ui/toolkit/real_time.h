#pragma once
// The real (unscaled) time of the frame for interface code: the engine's
// unscaled frame time when the object's scene runs in an engine (it keeps
// running while the game is paused at time scale 0), else the frame time the
// scene was run with (scenes driven by hand).
#include "engine/runtime/engine.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace qv {

inline float RealDeltaTime(const Component& component, float frameDelta) {
    if (!component.HasObject()) return frameDelta;
    const Engine* engine = Engine::Of(component.Object());
    return engine != nullptr ? static_cast<float>(engine->GetTime().UnscaledDeltaTime()) : frameDelta;
}

}  // namespace qv
