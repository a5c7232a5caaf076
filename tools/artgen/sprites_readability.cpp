// Art that helps a player read the field at a glance: the ball's trail dot,
// the soft flash of a death, and the colour symbols that the colour-blind
// setting lays over every colour-coded tile.
//
// The symbols are white with a dark outline so that they read on any tile
// colour; each colour has its own silhouette:
//   red     a cross        blue    a ring
//   green   a triangle     orange  a square

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

namespace {

using namespace colours;

const V2 O{0.0f, 0.0f};

// A symbol: its silhouette in white over a dark outline and a soft shadow.
void Symbol(Canvas& c, const Shape& s) {
  const float px = c.Px();
  c.Glow(s, 3.0f * px, Grey(0.0f, 0.45f));
  c.Fill(Offset(s, 2.5f * px), WithAlpha(Ink, 0.95f));
  c.Fill(s, White);
}

}  // namespace

void AddReadabilitySprites(std::vector<SpriteDef>& out) {
  // A soft dot that the ball leaves behind; tinted with the ball's colour.
  out.push_back(SquareSprite("BallTrail", 24, [](Canvas& c) {
    c.Fill(Circle(O, 0.46f), Radial(O, 0.46f, Grey(1.0f, 0.9f), Grey(1.0f, 0.15f)));
  }));
  // The flash where the ball died: a bright core fading outwards.
  out.push_back(SquareSprite("DeathFlash", 48, [](Canvas& c) {
    c.Fill(Circle(O, 0.48f), Radial(O, 0.48f, Grey(1.0f, 1.0f), Grey(1.0f, 0.0f)));
  }));

  // The heads-up line's death counter: the ball, broken by a red slash.
  out.push_back(SquareSprite("HudDeaths", 32, [](Canvas& c) {
    c.Fill(Circle(O, 0.34f), Ink);
    c.Fill(Circle(O, 0.34f - 2.0f * c.Px()), Grey(0.92f));
    c.Fill(Circle({-0.1f, 0.1f}, 0.08f), White);
    Glyph(c, Box(O, {0.46f, 0.07f}, 0.04f, -40.0f), Rgb8(235, 70, 60), Ink, 1.5f);
  }));

  out.push_back(SquareSprite("SymbolRed", 32, [](Canvas& c) {
    Symbol(c, Union(Box(O, {0.33f, 0.07f}, 0.04f, 45.0f), Box(O, {0.33f, 0.07f}, 0.04f, -45.0f)));
  }));
  out.push_back(SquareSprite("SymbolBlue", 32, [](Canvas& c) { Symbol(c, Ring(O, 0.24f, 0.075f)); }));
  out.push_back(SquareSprite("SymbolGreen", 32, [](Canvas& c) {
    Symbol(c, Offset(RegularPolygon({0.0f, -0.03f}, 0.26f, 3, 90.0f), 0.03f));
  }));
  out.push_back(SquareSprite("SymbolOrange", 32, [](Canvas& c) {
    Symbol(c, Box(O, {0.22f, 0.22f}, 0.04f));
  }));
}

}  // namespace qv::art
