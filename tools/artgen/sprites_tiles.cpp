// Tiles with behaviour: pads and launchers, switches and what they drive,
// timed and moving hazards, portals and holes, lasers, chains and magnets.
// Parts that the game tints (blink, transparent and red-blue parts, arrows
// coloured in code, laser faces and beams, cannon balls) are white with a
// grey outline; the rest carry their own colours. Everything faces up.

#include <cmath>

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

namespace {

using namespace colours;

// Converts n pixels into the canvas's own units. Shapes here are laid out as fractions of the
// sprite, while outlines, insets and glows are given in pixels so that their thickness suits the
// sprite's resolution. If c.Px() were 1/64, Px(c, 3.0f) would be about 0.047.
float Px(const Canvas& c, float n) { return c.Px() * n; }

// Machine body: a rounded cell with the common outline and rims.
void Machine(Canvas& c, Rgba fill, Rgba outline = Ink, float radius = 0.06f) {
  // The rectangle covers the whole cell, from -0.5 to 0.5 both ways, so this has to be the first
  // layer: called later, it would paint over what is already there.
  Body(c, Rect(-0.5f, -0.5f, 0.5f, 0.5f, radius), fill, outline, 3.0f, 0.3f, 0.2f);
}

// Puts one rivet at each of (±at, ±at), with an edge at half the brightness of its colour. Keep at
// + r below 0.5 so that rivets stay inside the cell; 0.42 and 0.03 reach 0.45.
void Rivets(Canvas& c, float at, float r, Rgba colour) {
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f}) Glyph(c, Circle({sx * at, sy * at}, r), colour, Shade(colour, 0.5f), 1.0f);
}

// The other measures are fixed shares of the length, so arrows of different sizes keep the same
// proportions. The default 0.56 gives 0.07, 0.20 and 0.24; y moves the arrow up without changing
// its size.
Shape UpArrow(float length = 0.56f, float y = 0.0f) {
  return Arrow({0.0f, y}, length, length * 0.125f, length * 0.36f, length * 0.43f);
}

// White arrow with a grey edge, for arrows the game tints.
void TintArrow(Canvas& c, const Shape& arrow) {
  // White and grey leave the hue to the game's tint; a coloured fill here would mix with it.
  // Arrows that keep their own white go through Mark instead.
  Glyph(c, arrow, TintBody, TintLine, 1.5f);
}

// The points run round the outline in order, from the top edge at 0.38 to the tip at -0.4;
// swapping two would make the edges cross. The lit and unlit spark both use this shape, so they
// line up when one replaces the other.
Shape Bolt() {
  return Polygon({{-0.02f, 0.38f}, {0.19f, 0.38f}, {0.06f, 0.07f}, {0.2f, 0.07f}, {-0.11f, -0.4f}, {-0.03f, -0.05f},
                  {-0.17f, -0.05f}});
}

// The arc ends at 415 degrees, not 55, so that it sweeps the long way round: 290 degrees, leaving
// a gap from 55 to 125 that is centred on straight up. The upright bar rises through that gap.
Shape PowerSymbol() {
  return Union(Arc({0.0f, -0.02f}, 0.19f, 0.045f, 125.0f, 415.0f), Segment({0.0f, 0.0f}, {0.0f, 0.25f}, 0.045f));
}

// Spiral arms of a hole.
Shape Swirl(float outer) {
  // Three arms stand 120 degrees apart, each made of two arcs. The inner one spans 110 degrees
  // from a; the outer one starts 50 degrees later and spans 90, so the two overlap by 60 degrees
  // and the eye joins them into a spiral. For outer = 0.42 they lie at radii 0.189 and 0.315.
  std::vector<Shape> arms;
  for (int i = 0; i < 3; ++i) {
    float a = static_cast<float>(i) * 120.0f;
    arms.push_back(Arc({0.0f, 0.0f}, outer * 0.45f, 0.025f, a, a + 110.0f));
    arms.push_back(Arc({0.0f, 0.0f}, outer * 0.75f, 0.022f, a + 50.0f, a + 140.0f));
  }
  return Union(arms);
}

// Paints the full shape in the outline colour and then a copy shrunk by 2.5 pixels over it, so
// what stays visible of the first is the outline. The gradient ends at radius 0.5, beyond the
// round hole's 0.43, so a round hole stops short of the full edge colour. The arms are cut to the
// inner shape to keep them off the outline.
void Hole(Canvas& c, const Shape& shape, Rgba centre, Rgba edge, Rgba arms, Rgba outline) {
  c.Glow(shape, Px(c, 5.0f), WithAlpha(edge, 0.6f));
  c.Fill(shape, outline);
  Shape inner = Offset(shape, -Px(c, 2.5f));
  c.Fill(inner, Radial({0.0f, 0.0f}, 0.5f, centre, edge));
  c.Fill(Intersect(inner, Swirl(0.42f)), arms);
}

void Saw(Canvas& c, Rgba hub, bool glowing) {
  // Drawn in units of the sprite's width.
  Shape blade = Star({0.0f, 0.0f}, 0.49f, 0.39f, 12, 90.0f);
  // The glow goes under the blade, so that it shows around the teeth and does not redden the
  // metal.
  if (glowing) c.Glow(blade, Px(c, 3.0f), WithAlpha(DeepRed, 0.7f));
  Glyph(c, blade, Grey(0.86f), Ink, 1.5f);
  Body(c, Circle({0.0f, 0.0f}, 0.3f), Grey(0.68f), Grey(0.45f), 1.5f, 0.3f, 0.15f, 2.0f);
  Glyph(c, Circle({0.0f, 0.0f}, 0.13f), hub, Ink, 1.5f);
  c.Fill(Circle({0.0f, 0.0f}, 0.045f), Ink);
}

