// Plain blocks and spikes. Every shape exists in three looks:
//  - solid: a main sprite plus "Top" and "Bottom" overlays, all white with a
//    grey outline, tinted at run time with the three tones of the tile colour;
//  - glass: one translucent main sprite with a bright rim and shine;
//  - light: one glowing main sprite.
// Shapes are drawn for a tile facing up; the game turns them.

#include <cmath>

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

namespace {

using namespace colours;

const float Root2 = std::sqrt(2.0f);

// Silhouettes (facing up).
Shape FullShape() { return Cell(); }
Shape HalfShape() { return Rect(-0.5f, -0.25f, 0.5f, 0.25f); }  // drawn on a 64 x 32 canvas
Shape QuarterShape() { return Polygon({{-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}); }

constexpr float SpikeBase = 0.04f;  // top of the spike's body; teeth rise above it

Shape SpikeShape() {
  std::vector<V2> pts{{-0.5f, -0.5f}, {0.5f, -0.5f}};
  for (V2 p : Teeth({0.5f, SpikeBase}, {-0.5f, SpikeBase}, {0.0f, 1.0f}, 0.5f - SpikeBase, 3)) pts.push_back(p);
  return Polygon(pts);
}

constexpr float TwoSidesBase = 0.17f;

Shape SpikeTwoSidesShape() {
  std::vector<V2> pts;
  for (V2 p : Teeth({-0.5f, -TwoSidesBase}, {0.5f, -TwoSidesBase}, {0.0f, -1.0f}, 0.5f - TwoSidesBase, 3))
    pts.push_back(p);
  for (V2 p : Teeth({0.5f, TwoSidesBase}, {-0.5f, TwoSidesBase}, {0.0f, 1.0f}, 0.5f - TwoSidesBase, 3))
    pts.push_back(p);
  return Polygon(pts);
}

constexpr float FourSidesCore = 0.21f;

Shape SpikeFourSidesShape() {
  const float k = FourSidesCore;
  const float h = 0.5f - k;
  std::vector<V2> pts;
  auto add = [&](V2 a, V2 b, V2 out) {
    for (V2 p : Teeth(a, b, out, h, 2)) pts.push_back(p);
  };
  add({-k, -k}, {k, -k}, {0.0f, -1.0f});  // bottom, left to right
  add({k, -k}, {k, k}, {1.0f, 0.0f});     // right, upwards
  add({k, k}, {-k, k}, {0.0f, 1.0f});     // top, right to left
  add({-k, k}, {-k, -k}, {-1.0f, 0.0f});  // left, downwards
  return Polygon(pts);
}

// Quarter spike: the slope block with teeth along its slope, which faces
// down-right (the open sides right and down).
constexpr float QuarterTooth = 0.21f;

Shape SpikeQuarterShape() {
  const float h = QuarterTooth;
  V2 a{0.5f - h * Root2, 0.5f};   // base line meets the top edge
  V2 b{-0.5f, -0.5f + h * Root2};  // base line meets the left edge
  std::vector<V2> pts{{-0.5f, 0.5f}};
  for (V2 p : Teeth(a, b, {1.0f, -1.0f}, h, 4)) pts.push_back(p);
  return Polygon(pts);
}

// Regions of the overlays.
Shape Above(float y) { return HalfPlane({0.0f, y}, {0.0f, -1.0f}); }
Shape Below(float y) { return HalfPlane({0.0f, y}, {0.0f, 1.0f}); }
Shape LeftOf(float x) { return HalfPlane({x, 0.0f}, {1.0f, 0.0f}); }
// The band of the quarter shape within d of its slope.
Shape NearSlope(float d) {
  V2 in{-1.0f / Root2, 1.0f / Root2};
  return HalfPlane(in * d, in);
}

// Solid look: grey outline, white body with a faint bevel inside the
// outline. `region` limits what is painted (the overlays); the bevel also
// runs along the region's inner edge so that an overlay reads as a face.
void SolidLook(Canvas& c, const Shape& s, const Shape* region = nullptr) {
  float px = c.Px();
  auto clip = [&](const Shape& x) { return region ? Intersect(x, *region) : x; };
  Shape inner = Offset(s, -2.5f * px);
  c.Fill(clip(s), TintLine);
  c.Fill(clip(inner), Grey(0.86f));
  Shape core = Offset(inner, -2.0f * px);
  if (region) core = Intersect(core, Offset(*region, -1.5f * px));
  c.Fill(core, TintBody);
}

void GlassLook(Canvas& c, const Shape& s) {
  float px = c.Px();
  // A dark edge, then a bright one: glass stands out from a dark and a
  // light backdrop alike.
  c.Fill(s, Grey(0.18f, 0.9f));
  c.Fill(Offset(s, -1.5f * px), Grey(0.78f));
  Shape inner = Offset(s, -3.0f * px);
  c.Erase(inner);
  c.Fill(inner, Grey(1.0f, 0.42f));
  c.Fill(Outline(Offset(inner, -2.0f * px), 1.0f * px), Grey(1.0f, 0.9f));
  // Two diagonal shine streaks across the upper left.
  Shape streaks = Union(Box({-0.18f, 0.16f}, {0.05f, 0.6f}, 0.0f, -45.0f), Box({0.0f, 0.34f}, {0.022f, 0.6f}, 0.0f, -45.0f));
  c.Fill(Intersect(Offset(inner, -4.0f * px), streaks), Grey(1.0f, 0.6f));
}

void LightLook(Canvas& c, const Shape& s) {
  float px = c.Px();
  // A lamp behind frosted glass: bright in the middle, fading towards a
  // bright rim, inside a thin grey edge.
  c.Fill(s, Grey(0.7f));
  Shape inner = Offset(s, -1.5f * px);
  c.Erase(inner);
  c.Fill(inner, Radial({0.0f, 0.0f}, 0.62f, Grey(1.0f, 0.95f), Grey(1.0f, 0.45f)));
  c.Fill(Outline(Offset(inner, -1.5f * px), 1.0f * px), Grey(1.0f, 0.95f));
  c.Glow(Circle({0.0f, 0.0f}, 0.08f), 0.3f, Grey(1.0f, 0.6f));
}

void AddSolid(std::vector<SpriteDef>& out, const std::string& name, int h, Shape (*shape)(),
              const Shape& top, const Shape& bottom) {
  out.push_back(PixelSprite(name, 64, h, [shape](Canvas& c) { SolidLook(c, shape()); }));
  out.push_back(PixelSprite(name + "Top", 64, h, [shape, top](Canvas& c) { SolidLook(c, shape(), &top); }));
  out.push_back(PixelSprite(name + "Bottom", 64, h, [shape, bottom](Canvas& c) { SolidLook(c, shape(), &bottom); }));
}

}  // namespace

void AddBlockShapeSprites(std::vector<SpriteDef>& out) {
  // Plain blocks.
  AddSolid(out, "Block", 64, FullShape, Above(0.31f), Below(-0.38f));
  AddSolid(out, "BlockHalf", 32, HalfShape, Above(0.13f), Below(-0.13f));
  AddSolid(out, "BlockQuarter", 64, QuarterShape, Above(0.31f), NearSlope(0.12f));
  // Spikes: the teeth are the "Top" face, the foot of the body the "Bottom".
  AddSolid(out, "Spike", 64, SpikeShape, Above(SpikeBase), Below(-0.38f));
  AddSolid(out, "SpikeTwoSides", 64, SpikeTwoSidesShape, Above(TwoSidesBase), Below(-TwoSidesBase));
  AddSolid(out, "SpikeFourSides", 64, SpikeFourSidesShape, Above(FourSidesCore), Below(-FourSidesCore));
  AddSolid(out, "SpikeQuarter", 64, SpikeQuarterShape, NearSlope(QuarterTooth),
           Union(Above(0.38f), LeftOf(-0.38f)));

  struct Look {
    const char* prefix;
    void (*draw)(Canvas&, const Shape&);
  };
  for (Look look : {Look{"Glass", GlassLook}, Look{"Light", LightLook}}) {
    std::string p = look.prefix;
    auto d = look.draw;
    out.push_back(CellSprite(p + "Block", [d](Canvas& c) { d(c, FullShape()); }));
    out.push_back(PixelSprite(p + "BlockHalf", 64, 32, [d](Canvas& c) { d(c, HalfShape()); }));
    out.push_back(CellSprite(p + "BlockQuarter", [d](Canvas& c) { d(c, QuarterShape()); }));
    out.push_back(CellSprite(p + "Spike", [d](Canvas& c) { d(c, SpikeShape()); }));
    out.push_back(CellSprite(p + "SpikeQuarter", [d](Canvas& c) { d(c, SpikeQuarterShape()); }));
  }
}

}  // namespace qv::art
