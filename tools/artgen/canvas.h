#pragma once
// An RGBA drawing surface for the art generator. Drawing units: one unit is
// `pixelsPerUnit` pixels (one grid cell for the block atlas), the origin sits
// at the centre of the canvas and y points up, as in the game world. Shapes
// are painted with analytic anti-aliasing from their signed distance.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/shape.h"

namespace qv::art {

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// Colour from 8-bit components.
Rgba Rgb8(int r, int g, int b, float a = 1.0f);
Rgba Grey(float v, float a = 1.0f);
Rgba WithAlpha(Rgba c, float a);
Rgba Mix(Rgba a, Rgba b, float t);
// Multiplies the colour channels (not alpha): f < 1 darkens.
Rgba Shade(Rgba c, float f);
// Moves the colour towards white by t.
Rgba Lighten(Rgba c, float t);

using Paint = std::function<Rgba(V2)>;
Paint Solid(Rgba c);
// Linear gradient from c0 at p0 to c1 at p1 (clamped beyond the ends).
Paint Linear(V2 p0, Rgba c0, V2 p1, Rgba c1);
// Radial gradient from c0 at the centre to c1 at radius r.
Paint Radial(V2 centre, float r, Rgba c0, Rgba c1);
// Hue wheel around a centre (for rainbow art), at the given saturation/value.
Paint HueWheel(V2 centre, float saturation, float value, float startDegrees = 0.0f);

class Canvas {
 public:
  Canvas(int width, int height, float pixelsPerUnit = 64.0f);

  int Width() const { return width_; }
  int Height() const { return height_; }
  float PixelsPerUnit() const { return ppu_; }
  // Half extents of the canvas in units.
  float HalfWidth() const { return static_cast<float>(width_) * 0.5f / ppu_; }
  float HalfHeight() const { return static_cast<float>(height_) * 0.5f / ppu_; }
  // Size of one pixel in units.
  float Px() const { return 1.0f / ppu_; }

  // Paints the inside of the shape over what is there.
  void Fill(const Shape& shape, const Paint& paint);
  void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }
  // Removes coverage where the shape is (destination-out).
  void Erase(const Shape& shape);
  // Paints the canvas with a soft glow that fades from `colour` at the
  // outline of the shape to nothing at `radius` outside it.
  void Glow(const Shape& shape, float radius, Rgba colour);

  // Premultiplied pixel at (x, y), row 0 at the top.
  Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }
  // Straight-alpha 8-bit RGBA rows, top row first.
  std::vector<uint8_t> ToRgba8() const;

 private:
  template <typename Op>
  void Visit(const Bounds& bounds, Op op);

  int width_;
  int height_;
  float ppu_;
  std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace qv::art
