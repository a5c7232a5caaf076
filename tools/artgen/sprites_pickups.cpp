// The ball and its markers, stars, ability pickups (one per ability flag an
// item can carry, named as the flag, plus the two holder flags) and the small pieces effects and overlays draw with.

#include <cmath>

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

namespace {

using namespace colours;

float Px(const Canvas& c, float n) { return c.Px() * n; }

const V2 O{0.0f, 0.0f};

// The star is built 0.03 too small and grown back by the same amount, which rounds its points
// while the tips still end at the asked radius.
Shape StarShape(float outer = 0.46f) { return Offset(Star(O, outer - 0.03f, outer * 0.43f, 5), 0.03f); }

// Head of an arrow at `tip` pointing along `degrees` (0 = +x).
Shape ArrowHead(V2 tip, float degrees, float size) {
  V2 back = Polar(tip, size, degrees + 180.0f);
  return Polygon({tip, Polar(back, size * 0.7f, degrees + 90.0f), Polar(back, size * 0.7f, degrees - 90.0f)});
}

Shape Eye() {
  // Almond outline with a round pupil.
  Shape almond = Intersect(Circle({0.0f, -0.16f}, 0.3f), Circle({0.0f, 0.16f}, 0.3f));
  // The pupil is a hole. The almond reaches 0.14 above and below the centre, so a radius of 0.11
  // leaves a thin lid on both sides.
  return Subtract(almond, Circle(O, 0.11f));
}

Shape Padlock() {
  Shape shackle = Arc({0.0f, 0.04f}, 0.12f, 0.04f, 0.0f, 180.0f);
  // The legs sit under the arc's ends at x = -0.12 and 0.12 with the same 0.08 width, and overlap
  // both arc and body so that no seam shows.
  Shape legs = Union(Rect(-0.16f, -0.04f, -0.08f, 0.05f), Rect(0.08f, -0.04f, 0.16f, 0.05f));
  Shape body = Subtract(Rect(-0.21f, -0.26f, 0.21f, 0.02f, 0.04f), Union(Circle({0.0f, -0.1f}, 0.04f),
                                                                         Rect(-0.015f, -0.2f, 0.015f, -0.1f)));
  return Union({shackle, legs, body});
}

// Glyph of an ability, white, inside a radius of about 0.3.
Shape AbilityGlyph(const std::string& name) {
  // The first matching name returns. A name that matches nothing gets the padlock, so a new pickup
  // needs its own branch to look different.
  if (name == "Dash") {
    // Arrow points up, and turning it by -90 degrees about the origin points it right. Moved by
    // 0.1, its tail starts at -0.05, clear of the lines that end at -0.1.
    Shape head = Rotate(Arrow({0.0f, 0.0f}, 0.3f, 0.06f, 0.16f, 0.16f), -90.0f);
    return Union({Translate(head, {0.1f, 0.0f}), Rect(-0.3f, 0.07f, -0.1f, 0.12f, 0.025f),
                  Rect(-0.34f, -0.025f, -0.1f, 0.025f, 0.025f), Rect(-0.3f, -0.12f, -0.1f, -0.07f, 0.025f)});
  }
  if (name == "DoubleJump")
    return Union(Chevron({0.0f, 0.24f}, 0.19f, 0.15f, 0.055f), Chevron({0.0f, 0.01f}, 0.19f, 0.15f, 0.055f));
  if (name == "Invisible") {
    std::vector<Shape> dots;
    for (int i = 0; i < 8; ++i) dots.push_back(Circle(Polar(O, 0.22f, 45.0f * static_cast<float>(i)), 0.045f));
    return Union(dots);
  }
  if (name == "Visible") return Eye();
  if (name == "Teleport") {
    // The arc is centred between ring and disc with their distance from the middle, 0.2, as its
    // radius, so it bridges them. At 25 degrees the clockwise tangent is -65, which the head's -70
    // follows closely.
    return Union({Ring({-0.2f, -0.12f}, 0.07f, 0.025f), Circle({0.2f, -0.12f}, 0.085f),
                  Arc({0.0f, -0.12f}, 0.2f, 0.03f, 35.0f, 160.0f), ArrowHead(Polar({0.0f, -0.12f}, 0.2f, 25.0f), -70.0f, 0.11f)});
  }
  if (name == "Return") {
    return Union({Arc({0.03f, 0.0f}, 0.17f, 0.05f, -90.0f, 150.0f), Rect(-0.25f, -0.22f, 0.05f, -0.12f, 0.03f),
                  ArrowHead({-0.28f, -0.17f}, 180.0f, 0.13f)});
  }
  if (name == "Spin")
    return Union({Arc(O, 0.2f, 0.05f, 120.0f, 390.0f), ArrowHead(Polar(O, 0.2f, 120.0f), 210.0f, 0.14f),
                  Circle(O, 0.06f)});
  if (name == "Fly") {
    return Union({Segment({-0.26f, -0.12f}, {0.24f, 0.2f}, 0.05f), Segment({-0.22f, -0.2f}, {0.22f, 0.04f}, 0.045f),
                  Segment({-0.18f, -0.27f}, {0.16f, -0.1f}, 0.04f)});
  }
  if (name == "Shadow") return Subtract(Circle({-0.06f, 0.05f}, 0.17f), Circle({0.1f, -0.06f}, 0.2f));
  if (name == "Reverse") {
    Shape up = Arrow({-0.11f, 0.0f}, 0.5f, 0.05f, 0.14f, 0.17f);
    // Half a turn about the origin puts the second arrow at x = 0.11 pointing down. The heads lie
    // at opposite ends, so each passes the other's shaft with a gap of 0.03.
    return Union(up, Rotate(up, 180.0f));
  }
  if (name == "Hide") return Union(Eye(), Segment({-0.26f, -0.22f}, {0.26f, 0.22f}, 0.045f));
  return Padlock();  // ControlLock
}

void Badge(Canvas& c, const std::string& name, Rgba colour) {
  Shape disc = Circle(O, 0.46f);
  Body(c, disc, colour, Shade(colour, 0.45f), 2.0f, 0.3f, 0.2f, 2.5f);
  c.Fill(Outline(Circle(O, 0.38f), Px(c, 0.8f)), WithAlpha(White, 0.35f));
  Shape glyph = AbilityGlyph(name);
  // Shares its centre with the circle cut from the crescent but is 0.03 smaller, so a strip of the
  // badge shows between them.
  if (name == "Shadow") c.Fill(Circle({0.1f, -0.06f}, 0.17f), Shade(colour, 0.6f));
  Mark(c, glyph, White, 0.4f);
  // Goes on last, inside the eye's 0.11 hole, and leaves a ring 0.05 wide around the dot, crossed
  // by the slash of Hide.
  if (name == "Visible" || name == "Hide") c.Fill(Circle(O, 0.06f), White);
}

}  // namespace

