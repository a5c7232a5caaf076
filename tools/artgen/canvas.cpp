/*
 * Draws signed-distance shapes onto a grid of pixels. A paint is a function from a point in
 * drawing units to a straight-alpha colour; Fill, Erase and Glow walk the pixels near a shape
 * through Visit, turn its distance into a strength and blend in place. Pixels stay premultiplied
 * until ToRgba8 divides the alpha back out for its output. Strokes blend over what is already
 * there, so their order matters.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace qv::art {

Rgba Rgb8(int r, int g, int b, float a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}
Rgba Grey(float v, float a) { return {v, v, v, a}; }
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Shade(Rgba c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
Rgba Lighten(Rgba c, float t) { return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, t); }

Paint Solid(Rgba c) {
  return [c](V2) { return c; };
}

Paint Linear(V2 p0, Rgba c0, V2 p1, Rgba c1) {
  V2 d = p1 - p0;
  // Squared length of the gradient's axis. With p0 = (0, 0) and p1 = (0, 2) it is 4, so the point
  // (5, 0.5) gives t = 1 / 4. Coinciding ends give 0, and c0 is used everywhere instead of
  // dividing by it.
  float den = Dot(d, d);
  return [=](V2 p) {
    float t = den > 0.0f ? std::clamp(Dot(p - p0, d) / den, 0.0f, 1.0f) : 0.0f;
    return Mix(c0, c1, t);
  };
}

Paint Radial(V2 c, float r, Rgba c0, Rgba c1) {
  return [=](V2 p) { return Mix(c0, c1, std::clamp(Length(p - c) / r, 0.0f, 1.0f)); };
}

Paint HueWheel(V2 c, float s, float v, float start) {
  return [=](V2 p) {
    float deg = std::atan2(p.y - c.y, p.x - c.x) * 180.0f / Pi - start;
    // Adding 2 turns keeps fmod's operand positive for the negative angles atan2 returns. Straight
    // below the centre with start 0, -90 degrees becomes 1.75, then 0.75, so h is 4.5: halfway
    // through sector 4.
    float h = std::fmod(deg / 360.0f + 2.0f, 1.0f) * 6.0f;
    float i = std::floor(h);
    float f = h - i;
    float pp = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(i) % 6) {
      case 0: return Rgba{v, t, pp, 1.0f};
      case 1: return Rgba{q, v, pp, 1.0f};
      case 2: return Rgba{pp, v, t, 1.0f};
      case 3: return Rgba{pp, q, v, 1.0f};
      case 4: return Rgba{t, pp, v, 1.0f};
      default: return Rgba{v, pp, q, 1.0f};
    }
  };
}

Canvas::Canvas(int width, int height, float ppu)
    : width_(width), height_(height), ppu_(ppu), pixels_(static_cast<size_t>(width * height)) {}

template <typename Op>
void Canvas::Visit(const Bounds& b, Op op) {
  // Bounds in units to pixel columns and rows (row 0 at the top), one pixel of
  // margin for the anti-aliased edge.
  float hw = HalfWidth();
  float hh = HalfHeight();
  // Clamping to the canvas leaves an empty range for a shape wholly outside it. On a 64-pixel
  // canvas at 64 pixels per unit, x0 = -0.25 gives column 16, less the margin 15.
  int px0 = std::max(0, static_cast<int>(std::floor((b.x0 + hw) * ppu_)) - 1);
  int px1 = std::min(width_ - 1, static_cast<int>(std::ceil((b.x1 + hw) * ppu_)) + 1);
  int py0 = std::max(0, static_cast<int>(std::floor((hh - b.y1) * ppu_)) - 1);
  int py1 = std::min(height_ - 1, static_cast<int>(std::ceil((hh - b.y0) * ppu_)) + 1);
  for (int py = py0; py <= py1; ++py) {
    for (int px = px0; px <= px1; ++px) {
      V2 p{(static_cast<float>(px) + 0.5f) / ppu_ - hw, hh - (static_cast<float>(py) + 0.5f) / ppu_};
      op(pixels_[static_cast<size_t>(py * width_ + px)], p);
    }
  }
}

void Canvas::Fill(const Shape& shape, const Paint& paint) {
  Visit(shape.bounds, [&](Rgba& dst, V2 p) {
    // Distance in pixels, negative inside: the outline itself gets half coverage, and a quarter
    // pixel outside gets 0.25.
    float cov = std::clamp(0.5f - shape.sdf(p) * ppu_, 0.0f, 1.0f);
    if (cov <= 0.0f) return;
    Rgba c = paint(p);
    float a = std::clamp(c.a, 0.0f, 1.0f) * cov;
    float keep = 1.0f - a;
    dst.r = c.r * a + dst.r * keep;
    dst.g = c.g * a + dst.g * keep;
    dst.b = c.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
  });
}

void Canvas::Erase(const Shape& shape) {
  Visit(shape.bounds, [&](Rgba& dst, V2 p) {
    float cov = std::clamp(0.5f - shape.sdf(p) * ppu_, 0.0f, 1.0f);
    float keep = 1.0f - cov;
    dst.r *= keep;
    dst.g *= keep;
    dst.b *= keep;
    dst.a *= keep;
  });
}

void Canvas::Glow(const Shape& shape, float radius, Rgba colour) {
  Visit(shape.bounds.Grown(radius), [&](Rgba& dst, V2 p) {
    float d = shape.sdf(p);
    if (d >= radius) return;
    // The inside gets full strength. Squaring t below softens the fade: halfway to the radius, a
    // quarter of the alpha is left.
    float t = d <= 0.0f ? 1.0f : 1.0f - d / radius;
    float a = std::clamp(colour.a * t * t, 0.0f, 1.0f);
    float keep = 1.0f - a;
    dst.r = colour.r * a + dst.r * keep;
    dst.g = colour.g * a + dst.g * keep;
    dst.b = colour.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
  });
}

std::vector<uint8_t> Canvas::ToRgba8() const {
  std::vector<uint8_t> out(pixels_.size() * 4);
  auto to8 = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const Rgba& p = pixels_[i];
    float a = std::clamp(p.a, 0.0f, 1.0f);
    // Undoes the premultiplication: red 0.25 at alpha 0.5 is written as 128. Fully transparent
    // pixels become all zeros.
    float inv = a > 0.0f ? 1.0f / a : 0.0f;
    out[i * 4 + 0] = a > 0.0f ? to8(p.r * inv) : 0;
    out[i * 4 + 1] = a > 0.0f ? to8(p.g * inv) : 0;
    out[i * 4 + 2] = a > 0.0f ? to8(p.b * inv) : 0;
    out[i * 4 + 3] = to8(a);
  }
  return out;
}

}  // namespace qv::art
