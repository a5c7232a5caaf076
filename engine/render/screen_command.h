#pragma once
// One screen-space drawing call as data: what a frame's backdrop draws
// (clears, interface sprites, labels, filled and outlined rectangles, lines,
// clips), recorded so that a cached frame layer can tell whether this
// frame's backdrop is the one it holds, and replayed when the layer is
// redrawn. Two equal commands draw the same pixels.
#include <cstdint>
#include <string>

#include "engine/math/vec.h"
#include "engine/sprite/rect.h"
#include "engine/sprite/sprite.h"
#include "engine/sprite/sprite_renderer.h"
#include "engine/sprite/text_renderer.h"

namespace qv {

struct ScreenCommand {
    enum class Kind : uint8_t { Clear, Sprite, Text, FillRect, OutlineRect, Line, Clip, ClearClip };

    Kind kind = Kind::Clear;
    Color color;
    // Sprite: the target rectangle; FillRect, OutlineRect, Clip: the rectangle.
    Rect rect;
    // Sprite.
    const Sprite* sprite = nullptr;
    SpriteDrawMode mode = SpriteDrawMode::Simple;
    float texelScale = 1.0f;
    bool flipX = false;
    bool flipY = false;
    // Text: the label, its anchor (also a line's start) and its layout.
    std::string text;
    FontChoice font = FontChoice::Auto;
    int pixelSize = 0;
    int wrapWidth = 0;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    Vec2 from;
    // Line: its end.
    Vec2 to;

    bool operator==(const ScreenCommand&) const = default;
};

}  // namespace qv
