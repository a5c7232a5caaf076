#pragma once
// The shared look of the generated art: flat colours, a darker outline, a
// light rim along the top and a shaded rim along the bottom. Every sprite is
// built from these few strokes so that the whole set reads as one style.

#include "tools/artgen/canvas.h"
#include "tools/artgen/shape.h"

namespace qv::art {

namespace colours {
// Named tile colours of the game (8-bit components).
inline const Rgba Blue = Rgb8(41, 171, 225);
inline const Rgba Red = Rgb8(241, 110, 170);
inline const Rgba DeepRed = Rgb8(241, 60, 110);
inline const Rgba Yellow = Rgb8(252, 217, 33);
inline const Rgba GreenBorder = Rgb8(0, 144, 54);
inline const Rgba Green = Rgb8(60, 180, 75);
inline const Rgba OrangeBorder = Rgb8(215, 90, 35);
inline const Rgba Orange = Rgb8(250, 195, 80);
// Art colours.
inline const Rgba White = Grey(1.0f);
inline const Rgba Black = Grey(0.0f);
inline const Rgba Ink = Rgb8(44, 47, 66);         // outlines of coloured art
inline const Rgba Steel = Rgb8(132, 142, 160);    // machine bodies
inline const Rgba DarkSteel = Rgb8(78, 86, 104);  // machine frames
inline const Rgba Gold = Rgb8(255, 206, 38);
inline const Rgba Purple = Rgb8(146, 92, 214);
// Tintable art: the body is white so that the tint is the colour seen; the
// outline is a mid grey so that it reads as a darker shade of any tint.
inline const Rgba TintBody = Grey(1.0f);
inline const Rgba TintLine = Grey(0.5f);
}  // namespace colours

// The full cell of the block atlas (x and y from -0.5 to 0.5).
Shape Cell();

// Outline of `outlinePx` pixels, flat fill, a light rim of `rimPx` along the
// top (white at `highlight` opacity) and a dark rim along the bottom (black at
// `shade` opacity).
void Body(Canvas& c, const Shape& s, Rgba fill, Rgba outline, float outlinePx = 3.0f, float highlight = 0.3f,
          float shade = 0.15f, float rimPx = 3.0f);
// A flat glyph with an outline of `outlinePx` around it (none when 0).
void Glyph(Canvas& c, const Shape& s, Rgba fill, Rgba outline = {}, float outlinePx = 0.0f);
// Flat glyph over a soft drop shadow one pixel down, for white marks on
// coloured bodies.
void Mark(Canvas& c, const Shape& s, Rgba fill, float shadowAlpha = 0.35f);

}  // namespace qv::art