// Both states use the same rectangle, so swapping the sprites does not shift the knob. The off
// state is darkened and then mixed with 40% grey, which leaves a trace of its colour: a green and
// an orange switch can still be told apart when off.
void Knob(Canvas& c, Rgba fill, Rgba edge, bool on) {
  Shape knob = Rect(-0.2f, -0.11f, 0.2f, 0.11f, 0.05f);
  if (on) c.Glow(knob, Px(c, 6.0f), WithAlpha(Lighten(fill, 0.3f), 0.7f));
  Body(c, knob, on ? fill : Mix(Shade(fill, 0.6f), Grey(0.5f), 0.4f), on ? edge : Ink, 2.0f, 0.4f, 0.2f, 2.5f);
  c.Fill(Rect(-0.1f, -0.02f, 0.1f, 0.02f, 0.02f), WithAlpha(on ? White : Grey(0.2f), on ? 0.8f : 0.4f));
}

// Builds the portal from back to front: the body, the light, then the mouth that covers the
// light's upper end. The light falls from 80% opacity at y = 0.4 to nothing at y = -0.2, so its
// lower edge does not show.
void Portal(Canvas& c, Rgba colour) {
  Machine(c, DarkSteel);
  // Light rises out of the mouth on the facing (top) side.
  c.Fill(Rect(-0.4f, -0.2f, 0.4f, 0.4f, 0.05f), Linear({0.0f, 0.4f}, WithAlpha(colour, 0.8f), {0.0f, -0.2f},
                                                       WithAlpha(colour, 0.0f)));
  // The white ellipse painted last shares this centre but is smaller both ways, 0.3 by 0.05
  // against 0.42 by 0.1, which leaves a coloured rim all round it.
  Shape mouth = Ellipse({0.0f, 0.37f}, 0.42f, 0.1f);
  c.Glow(mouth, Px(c, 5.0f), WithAlpha(Lighten(colour, 0.4f), 0.8f));
  Glyph(c, mouth, Lighten(colour, 0.55f), Shade(colour, 0.7f), 2.0f);
  c.Fill(Ellipse({0.0f, 0.37f}, 0.3f, 0.05f), WithAlpha(White, 0.9f));
}

// The parts are laid out for the top side and turned about the cell's centre, which carries them
// to another side. Positive angles turn to the left: 90 gives the left face, -90 the right.
void LaserFace(Canvas& c, float degrees) {
  Shape emitter = Rotate(Rect(-0.17f, 0.35f, 0.17f, 0.5f, 0.03f), degrees);
  // The lens reaches from 0.31 to 0.37 and the emitter starts at 0.35, so they overlap by 0.02.
  // The lens is painted second and covers the joint.
  Shape lens = Rotate(Rect(-0.07f, 0.31f, 0.07f, 0.37f, 0.02f), degrees);
  Glyph(c, emitter, TintBody, TintLine, 1.5f);
  Glyph(c, lens, Grey(0.85f), TintLine, 1.0f);
}

Shape LaserPort(float degrees) { return Rotate(Rect(-0.11f, 0.36f, 0.11f, 0.5f), degrees); }

// The glow comes first, so the core stays crisp on top. Both are white, so one tint colours the
// whole beam.
void Beam(Canvas& c, const Shape& core) {
  c.Glow(core, Px(c, 4.0f), Grey(1.0f, 0.75f));
  c.Fill(core, TintBody);
}

}  // namespace

