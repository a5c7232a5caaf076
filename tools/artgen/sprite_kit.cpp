/*
 * Fills in sprite definitions at two drawing scales: a fixed 64 pixels per unit, or the sprite's
 * own width as one unit. CellSprite and SizedSprite only settle the size and pass it on.
 */
#include "tools/artgen/sprite_kit.h"

#include <cmath>

namespace qv::art {

SpriteDef CellSprite(std::string name, std::function<void(Canvas&)> draw) {
  return PixelSprite(std::move(name), 64, 64, std::move(draw));
}

SpriteDef PixelSprite(std::string name, int w, int h, std::function<void(Canvas&)> draw) {
  SpriteDef d;
  d.name = std::move(name);
  d.width = w;
  d.height = h;
  d.draw = std::move(draw);
  d.drawScale = 64.0f;
  return d;
}

SpriteDef SizedSprite(std::string name, float cells, std::function<void(Canvas&)> draw) {
  // Halving before rounding keeps the count even: 0.9 cells give 28.8, rounded to 29, so 58
  // pixels.
  int px = static_cast<int>(std::lround(cells * 32.0f)) * 2;
  return SquareSprite(std::move(name), px, std::move(draw));
}

SpriteDef SquareSprite(std::string name, int pixels, std::function<void(Canvas&)> draw) {
  SpriteDef d = PixelSprite(std::move(name), pixels, pixels, std::move(draw));
  d.drawScale = static_cast<float>(pixels);
  return d;
}

std::vector<V2> Teeth(V2 a, V2 b, V2 outward, float height, int count) {
  std::vector<V2> pts{a};
  V2 up = Normalized(outward) * height;
  for (int i = 0; i < count; ++i) {
    float t0 = static_cast<float>(i) / static_cast<float>(count);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(count);
    V2 j0 = a + (b - a) * t0;
    V2 j1 = a + (b - a) * t1;
    pts.push_back((j0 + j1) * 0.5f + up);
    // The last joint is b itself, added once after the loop; a count of 3 gives 7 points.
    if (i + 1 < count) pts.push_back(j1);
  }
  pts.push_back(b);
  return pts;
}

}  // namespace qv::art
