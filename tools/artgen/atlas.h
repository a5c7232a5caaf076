#pragma once
// Sprite atlases: a list of named drawings packed into one image plus the
// JSON index the renderer reads:
//   {"image":"Block.png","pixelsPerUnit":64,"sprites":[{"name":..,"x":..,"y":..,
//    "w":..,"h":..,"pivot":[px,py],"border":[l,b,r,t]}, ...]}
// x, y are pixels from the image's top-left; pivot is a fraction of the
// sprite measured from its bottom-left; border holds the 9-slice insets in
// pixels (0 when the sprite is not sliced).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/png.h"

namespace qv::art {

struct SpriteDef {
  std::string name;
  int width = 64;
  int height = 64;
  std::function<void(Canvas&)> draw;
  std::array<float, 2> pivot{0.5f, 0.5f};
  std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top
  // Scale of the drawing code: pixels per drawing unit. 64 draws in cells;
  // a sprite's width draws it in units of its own width (x from -0.5 to 0.5).
  float drawScale = 64.0f;
};

struct PackedSprite {
  std::string name;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::array<float, 2> pivot{0.5f, 0.5f};
  std::array<int, 4> border{0, 0, 0, 0};
};

struct Atlas {
  Image image;
  std::vector<PackedSprite> sprites;  // sorted by name
  int pixelsPerUnit = 64;
};

// Each sprite is surrounded by one pixel of its own edge repeated (so
// filtering at the rectangle's edge never reads a neighbour) and sprites are
// kept `Gap` transparent pixels apart beyond that.
inline constexpr int Extrude = 1;
inline constexpr int Gap = 2;

// Draws every sprite and packs them on shelves into an image `width` pixels
// wide. Fails (throws std::runtime_error) on a repeated name or a sprite
// wider than the image.
Atlas BuildAtlas(const std::vector<SpriteDef>& defs, int width, int pixelsPerUnit = 64);

// The JSON index text for an atlas whose image file is `imageName`.
std::string AtlasIndexJson(const Atlas& atlas, const std::string& imageName);

// The packed sprite `name` cut out of the atlas image at its own size (no
// extruded edge); empty when the atlas has no such sprite.
std::optional<Image> CutSprite(const Atlas& atlas, const std::string& name);

// A contact sheet: every sprite of the atlas on a grid of cells over a
// checkerboard, for looking at the art.
Image ContactSheet(const Atlas& atlas, int cell, int columns);

}  // namespace qv::art
