#pragma once
// Helpers shared by the sprite sets: sprite definitions of the usual sizes
// and the silhouettes that several tiles share.

#include <string>
#include <vector>

#include "tools/artgen/atlas.h"
#include "tools/artgen/style.h"

namespace qv::art {

// A one-cell sprite (64 x 64) drawn in cell units.
SpriteDef CellSprite(std::string name, std::function<void(Canvas&)> draw);
// A sprite w x h pixels drawn in cell units (64 pixels per unit).
SpriteDef PixelSprite(std::string name, int w, int h, std::function<void(Canvas&)> draw);
// A square sprite of `cells` cells (rounded to an even pixel count) drawn in
// units of its own width: x and y from -0.5 to 0.5.
SpriteDef SizedSprite(std::string name, float cells, std::function<void(Canvas&)> draw);
// A square sprite of `pixels` pixels drawn in units of its own width.
SpriteDef SquareSprite(std::string name, int pixels, std::function<void(Canvas&)> draw);

// Base line from a to b with `count` triangular teeth of `height` rising
// along `outward`: the points a, tip, joint, tip, ..., b.
std::vector<V2> Teeth(V2 a, V2 b, V2 outward, float height, int count);

}  // namespace qv::art
