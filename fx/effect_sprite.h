#pragma once
// What an effect draws, kept as plain data on the effect components so that a
// renderer can draw them without the effect knowing how drawing works.
#include <string>

#include "engine/math/vec.h"

namespace qv {

enum class EffectDrawMode {
    Simple,  // the sprite scaled to `size`
    Sliced,  // nine-slice: borders keep their size, the middle stretches
};

struct EffectSprite {
    std::string sprite;          // sprite name in the block atlas ("" draws nothing)
    Color color;                 // tint, alpha included
    Vec2 size{1.0f, 1.0f};       // world units
    Vec2 pivot{0.5f, 0.5f};      // 0..1 of the size; the object's position sits here
    float rotation = 0.0f;       // degrees on top of the object's rotation
    int order = 0;               // sorting order among the scene's sprites
    EffectDrawMode drawMode = EffectDrawMode::Simple;
};

}  // namespace qv
