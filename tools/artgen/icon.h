#pragma once
// The program's icon (the desktop entry's and the window's): a star and the
// ball on a rounded tile of the game's blue, 128 x 128 pixels.

#include "tools/artgen/atlas.h"

namespace qv::art {

inline constexpr int IconPixels = 128;

SpriteDef IconSprite();

// The icon drawn on its own.
Image DrawIcon();

}  // namespace qv::art