// Appends to out and leaves what it already holds in place. Each entry joins a name to a function
// that paints the sprite in layers, later calls covering earlier ones. Things that share a tile
// but change, turn or take a tint separately are sprites of their own, so their measures must
// agree: a fill with the opening of its border, a beam with the ports of its body.
void AddTileSprites(std::vector<SpriteDef>& out) {
  // --- Bounce pad and launcher ------------------------------------------
  auto blueBody = [](Canvas& c, bool breakable) {
    // The breakable variant has a lighter face, but both variants take their outlines from plain
    // Blue, so their edges match.
    Rgba body = breakable ? Lighten(Blue, 0.25f) : Blue;
    Machine(c, body, Shade(Blue, 0.5f));
    Body(c, Rect(-0.36f, -0.36f, 0.36f, 0.36f, 0.05f), Shade(body, 0.86f), Shade(Blue, 0.62f), 1.5f, 0.0f, 0.15f);
    if (breakable) {
      Rgba crack = Shade(Blue, 0.45f);
      // The three cracks each start on an edge of the cell (x = -0.5, x = 0.5, y = 0.5) and run
      // inwards. They come after the inner panel because they cross its border.
      c.Fill(Polyline({{-0.5f, 0.22f}, {-0.3f, 0.12f}, {-0.22f, 0.26f}, {-0.05f, 0.2f}}, Px(c, 1.2f)), crack);
      c.Fill(Polyline({{0.5f, -0.18f}, {0.28f, -0.1f}, {0.24f, -0.3f}, {0.1f, -0.36f}}, Px(c, 1.2f)), crack);
      c.Fill(Polyline({{0.12f, 0.5f}, {0.18f, 0.34f}, {0.32f, 0.3f}}, Px(c, 1.2f)), crack);
    }
  };
  out.push_back(CellSprite("BlueBody", [=](Canvas& c) { blueBody(c, false); }));
  out.push_back(CellSprite("DestructibleBlueBody", [=](Canvas& c) { blueBody(c, true); }));
  out.push_back(CellSprite("JumpIcon", [](Canvas& c) {
    // The chevrons lie 0.22 apart, and the bar beneath them stands for the ground that the jump
    // leaves.
    Mark(c, Union(Chevron({0.0f, 0.24f}, 0.2f, 0.15f, 0.05f), Chevron({0.0f, 0.02f}, 0.2f, 0.15f, 0.05f)), White);
    Mark(c, Rect(-0.2f, -0.26f, 0.2f, -0.19f, 0.03f), White);
  }));
  out.push_back(CellSprite("ShooterArrow", [](Canvas& c) { Mark(c, UpArrow(0.56f), White); }));

  // --- Breakable white block --------------------------------------------
  out.push_back(CellSprite("DestructibleWhite", [](Canvas& c) {
    Body(c, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.04f), Grey(0.97f), Grey(0.55f), 3.0f, 0.0f, 0.12f);
    Rgba crack = Grey(0.62f);
    c.Fill(Polyline({{-0.46f, 0.3f}, {-0.2f, 0.14f}, {-0.06f, 0.22f}, {0.1f, 0.02f}, {0.3f, 0.06f}}, Px(c, 1.3f)), crack);
    // This crack and the next branch off the first one: they start at its points (0.1, 0.02) and
    // (-0.2, 0.14). Move those points together, or the branches come loose.
    c.Fill(Polyline({{0.1f, 0.02f}, {0.06f, -0.2f}, {0.22f, -0.34f}, {0.2f, -0.46f}}, Px(c, 1.3f)), crack);
    c.Fill(Polyline({{-0.2f, 0.14f}, {-0.28f, -0.1f}, {-0.18f, -0.26f}}, Px(c, 1.0f)), crack);
    c.Fill(Polygon({{0.46f, 0.46f}, {0.3f, 0.46f}, {0.46f, 0.32f}}), Grey(0.82f));
  }));

  // --- Spark (live while powered) ----------------------------------------
  out.push_back(CellSprite("SparkBorder", [](Canvas& c) {
    Shape frame = Subtract(Rect(-0.46f, -0.46f, 0.46f, 0.46f, 0.08f), Rect(-0.35f, -0.35f, 0.35f, 0.35f, 0.03f));
    // The dark copy is 1.5 pixels larger than the frame all round, so once the frame is painted it
    // shows as a line along both the outer and the inner edge.
    c.Fill(Offset(frame, Px(c, 1.5f)), Ink);
    std::vector<Shape> stripes;
    // The stripes slant at 45 degrees, so they have to start well outside the frame to reach its
    // corners. The corner at (0.46, -0.46) lies on the slanted line that crosses y = 0 at x =
    // 0.92; the last stripe, at 6 * 0.16 = 0.96, covers that area.
    for (int i = -6; i <= 6; ++i)
      stripes.push_back(Box({static_cast<float>(i) * 0.16f, 0.0f}, {0.04f, 0.9f}, 0.0f, -45.0f));
    c.Fill(frame, Shade(Yellow, 0.85f));
    c.Fill(Intersect(frame, Union(stripes)), Rgb8(60, 60, 70));
  }));
  out.push_back(CellSprite("SparkOn", [](Canvas& c) {
    c.Glow(Bolt(), Px(c, 9.0f), WithAlpha(Yellow, 0.55f));
    Glyph(c, Bolt(), Yellow, OrangeBorder, 2.0f);
    // A copy shrunk by 3.5 pixels makes a bright core. SparkOff uses the same inset, so the two
    // states differ in colour and glow but not in shape.
    c.Fill(Offset(Bolt(), -Px(c, 3.5f)), Lighten(Yellow, 0.6f));
  }));
  out.push_back(CellSprite("SparkOff", [](Canvas& c) {
    Glyph(c, Bolt(), Grey(0.62f), Grey(0.32f), 2.0f);
    c.Fill(Offset(Bolt(), -Px(c, 3.5f)), Grey(0.72f));
  }));

  // --- Star switch (makes transparent stars solid while triggered) --------
  auto starSwitch = [](Canvas& c, bool on) {
    Shape plate = Circle({0.0f, 0.0f}, 0.38f);
    if (on) c.Glow(plate, Px(c, 6.0f), WithAlpha(Gold, 0.6f));
    Body(c, plate, on ? Rgb8(120, 96, 40) : DarkSteel, Ink, 2.5f, 0.25f, 0.2f);
    Shape star = Star({0.0f, 0.0f}, 0.25f, 0.11f, 5);
    if (on) {
      c.Glow(star, Px(c, 5.0f), WithAlpha(Yellow, 0.8f));
      Glyph(c, star, Gold, Shade(Gold, 0.6f), 1.5f);
    } else {
      // The unlit star is a bare outline and the lit one is filled, so the state can be read from
      // the shape as well as from the colour.
      c.Fill(Outline(star, Px(c, 1.5f)), Grey(0.7f));
    }
  };
  out.push_back(CellSprite("StarSwitchOff", [=](Canvas& c) { starSwitch(c, false); }));
  out.push_back(CellSprite("StarSwitchOn", [=](Canvas& c) { starSwitch(c, true); }));

  // --- Blinking block (tinted blue or red; the fill fades in) ------------
  out.push_back(CellSprite("BlinkBorder", [](Canvas& c) {
    // The opening, 0.38 with a corner radius of 0.03, is exactly the rectangle that BlinkFill
    // paints. Change both together, or a gap or an overlap appears between frame and fill.
    Shape frame = Subtract(Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.06f), Rect(-0.38f, -0.38f, 0.38f, 0.38f, 0.03f));
    c.Fill(frame, TintLine);
    // Shrinking the band by 2 pixels leaves grey on both its outer and its inner edge. The studs
    // below sit at 0.44, the middle of the band between 0.38 and 0.5.
    c.Fill(Offset(frame, -Px(c, 2.0f)), TintBody);
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) c.Fill(Circle({sx * 0.44f, sy * 0.44f}, 0.025f), Grey(0.7f));
  }));
  out.push_back(CellSprite("BlinkFill", [](Canvas& c) { c.Fill(Rect(-0.38f, -0.38f, 0.38f, 0.38f, 0.03f), TintBody); }));

  // --- Speed pad -----------------------------------------------------------
  out.push_back(CellSprite("AcceleratorBorder", [](Canvas& c) {
    Body(c, Rect(-0.46f, -0.46f, 0.46f, 0.46f, 0.1f), WithAlpha(DarkSteel, 0.9f), Ink, 2.5f, 0.2f, 0.15f);
    // The 0.02 is not multiplied by sx, so the left bound stays below the right one on both sides:
    // -0.36 to -0.32 and 0.32 to 0.36.
    for (float sx : {-1.0f, 1.0f}) c.Fill(Rect(sx * 0.34f - 0.02f, -0.36f, sx * 0.34f + 0.02f, 0.36f, 0.02f), Orange);
  }));
  out.push_back(CellSprite("AcceleratorArrow", [](Canvas& c) {
    Shape chevrons = Union(Chevron({0.0f, 0.28f}, 0.21f, 0.19f, 0.055f), Chevron({0.0f, 0.02f}, 0.21f, 0.19f, 0.055f));
    Glyph(c, chevrons, Yellow, OrangeBorder, 2.0f);
    // The third chevron keeps the spacing of 0.26 (0.28, 0.02, -0.24), but it is faint and has no
    // edge, so the row seems to fade out behind the direction of travel.
    c.Fill(Translate(Chevron({0.0f, -0.24f}, 0.21f, 0.19f, 0.055f), {0.0f, 0.0f}), WithAlpha(Yellow, 0.45f));
  }));

  // --- Red-blue block (turns solid after a touch; the fill is tinted) ----
  out.push_back(CellSprite("RedBlueBorder", [](Canvas& c) {
    c.Fill(Outline(Rect(-0.45f, -0.45f, 0.45f, 0.45f, 0.05f), Px(c, 1.0f)), Grey(1.0f, 0.7f));
    std::vector<Shape> corners;
    for (float sx : {-1.0f, 1.0f}) {
      for (float sy : {-1.0f, 1.0f}) {
        // k is a corner of the frame, and the signs make both arms run inwards from it. At the top
        // right, k is (0.45, 0.45) and the arms end at (0.45, 0.23) and (0.23, 0.45).
        V2 k{sx * 0.45f, sy * 0.45f};
        corners.push_back(Polyline({{k.x, k.y - sy * 0.22f}, k, {k.x - sx * 0.22f, k.y}}, 0.035f));
      }
    }
    Glyph(c, Union(corners), TintBody, TintLine, 1.5f);
  }));
  out.push_back(CellSprite("RedBlueFill", [](Canvas& c) { c.Fill(Rect(-0.42f, -0.42f, 0.42f, 0.42f, 0.04f), TintBody); }));

  // --- Falling block ---------------------------------------------------------
  out.push_back(CellSprite("DropBody", [](Canvas& c) {
    // The outline, panel line, brace and rivets are all derived from this one colour, so changing
    // it recolours the whole block.
    Rgba wood = Rgb8(176, 140, 226);
    Machine(c, wood, Shade(wood, 0.5f), 0.05f);
    Shape panel = Rect(-0.34f, -0.34f, 0.34f, 0.34f, 0.03f);
    c.Fill(Outline(panel, Px(c, 1.2f)), Shade(wood, 0.65f));
    // The brace is 0.6 long on each side of the centre, more than the 0.48 from the centre to the
    // panel's corner. It is made too long on purpose and cut to the panel, so its ends follow the
    // corner.
    c.Fill(Intersect(panel, Box({0.0f, 0.0f}, {0.07f, 0.6f}, 0.0f, 45.0f)), Shade(wood, 0.85f));
    Rivets(c, 0.41f, 0.03f, Lighten(wood, 0.4f));
  }));
  out.push_back(CellSprite("DropArrow", [](Canvas& c) { Mark(c, Rotate(UpArrow(0.46f), 180.0f), White); }));

  // --- Power switch ----------------------------------------------------------
  out.push_back(CellSprite("PowerBody", [](Canvas& c) {
    Machine(c, DarkSteel);
    Body(c, Circle({0.0f, 0.0f}, 0.32f), Shade(DarkSteel, 0.7f), Ink, 2.0f, 0.0f, 0.0f);
    // A shadow that makes the dish look sunken. The circle taken away is smaller and sits 0.03
    // lower: its top is at 0.27, which leaves a dark crescent above, while its bottom at -0.33
    // passes the dish's edge at -0.32 and leaves nothing below.
    c.Fill(Subtract(Offset(Circle({0.0f, 0.0f}, 0.32f), -Px(c, 2.0f)), Translate(Circle({0.0f, 0.0f}, 0.3f), {0.0f, -0.03f})),
           WithAlpha(Black, 0.35f));
  }));
  out.push_back(CellSprite("PowerOn", [](Canvas& c) {
    Rgba on = Rgb8(90, 230, 110);
    // The lit symbol differs from PowerOff by its glow as well as its colour; both draw the same
    // PowerSymbol, so they line up over the dish.
    c.Glow(PowerSymbol(), Px(c, 7.0f), WithAlpha(on, 0.6f));
    Glyph(c, PowerSymbol(), on, Shade(on, 0.45f), 1.5f);
  }));
  out.push_back(CellSprite("PowerOff", [](Canvas& c) {
    Rgba off = Rgb8(190, 80, 96);
    Glyph(c, PowerSymbol(), off, Shade(off, 0.45f), 1.5f);
  }));

  // --- Rotating launcher -----------------------------------------------------
  out.push_back(CellSprite("ShooterWaysBody", [](Canvas& c) {
    Machine(c, Purple, Shade(Purple, 0.45f), 0.08f);
    Body(c, Circle({0.0f, 0.0f}, 0.3f), Shade(Purple, 0.7f), Shade(Purple, 0.45f), 2.0f, 0.0f, 0.2f);
    // One triangle, drawn at the top, is turned by 0, 90, 180 and 270 degrees. Its base at 0.36
    // keeps clear of the disc, whose radius is 0.3.
    for (int i = 0; i < 4; ++i)
      c.Fill(Rotate(Polygon({{-0.07f, 0.36f}, {0.07f, 0.36f}, {0.0f, 0.45f}}), 90.0f * static_cast<float>(i)),
             Grey(1.0f, 0.85f));
  }));
  out.push_back(CellSprite("ShooterWaysEight", [](Canvas& c) {
    // Adds the diagonals at 45, 135, 225 and 315 degrees. Laid over ShooterWaysBody, which has the
    // four straight marks, it makes eight.
    for (int i = 0; i < 4; ++i)
      Glyph(c, Rotate(Polygon({{-0.06f, 0.36f}, {0.06f, 0.36f}, {0.0f, 0.45f}}), 45.0f + 90.0f * static_cast<float>(i)),
            Lighten(Purple, 0.7f), Shade(Purple, 0.4f), 1.0f);
  }));
  out.push_back(CellSprite("ShooterWaysArrow", [](Canvas& c) { Mark(c, UpArrow(0.5f), White); }));

  // --- Black and white holes -------------------------------------------------
  Rgba voidCentre = Rgb8(8, 4, 20);
  Rgba voidEdge = Rgb8(120, 60, 190);
  Rgba voidArms = Rgb8(190, 140, 255, 0.75f);
  Rgba lightCentre = White;
  Rgba lightEdge = Rgb8(150, 215, 255);
  Rgba lightArms = WithAlpha(Blue, 0.6f);
  // The colours are locals of this function and are captured by copy, so the painter stays valid
  // even if it runs after the function has returned. A capture by reference would then dangle.
  out.push_back(CellSprite("BlackholeRectangle", [=](Canvas& c) {
    Hole(c, Rect(-0.42f, -0.42f, 0.42f, 0.42f, 0.08f), voidCentre, voidEdge, voidArms, Ink);
  }));
  out.push_back(CellSprite("BlackholeCircle", [=](Canvas& c) {
    Hole(c, Circle({0.0f, 0.0f}, 0.43f), voidCentre, voidEdge, voidArms, Ink);
  }));
  out.push_back(CellSprite("WhiteholeRectangle", [=](Canvas& c) {
    Hole(c, Rect(-0.42f, -0.42f, 0.42f, 0.42f, 0.08f), lightCentre, lightEdge, lightArms, Shade(Blue, 0.6f));
  }));
  out.push_back(CellSprite("WhiteholeCircle", [=](Canvas& c) {
    Hole(c, Circle({0.0f, 0.0f}, 0.43f), lightCentre, lightEdge, lightArms, Shade(Blue, 0.6f));
  }));

  // --- Elevator ----------------------------------------------------------------
  out.push_back(CellSprite("Elevator", [](Canvas& c) {
    Rgba teal = Rgb8(86, 176, 168);
    Machine(c, teal, Shade(teal, 0.45f), 0.05f);
    for (float y : {-0.16f, 0.0f, 0.16f}) c.Fill(Rect(-0.34f, y - 0.025f, 0.34f, y + 0.025f, 0.02f), Shade(teal, 0.75f));
    Rivets(c, 0.4f, 0.035f, Lighten(teal, 0.45f));
  }));
  out.push_back(CellSprite("ElevatorArrow", [](Canvas& c) { Mark(c, UpArrow(0.4f), White); }));

  // --- Portals (the mouth faces up) -------------------------------------------
  out.push_back(CellSprite("PortalBlue", [](Canvas& c) { Portal(c, Blue); }));
  out.push_back(CellSprite("PortalRed", [](Canvas& c) { Portal(c, DeepRed); }));

  // --- Wall-slide block (the ribbed faces let the ball slide) ------------------
  out.push_back(CellSprite("WallSlide", [](Canvas& c) {
    Rgba stone = Rgb8(128, 136, 156);
    Machine(c, stone, Ink, 0.04f);
    // The panel ends at ±0.2 and the ribbed faces start at ±0.32, so a face laid over the block
    // does not touch it.
    c.Fill(Rect(-0.2f, -0.36f, 0.2f, 0.36f, 0.04f), Shade(stone, 0.86f));
  }));
  auto slideFace = [](Canvas& c, bool left) {
    // Strip and ribs are laid out for the left side. For the right side both are mirrored rather
    // than moved, so the ribs slope the opposite way and the two faces are symmetrical.
    Shape strip = Rect(-0.5f, -0.5f, -0.32f, 0.5f, 0.04f);
    Shape ribs = Union({Box({-0.41f, 0.3f}, {0.1f, 0.035f}, 0.0f, 30.0f), Box({-0.41f, 0.1f}, {0.1f, 0.035f}, 0.0f, 30.0f),
                        Box({-0.41f, -0.1f}, {0.1f, 0.035f}, 0.0f, 30.0f), Box({-0.41f, -0.3f}, {0.1f, 0.035f}, 0.0f, 30.0f)});
    if (!left) {
      strip = MirrorX(strip);
      ribs = MirrorX(ribs);
    }
    Body(c, strip, Green, GreenBorder, 2.0f, 0.3f, 0.15f);
    // A tilted rib spans about 0.104 on each side of x = -0.41, from -0.514 to -0.306, which is
    // wider than the strip. Cutting the ribs to the strip less 3 pixels keeps them off its 2-pixel
    // outline.
    c.Fill(Intersect(Offset(strip, -Px(c, 3.0f)), ribs), Shade(Green, 0.7f));
  };
  out.push_back(CellSprite("WallSlideLeft", [=](Canvas& c) { slideFace(c, true); }));
  out.push_back(CellSprite("WallSlideRight", [=](Canvas& c) { slideFace(c, false); }));

  // --- Transparent blocks and their switch ---------------------------------------
  out.push_back(CellSprite("SwitchBody", [](Canvas& c) {
    Machine(c, DarkSteel);
    // The slot is 0.66 tall. The plate that Knob paints is 0.22 tall and centred, so 0.22 of the
    // slot stays bare above and below it.
    Body(c, Rect(-0.09f, -0.33f, 0.09f, 0.33f, 0.07f), Ink, Ink, 0.0f, 0.0f, 0.0f);
    c.Fill(Rect(-0.05f, -0.3f, 0.05f, 0.3f, 0.05f), Rgb8(24, 26, 36));
  }));
  out.push_back(CellSprite("SwitchGreenOn", [](Canvas& c) { Knob(c, Green, GreenBorder, true); }));
  out.push_back(CellSprite("SwitchGreenOff", [](Canvas& c) { Knob(c, Green, GreenBorder, false); }));
  out.push_back(CellSprite("SwitchOrangeOn", [](Canvas& c) { Knob(c, Orange, OrangeBorder, true); }));
  out.push_back(CellSprite("SwitchOrangeOff", [](Canvas& c) { Knob(c, Orange, OrangeBorder, false); }));
  // The switched blocks fade to a third when off: a broad frame and a
  // hatched fill keep their place readable even then.
  out.push_back(CellSprite("TransparentBorder", [](Canvas& c) {
    // The opening has square corners at 0.37, the same rectangle that TransparentFill paints, so
    // border and fill meet without a gap.
    Shape frame = Subtract(Cell(), Rect(-0.37f, -0.37f, 0.37f, 0.37f));
    c.Fill(frame, TintLine);
    c.Fill(Offset(frame, -Px(c, 1.5f)), TintBody);
    c.Fill(Outline(Rect(-0.43f, -0.43f, 0.43f, 0.43f), Px(c, 0.8f)), Grey(0.62f));
  }));
  out.push_back(CellSprite("TransparentFill", [](Canvas& c) {
    Shape fill = Rect(-0.37f, -0.37f, 0.37f, 0.37f);
    c.Fill(fill, TintBody);
    std::vector<Shape> hatch;
    // The bound is 0.61 rather than 0.6 because adding 0.2 repeatedly in floats may land slightly
    // above 0.6 and lose the last stripe. The loop gives seven stripes, from d = -0.6 to 0.6, with
    // centres along the falling diagonal from (-0.3, 0.3) to (0.3, -0.3), about 0.14 apart.
    for (float d = -0.6f; d <= 0.61f; d += 0.2f) hatch.push_back(Box({d * 0.5f, -d * 0.5f}, {0.03f, 0.7f}, 0.0f, -45.0f));
    c.Fill(Intersect(fill, Union(hatch)), Grey(0.78f));
  }));

  // --- Stepping block ----------------------------------------------------------
  out.push_back(CellSprite("MoveBody", [](Canvas& c) {
    Machine(c, Steel, Ink, 0.05f);
    Body(c, Rect(-0.34f, -0.34f, 0.34f, 0.34f, 0.05f), Lighten(Steel, 0.18f), Shade(Steel, 0.7f), 1.5f, 0.2f, 0.1f);
    Rivets(c, 0.42f, 0.03f, Lighten(Steel, 0.4f));
  }));
  out.push_back(CellSprite("MoveArrow", [](Canvas& c) { TintArrow(c, UpArrow(0.5f)); }));

  // --- Laser and its parts -------------------------------------------------------
  out.push_back(CellSprite("Laser", [](Canvas& c) {
    Machine(c, DarkSteel);
    Glyph(c, Circle({0.0f, 0.0f}, 0.17f), Ink, Steel, 2.0f);
    c.Fill(Circle({0.0f, 0.0f}, 0.08f), Grey(0.85f, 0.9f));
    c.Fill(Circle({-0.03f, 0.03f}, 0.03f), White);
  }));
  out.push_back(CellSprite("LaserFaceUp", [](Canvas& c) { LaserFace(c, 0.0f); }));
  out.push_back(CellSprite("LaserFaceRight", [](Canvas& c) { LaserFace(c, -90.0f); }));
  out.push_back(CellSprite("LaserFaceDown", [](Canvas& c) { LaserFace(c, 180.0f); }));
  out.push_back(CellSprite("LaserFaceLeft", [](Canvas& c) { LaserFace(c, 90.0f); }));
  {
    // The beam is stretched along its length: its look must not change along y.
    SpriteDef beam = PixelSprite("LaserBeam", 16, 64, [](Canvas& c) { Beam(c, Rect(-0.035f, -1.0f, 0.035f, 1.0f)); });
    // The pivot is in the middle of the width and at one end of the length, so stretching the beam
    // leaves that end in place and moves the other. It has to be set before the push, which stores
    // a copy of beam.
    beam.pivot = {0.5f, 0.0f};
    out.push_back(beam);
  }
  out.push_back(CellSprite("LaserRotater90", [](Canvas& c) {
    Machine(c, Steel);
    // The ports open at the top and on the right, matching the two arms of LaserRotater90Beam.
    c.Fill(LaserPort(0.0f), Ink);
    c.Fill(LaserPort(-90.0f), Ink);
    Body(c, Circle({0.0f, 0.0f}, 0.27f), Shade(Steel, 0.75f), Shade(Steel, 0.5f), 1.5f, 0.0f, 0.15f);
    // At -45 degrees the mirror runs from upper left to lower right, so its face looks towards the
    // corner between the two ports, as it must to turn a beam from one into the other. The white
    // streak below is shifted towards that side.
    Shape mirror = Box({0.0f, 0.0f}, {0.3f, 0.05f}, 0.02f, -45.0f);
    Glyph(c, mirror, Rgb8(200, 235, 255), Ink, 2.0f);
    c.Fill(Box({0.02f, 0.02f}, {0.26f, 0.012f}, 0.0f, -45.0f), White);
  }));
  out.push_back(CellSprite("LaserRotater90Beam", [](Canvas& c) {
    // Both arms start at -0.07, so they share a full square at the bend and leave no notch. They
    // run on to 0.6, past the cell's edge at 0.5, so the beam does not end short of the
    // neighbouring cell.
    Beam(c, Union(Rect(-0.07f, -0.07f, 0.07f, 0.6f), Rect(-0.07f, -0.07f, 0.6f, 0.07f)));
  }));
  out.push_back(CellSprite("LaserRotaterT", [](Canvas& c) {
    Machine(c, Steel);
    // Top, right and left; the bottom stays closed. The beam sprite for this part has the same
    // three arms.
    for (float a : {0.0f, -90.0f, 90.0f}) c.Fill(LaserPort(a), Ink);
    Body(c, Circle({0.0f, 0.0f}, 0.27f), Shade(Steel, 0.75f), Shade(Steel, 0.5f), 1.5f, 0.0f, 0.15f);
    Shape prism = Polygon({{0.0f, 0.0f}, {0.2f, -0.2f}, {-0.2f, -0.2f}});
    // The lift of 0.08 centres the prism better and keeps it on the disc: its lower corners move
    // from 0.283 to 0.233 from the centre, inside the radius of 0.27.
    Glyph(c, Translate(prism, {0.0f, 0.08f}), Rgb8(200, 235, 255), Ink, 2.0f);
  }));
  out.push_back(CellSprite("LaserRotaterTBeam", [](Canvas& c) {
    Beam(c, Union(Rect(-0.07f, -0.07f, 0.07f, 0.6f), Rect(-0.6f, -0.07f, 0.6f, 0.07f)));
  }));

  // --- Chain block ---------------------------------------------------------------
  out.push_back(CellSprite("Chain", [](Canvas& c) {
    Machine(c, Steel, Ink, 0.05f);
    Body(c, Circle({0.0f, 0.0f}, 0.3f), Shade(Steel, 0.8f), Shade(Steel, 0.5f), 1.5f, 0.0f, 0.15f);
    Rivets(c, 0.4f, 0.03f, Lighten(Steel, 0.4f));
  }));
  out.push_back(CellSprite("ChainPoint", [](Canvas& c) {
    Glyph(c, Ring({0.0f, 0.0f}, 0.15f, 0.05f), Grey(0.85f), Ink, 1.5f);
    c.Fill(Circle({0.0f, 0.0f}, 0.07f), Ink);
  }));
  out.push_back(PixelSprite("ChainLink", 64, 26, [](Canvas& c) {
    // One period of the tiled chain: an open link seen from the front and a
    // flat link seen edge-on, repeated beyond both ends so the tile joins.
    std::vector<Shape> front;
    std::vector<Shape> side;
    // A period is 1.0 wide, so the copies at k = -1 and k = 1 are the links of the neighbouring
    // tiles: the open link at -0.25 returns at 0.75.
    for (float k : {-1.0f, 0.0f, 1.0f}) {
      // The corner radius equals the half height of 0.12, which makes the ends full half circles.
      front.push_back(Outline(Box({-0.25f + k, 0.0f}, {0.2f, 0.12f}, 0.12f), 0.035f));
      side.push_back(Rect(0.07f + k, -0.035f, 0.43f + k, 0.035f, 0.035f));
    }
    Glyph(c, Union(front), Grey(0.8f), Ink, 1.5f);
    Glyph(c, Union(side), Grey(0.68f), Ink, 1.5f);
  }));

  // --- Sliding electric block -------------------------------------------------------
  out.push_back(CellSprite("ElectricWhite", [](Canvas& c) {
    Body(c, Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.05f), Grey(0.95f), Grey(0.5f), 3.0f, 0.0f, 0.12f);
    // The two zigzags are mirror images across y = 0, so the block looks the same when turned
    // upside down.
    c.Fill(Polyline({{-0.4f, -0.3f}, {-0.2f, -0.12f}, {0.0f, -0.3f}, {0.2f, -0.12f}, {0.4f, -0.3f}}, Px(c, 1.5f)), Grey(0.75f));
    c.Fill(Polyline({{-0.4f, 0.3f}, {-0.2f, 0.12f}, {0.0f, 0.3f}, {0.2f, 0.12f}, {0.4f, 0.3f}}, Px(c, 1.5f)), Grey(0.75f));
  }));
  out.push_back(CellSprite("ElectricWhiteArrow", [](Canvas& c) { TintArrow(c, UpArrow(0.42f)); }));

  // --- Magnet -------------------------------------------------------------------------
  out.push_back(CellSprite("Magnet", [](Canvas& c) {
    Machine(c, Steel, Ink, 0.05f);
    // The arc is the lower half of a circle of radius 0.2 and reaches 0.075 to either side of it.
    // The legs span 0.125 to 0.275, the same 0.2 ± 0.075, and start at the arc's centre height of
    // -0.08, so the joints have no step. Change these numbers together.
    Shape shoe = Union(Arc({0.0f, -0.08f}, 0.2f, 0.075f, 180.0f, 360.0f),
                       Union(Rect(-0.275f, -0.08f, -0.125f, 0.2f), Rect(0.125f, -0.08f, 0.275f, 0.2f)));
    Body(c, shoe, DeepRed, Shade(DeepRed, 0.45f), 2.0f, 0.3f, 0.15f);
    // The pale pole tips are 0.015 narrower than the legs on each side, which leaves red and the
    // outline visible around them.
    c.Fill(Rect(-0.26f, 0.12f, -0.14f, 0.19f), Grey(0.92f));
    c.Fill(Rect(0.14f, 0.12f, 0.26f, 0.19f), Grey(0.92f));
  }));
  // The arrow is short and raised by 0.12 so that it sits in the 0.25 gap between the magnet's
  // legs.
  out.push_back(CellSprite("MagnetArrow", [](Canvas& c) { TintArrow(c, UpArrow(0.3f, 0.12f)); }));

  // --- Red blocks ----------------------------------------------------------------------
  out.push_back(CellSprite("RedBlock", [](Canvas& c) {
    Machine(c, DeepRed, Shade(DeepRed, 0.45f));
    c.Fill(Outline(Rect(-0.32f, -0.32f, 0.32f, 0.32f, 0.05f), Px(c, 1.5f)), Shade(DeepRed, 0.7f));
    c.Fill(Union(Box({0.0f, 0.0f}, {0.22f, 0.04f}, 0.02f, 45.0f), Box({0.0f, 0.0f}, {0.22f, 0.04f}, 0.02f, -45.0f)),
           Shade(DeepRed, 0.7f));
    Rivets(c, 0.42f, 0.03f, Lighten(DeepRed, 0.4f));
  }));
  out.push_back(CellSprite("RedBounce", [](Canvas& c) {
    Machine(c, Red, Shade(Red, 0.45f));
    c.Fill(Union(Chevron({0.0f, 0.22f}, 0.22f, 0.16f, 0.05f), Chevron({0.0f, -0.02f}, 0.22f, 0.16f, 0.05f)), Shade(Red, 0.68f));
  }));
  out.push_back(CellSprite("RedBounceFill", [](Canvas& c) { c.Fill(Rect(-0.4f, -0.4f, 0.4f, 0.4f, 0.06f), Grey(1.0f, 0.85f)); }));

  // --- Cannon (turned to its direction) and its ball -----------------------------------
  out.push_back(CellSprite("Cannon", [](Canvas& c) {
    // Painted from back to front: base, turret, barrel, muzzle, bore. Each part overlaps the one
    // before it, as the barrel does by starting at the turret's centre, so the order hides the
    // joints.
    Body(c, Rect(-0.44f, -0.5f, 0.44f, -0.08f, 0.1f), DarkSteel, Ink, 3.0f, 0.3f, 0.2f);
    Body(c, Circle({0.0f, -0.16f}, 0.25f), Shade(Steel, 0.85f), Ink, 3.0f, 0.3f, 0.2f);
    Body(c, Rect(-0.19f, -0.16f, 0.19f, 0.4f, 0.04f), Steel, Ink, 3.0f, 0.3f, 0.2f);
    Body(c, Rect(-0.24f, 0.34f, 0.24f, 0.49f, 0.05f), Lighten(Steel, 0.15f), Ink, 3.0f, 0.3f, 0.2f);
    c.Fill(Rect(-0.11f, 0.38f, 0.11f, 0.45f, 0.03f), Ink);
  }));
  out.push_back(CellSprite("CannonFill", [](Canvas& c) {
    // The core is narrower than the barrel, 0.09 against 0.19 to each side, and ends at 0.42
    // inside the bore, so over the cannon it reads as a charge within the barrel.
    Shape core = Rect(-0.09f, -0.1f, 0.09f, 0.42f, 0.06f);
    c.Glow(core, Px(c, 4.0f), Grey(1.0f, 0.5f));
    c.Fill(core, Grey(1.0f, 0.85f));
  }));
  out.push_back(SizedSprite("CannonBall", 0.4f, [](Canvas& c) {
    Shape ball = Circle({0.0f, 0.0f}, 0.45f);
    c.Fill(ball, TintLine);
    c.Fill(Offset(ball, -Px(c, 2.0f)), TintBody);
    // Shading for the lower right: the ball's inner disc less a circle moved up and to the left
    // leaves a crescent. It is cut from the shrunken ball, so the outline stays even, and it is
    // grey, so it takes the tint with the rest.
    c.Fill(Subtract(Offset(ball, -Px(c, 2.0f)), Translate(Circle({0.0f, 0.0f}, 0.42f), {-0.08f, 0.08f})), Grey(0.82f));
  }));

  // --- Daggers --------------------------------------------------------------------------
  out.push_back(SizedSprite("Dagger", 0.8f, [](Canvas& c) {
    Shape blades = Star({0.0f, 0.0f}, 0.49f, 0.15f, 4, 90.0f);
    Glyph(c, blades, Grey(0.88f), Ink, 1.5f);
    for (int i = 0; i < 4; ++i) {
      float a = 90.0f * static_cast<float>(i);
      // Darkens one half of each blade to give it a ridge. The triangle joins the centre, the tip
      // and the notch 45 degrees further round: for i = 0, the tip at 90 degrees and the notch at
      // 135. It stops at 0.46, short of the blade's 0.49, to spare the outline at the tip.
      c.Fill(Polygon({{0.0f, 0.0f}, Polar({0.0f, 0.0f}, 0.46f, a + 90.0f), Polar({0.0f, 0.0f}, 0.15f, a + 135.0f)}),
             Grey(0.68f));
    }
    Glyph(c, Circle({0.0f, 0.0f}, 0.09f), Steel, Ink, 1.5f);
    c.Fill(Circle({0.0f, 0.0f}, 0.04f), Ink);
  }));
  // The three saws share one blade and size and differ in the hub's colour, with a glow added to
  // the last, so one can replace another without a jump in outline.
  out.push_back(SizedSprite("WallDagger", 0.7f, [](Canvas& c) { Saw(c, Steel, false); }));
  out.push_back(SizedSprite("WallDaggerChildReady", 0.7f, [](Canvas& c) { Saw(c, Orange, false); }));
  out.push_back(SizedSprite("WallDaggerChild", 0.7f, [](Canvas& c) { Saw(c, DeepRed, true); }));

  // --- Rock spawner and rocks -----------------------------------------------------------
  out.push_back(CellSprite("Asteroid", [](Canvas& c) {
    Rgba rock = Rgb8(112, 92, 84);
    Shape crater = Circle({0.0f, 0.0f}, 0.42f);
    c.Glow(crater, Px(c, 5.0f), WithAlpha(Rgb8(255, 150, 60), 0.5f));
    Body(c, crater, rock, Ink, 2.5f, 0.25f, 0.2f);
    Body(c, Circle({0.0f, -0.02f}, 0.26f), Rgb8(40, 28, 30), Shade(rock, 0.6f), 2.0f, 0.0f, 0.0f);
    // The glow reaches zero opacity at 0.16, the radius of the circle it fills, so it melts into
    // the dark pit without a rim.
    c.Fill(Circle({0.0f, -0.02f}, 0.16f), Radial({0.0f, -0.02f}, 0.16f, Rgb8(255, 170, 70, 0.9f), Rgb8(255, 120, 40, 0.0f)));
  }));
  out.push_back(SizedSprite("Rock", 0.6f, [](Canvas& c) {
    Rgba rock = Rgb8(156, 128, 108);
    // Eight uneven points in clockwise order give a rough outline. None lies beyond 0.47 on either
    // axis, which leaves a margin of 0.03 to the sprite's edge for the outline.
    Shape body = Polygon({{0.0f, 0.47f}, {0.3f, 0.38f}, {0.47f, 0.08f}, {0.4f, -0.3f}, {0.1f, -0.47f}, {-0.28f, -0.4f},
                          {-0.47f, -0.1f}, {-0.38f, 0.3f}});
    Body(c, body, rock, Ink, 1.5f, 0.3f, 0.2f, 2.0f);
    c.Fill(Circle({0.12f, 0.1f}, 0.1f), Shade(rock, 0.75f));
    c.Fill(Circle({-0.16f, -0.16f}, 0.07f), Shade(rock, 0.75f));
    c.Fill(Circle({0.16f, -0.22f}, 0.05f), Shade(rock, 0.75f));
  }));
}

}  // namespace qv::art