void AddPickupSprites(std::vector<SpriteDef>& out) {
  // --- Ball and markers --------------------------------------------------------
  // Drawn larger than its body on the play screen: a dark outline keeps it
  // apart from light tiles and the shading makes it read as a ball.
  out.push_back(SizedSprite("Ball", 0.6f, [](Canvas& c) {
    Shape ball = Circle(O, 0.47f);
    c.Fill(ball, Ink);
    Shape inner = Offset(ball, -Px(c, 3.0f));
    c.Fill(inner, TintBody);
    // The part not covered by the circle shifted up and left is a crescent at the lower right, the
    // ball's shaded side.
    c.Fill(Subtract(inner, Translate(Circle(O, 0.42f), {-0.08f, 0.08f})), Grey(0.74f));
    c.Fill(Circle({-0.15f, 0.15f}, 0.1f), Grey(1.0f, 0.95f));
  }));
  out.push_back(SizedSprite("PlayerStart", 0.8f, [](Canvas& c) {
    std::vector<Shape> dashes;
    for (int i = 0; i < 12; ++i) {
      float a = 30.0f * static_cast<float>(i);
      // Each dash spans 15 of its 30 degrees, but the round ends add about 4.9 degrees each (0.035
      // / 0.41 radians), so the gaps are near 5 degrees.
      dashes.push_back(Arc(O, 0.41f, 0.035f, a + 5.0f, a + 20.0f));
    }
    Glyph(c, Union(dashes), Yellow, Ink, 1.5f);
    for (int i = 0; i < 4; ++i)
      Glyph(c, Rotate(Polygon({{-0.06f, 0.3f}, {0.06f, 0.3f}, {0.0f, 0.2f}}), 90.0f * static_cast<float>(i)), Yellow, Ink, 1.5f);
  }));
  out.push_back(SquareSprite("ReturnMarker", 12, [](Canvas& c) { Glyph(c, Circle(O, 0.36f), Orange, Shade(OrangeBorder, 0.7f), 1.5f); }));
  out.push_back(SquareSprite("ShadowMarker", 12, [](Canvas& c) {
    Glyph(c, Circle(O, 0.36f), Rgb8(90, 70, 130), Rgb8(30, 20, 50), 1.5f);
  }));
  out.push_back(SizedSprite("ReturnObject", 0.5f, [](Canvas& c) {
    std::vector<Shape> arcs;
    for (int i = 0; i < 3; ++i) {
      float a = 120.0f * static_cast<float>(i);
      arcs.push_back(Arc(O, 0.36f, 0.06f, a + 10.0f, a + 90.0f));
      // The tip is 10 degrees past the arc's end and points along the tangent, a + 100 + 90. The
      // outer wing reaches 0.498 from the centre, close to the canvas edge at 0.5.
      arcs.push_back(ArrowHead(Polar(O, 0.36f, a + 100.0f), a + 190.0f, 0.16f));
    }
    Glyph(c, Union(arcs), Orange, Shade(OrangeBorder, 0.8f), 1.5f);
    Glyph(c, Circle(O, 0.1f), Lighten(Orange, 0.4f), Shade(OrangeBorder, 0.8f), 1.5f);
  }));

  // --- Spin ring ---------------------------------------------------------------
  out.push_back(SizedSprite("SpinCircle", 0.9f, [](Canvas& c) {
    Glyph(c, Ring(O, 0.43f, 0.04f), TintBody, Grey(0.5f), 1.5f);
  }));
  out.push_back(SizedSprite("SpinMask", 0.9f, [](Canvas& c) { c.Fill(Circle(O, 0.48f), TintBody); }));
  out.push_back(SizedSprite("SpinArrow", 0.9f, [](Canvas& c) {
    Glyph(c, Polygon({{0.0f, 0.5f - Px(c, 2.0f)}, {0.1f, 0.33f}, {-0.1f, 0.33f}}), Yellow, Ink, 1.5f);
  }));

  // --- Stars ---------------------------------------------------------------------
  out.push_back(SizedSprite("Star", 0.8f, [](Canvas& c) {
    Shape star = StarShape();
    c.Glow(star, Px(c, 2.0f), WithAlpha(Yellow, 0.35f));
    Body(c, star, Gold, Shade(OrangeBorder, 0.85f), 2.0f, 0.45f, 0.15f, 2.5f);
    c.Fill(Offset(Star(O, 0.2f, 0.09f, 5), 0.02f), Lighten(Gold, 0.45f));
  }));
  out.push_back(SizedSprite("TransparentStar", 0.8f, [](Canvas& c) {
    Shape star = StarShape();
    // A dark edge outside the bright one keeps the glass star apart from a
    // light backdrop.
    c.Fill(Offset(star, Px(c, 1.5f)), WithAlpha(Ink, 0.8f));
    // Clears the dark fill up to one pixel inside the star; otherwise the faint white that follows
    // would lie over it and the middle would not be see-through.
    c.Erase(Offset(star, -Px(c, 1.0f)));
    c.Fill(star, Grey(1.0f, 0.3f));
    c.Fill(Outline(Offset(star, -Px(c, 1.0f)), Px(c, 1.0f)), Grey(1.0f, 0.95f));
    c.Fill(Outline(Offset(Star(O, 0.2f, 0.09f, 5), 0.02f), Px(c, 0.8f)), Grey(1.0f, 0.5f));
  }));
  out.push_back(SizedSprite("ColorStar", 0.8f, [](Canvas& c) {
    Shape star = StarShape();
    // Each fill covers the middle of the one before, leaving one pixel of dark edge and 1.5 of
    // white around the colours.
    c.Fill(star, Ink);
    c.Fill(Offset(star, -Px(c, 1.0f)), White);
    c.Fill(Offset(star, -Px(c, 2.5f)), HueWheel(O, 0.75f, 1.0f, 90.0f));
    c.Fill(Offset(Star(O, 0.2f, 0.09f, 5), 0.02f), Grey(1.0f, 0.7f));
  }));

  // --- Ability pickups: one badge per ability flag ------------------------------------
  struct Item {
    const char* name;
    Rgba colour;
  };
  const Item items[] = {
      {"Dash", Rgb8(58, 60, 74)},         {"DoubleJump", Rgb8(190, 48, 60)}, {"Invisible", Rgb8(168, 178, 198)},
      {"Visible", Rgb8(240, 186, 40)},    {"Teleport", Rgb8(44, 160, 80)},   {"Return", Rgb8(240, 146, 40)},
      {"Spin", Rgb8(150, 56, 168)},       {"Fly", Rgb8(96, 170, 236)},       {"Shadow", Rgb8(84, 72, 120)},
      {"Reverse", Rgb8(36, 168, 170)},    {"Hide", Rgb8(110, 114, 128)},
      {"ControlLock", Rgb8(200, 60, 90)},
  };
  for (const Item& it : items) {
    std::string name = it.name;
    Rgba colour = it.colour;
    // The lambda holds copies because it is stored and can run after this function has returned
    // and the local array is gone.
    out.push_back(SizedSprite(name, 0.8f, [name, colour](Canvas& c) { Badge(c, name, colour); }));
  }
  out.push_back(CellSprite("ShadowEffect", [](Canvas& c) {
    c.Glow(Ring(O, 0.36f, 0.01f), Px(c, 9.0f), Rgb8(70, 40, 110, 0.75f));
    c.Fill(Ring(O, 0.36f, Px(c, 1.0f)), Rgb8(150, 120, 200, 0.8f));
  }));

  // --- Effect pieces and plain fills (white, tinted by their users) ---------------------
  out.push_back(SquareSprite("Particle", 16, [](Canvas& c) {
    c.Fill(Circle(O, 0.5f), Radial(O, 0.5f, Grey(1.0f, 1.0f), Grey(1.0f, 0.0f)));
    c.Fill(Circle(O, 0.22f), White);
  }));
  out.push_back(SquareSprite("ParticleSpark", 24, [](Canvas& c) {
    Shape spark = Star(O, 0.49f, 0.1f, 4, 90.0f);
    c.Glow(Circle(O, 0.08f), 0.3f, Grey(1.0f, 0.6f));
    c.Fill(spark, White);
  }));
  out.push_back(SquareSprite("ParticleShard", 10, [](Canvas& c) { c.Fill(Rect(-0.4f, -0.4f, 0.4f, 0.4f), White); }));
  out.push_back(SquareSprite("ParticleRing", 32, [](Canvas& c) { c.Fill(Ring(O, 0.42f, 0.05f), White); }));
  {
    // The drawn path of a wall dagger: a vertical bar sliced along its length.
    SpriteDef line = PixelSprite("PathLine", 8, 16, [](Canvas& c) {
      c.Fill(Rect(-0.035f, -0.12f, 0.035f, 0.12f, 0.035f), Grey(1.0f, 0.75f));
    });
    // Four pixels at each end hold the margin and the round cap (about 2.6 pixels together), so
    // stretching the middle leaves the caps alone. Set before the push, which copies the
    // definition.
    line.border = {0, 4, 0, 4};
    out.push_back(line);
  }
  // Editor grid lines, tiled along x: solid and dotted.
  out.push_back(PixelSprite("GridLine", 16, 4, [](Canvas& c) { c.Fill(Rect(-1.0f, -1.0f, 1.0f, 1.0f), White); }));
  // The canvas is 0.25 units wide, so this fills its left 8 of 16 pixels and repeats as equal
  // dashes and gaps.
  out.push_back(PixelSprite("GridLineDot", 16, 4, [](Canvas& c) { c.Fill(Rect(-0.125f, -1.0f, 0.0f, 1.0f), White); }));
  // Drawn far past the canvas so that every pixel is filled and no edge is softened.
  out.push_back(PixelSprite("Square", 8, 8, [](Canvas& c) { c.Fill(Rect(-1.0f, -1.0f, 1.0f, 1.0f), White); }));
  out.push_back(CellSprite("Circle", [](Canvas& c) { c.Fill(Circle(O, 0.49f), White); }));
}

}  // namespace qv::art
