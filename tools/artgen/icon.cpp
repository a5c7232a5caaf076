/*
 * Composes the icon from layered glyphs, each covering the last, and renders it through a
 * one-sprite atlas.
 */
#include "tools/artgen/icon.h"

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/style.h"

namespace qv::art {

using namespace colours;

SpriteDef IconSprite() {
  return SquareSprite("Icon", IconPixels, [](Canvas& c) {
    const Shape tile = Box({0.0f, 0.0f}, {0.46f, 0.46f}, 0.12f);
    Glyph(c, tile, Blue, Shade(Blue, 0.6f), 3.0f);
    Glyph(c, Star({0.08f, 0.1f}, 0.3f, 0.13f, 5), Yellow, Ink, 3.0f);
    const Shape ball = Circle({-0.2f, -0.22f}, 0.14f);
    Glyph(c, ball, Red, Ink, 3.0f);
    c.Fill(Circle({-0.24f, -0.18f}, 0.04f), White);
  });
}

Image DrawIcon() {
  // Leaves room for the extruded edge and gap on both sides: 128 + 2 * 3 = 134 pixels.
  const Atlas atlas = BuildAtlas({IconSprite()}, IconPixels + 2 * (Extrude + Gap));
  return *CutSprite(atlas, "Icon");
}

}  // namespace qv::art
