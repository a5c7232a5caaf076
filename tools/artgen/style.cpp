/*
 * Layers flat fills back to front, so each later call paints over the earlier ones; pixel widths
 * are turned into shape units through the canvas's Px().
 */
#include "tools/artgen/style.h"

namespace qv::art {

Shape Cell() { return Rect(-0.5f, -0.5f, 0.5f, 0.5f); }

void Body(Canvas& c, const Shape& s, Rgba fill, Rgba outline, float outlinePx, float highlight, float shade,
          float rimPx) {
  float px = c.Px();
  // The outline lies inside `s`, so a body keeps its size, whereas Glyph's outline grows outward.
  Shape inner = outlinePx > 0.0f ? Offset(s, -outlinePx * px) : s;
  if (outlinePx > 0.0f) c.Fill(s, outline);
  c.Fill(inner, fill);
  float t = rimPx * px;
  // Subtracting a copy moved down by `t` leaves only the top strip.
  if (highlight > 0.0f) c.Fill(Subtract(inner, Translate(inner, {0.0f, -t})), WithAlpha(colours::White, highlight));
  if (shade > 0.0f) c.Fill(Subtract(inner, Translate(inner, {0.0f, t})), WithAlpha(colours::Black, shade));
}

void Glyph(Canvas& c, const Shape& s, Rgba fill, Rgba outline, float outlinePx) {
  if (outlinePx > 0.0f) c.Fill(Offset(s, outlinePx * c.Px()), outline);
  c.Fill(s, fill);
}

void Mark(Canvas& c, const Shape& s, Rgba fill, float shadowAlpha) {
  c.Fill(Translate(Offset(s, 0.5f * c.Px()), {0.0f, -1.5f * c.Px()}), WithAlpha(colours::Black, shadowAlpha));
  c.Fill(s, fill);
}

}  // namespace qv::art
