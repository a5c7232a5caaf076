// The interface atlas: 9-sliced buttons and panels (white ones for tinting
// and coloured ones), controls, white icons (64 x 64, tinted by the screens),
// the loading spinner, world-list art (buttons, pictures, stars) and
// backdrops.

#include <cmath>

#include "tools/artgen/sprite_kit.h"
#include "tools/artgen/sprite_sets.h"

namespace qv::art {

namespace {

using namespace colours;

// Coordinates run from the middle of the canvas with y upwards, so this is the centre of a sprite
// and the pivot for its rings, stars and turned parts.
const V2 O{0.0f, 0.0f};

// Turns a length in pixels into canvas units, so that margins, strokes and highlights can be given
// in pixels on canvases of different sizes.
float Px(const Canvas& c, float n) { return c.Px() * n; }

// A sliced sprite of w x h pixels drawn in pixel-free units (64 per unit).
SpriteDef Sliced(std::string name, int w, int h, std::array<int, 4> border, std::function<void(Canvas&)> draw) {
  // Sizes become units at 64 pixels each: a 96 pixel button spans x from -0.75 to 0.75, and a
  // corner radius of 0.36 is about 23 pixels.
  SpriteDef d = PixelSprite(std::move(name), w, h, std::move(draw));
  // The order is left, bottom, right, top, in pixels. Each border has to be wider than the margin
  // plus the corner radius it holds, or the curve reaches the stretched middle and is distorted.
  d.border = border;
  return d;
}

// Raised button: a lip below the face.
void RaisedButton(Canvas& c, Rgba face, Rgba lip, Rgba outline, float radius, float lipPx) {
  // Three layers are painted back to front, each covering most of the one before. With a 6 pixel
  // lip, counted from the lower edge of the sprite, the outline starts at 1 pixel, the lip colour
  // at 3 and the face at 9, which leaves 6 pixels of lip in view. The upper edges of lip and face
  // coincide.
  float hw = c.HalfWidth();
  float hh = c.HalfHeight();
  float lipU = Px(c, lipPx);
  float m = Px(c, 1.0f);
  Shape whole = Rect(-hw + m, -hh + m, hw - m, hh - m, radius);
  // Just the lower edge moves up by the lip. Left, right and top stay those of the whole shape, so
  // a different lip height leaves the outer size alone.
  Shape faceShape = Rect(-hw + m, -hh + m + lipU, hw - m, hh - m, radius);
  c.Fill(whole, outline);
  c.Fill(Offset(whole, -Px(c, 2.0f)), lip);
  c.Fill(Offset(faceShape, -Px(c, 2.0f)), face);
  Shape faceInner = Offset(faceShape, -Px(c, 2.0f));
  // Taking away a copy moved 3 pixels down leaves a thin bright strip along the upper edge of the
  // face. It must use the same inset as the face fill, or the strip would run over the outline.
  c.Fill(Subtract(faceInner, Translate(faceInner, {0.0f, -Px(c, 3.0f)})), WithAlpha(White, 0.35f));
}

void Panel(Canvas& c, Rgba fill, Rgba outline, float radius) {
  float hw = c.HalfWidth();
  float hh = c.HalfHeight();
  // The body stays 4 pixels clear of the sprite's edge to give the soft shadow some space. This
  // margin counts towards the slice border: 4 pixels plus a radius of 0.45 (28.8 pixels) is 32.8,
  // inside the 40 pixel borders of the large panels.
  float m = Px(c, 4.0f);
  Shape body = Rect(-hw + m, -hh + m, hw - m, hh - m, radius);
  // The shadow goes down before the body, moved 1.5 pixels lower, so that it shows round the edges
  // and a little more below.
  c.Glow(Translate(body, {0.0f, -Px(c, 1.5f)}), Px(c, 4.0f), WithAlpha(Black, 0.3f));
  c.Fill(body, outline);
  c.Fill(Offset(body, -Px(c, 2.0f)), fill);
}

// ---- Icon glyphs (white, within about 0.38 of the centre) --------------------------

Shape HeadAt(V2 tip, float degrees, float size) {
  // The triangle is built backwards from its tip: the middle of its base lies one size behind, and
  // the base reaches 0.75 of the size to each side. Callers therefore place the point itself, not
  // the centre of the head.
  V2 back = Polar(tip, size, degrees + 180.0f);
  return Polygon({tip, Polar(back, size * 0.75f, degrees + 90.0f), Polar(back, size * 0.75f, degrees - 90.0f)});
}

// Drawn pointing up at 0 degrees. Positive angles turn anticlockwise, so 90 gives left and -90
// gives right.
Shape ArrowGlyph(float degrees) {
  return Rotate(Union(Rect(-0.06f, -0.3f, 0.06f, 0.08f, 0.03f), Offset(Polygon({{0.0f, 0.3f}, {0.24f, 0.04f}, {-0.24f, 0.04f}}), 0.02f)),
                degrees);
}

// An arc of radius r from a0 to a1 degrees with a head along the tangent at one end. The direction
// is the end's angle plus 90 at a1 and minus 90 at a0, so the head leads away from the arc either
// way.
Shape CircularArrow(float a0, float a1, float r, bool headAtEnd) {
  float at = headAtEnd ? a1 : a0;
  float dir = headAtEnd ? at + 90.0f : at - 90.0f;
  // The tip lies 0.1 past the end of the arc and the head is 0.17 long, so its base sits 0.07 back
  // over the stroke and no gap opens. For an arc ending at 90 degrees with radius 0.22, the end is
  // (0, 0.22) and the tip (-0.1, 0.22).
  V2 tip = Polar(Polar(O, r, at), 0.1f, dir);
  return Union(Arc(O, r, 0.055f, a0, a1), HeadAt(tip, dir, 0.17f));
}

Shape Speaker() {
  // The box and the cone overlap by 0.02 in x, so no seam shows between them.
  return Union(Rect(-0.3f, -0.1f, -0.16f, 0.1f, 0.02f), Polygon({{-0.18f, 0.1f}, {0.02f, 0.26f}, {0.02f, -0.26f}, {-0.18f, -0.1f}}));
}

Shape Note() {
  // Each head is tilted about its own centre, passed as the pivot. Without it the turn would be
  // about the origin and would move the head away from its stem.
  Shape heads = Union(Rotate(Ellipse({-0.16f, -0.2f}, 0.1f, 0.075f), 25.0f, {-0.16f, -0.2f}),
                      Rotate(Ellipse({0.16f, -0.13f}, 0.1f, 0.075f), 25.0f, {0.16f, -0.13f}));
  Shape stems = Union(Rect(-0.09f, -0.2f, -0.04f, 0.24f), Rect(0.23f, -0.13f, 0.28f, 0.31f));
  // The beam climbs 0.07 from left to right, the same amount by which the right head and stem sit
  // higher than the left ones, and its corners meet the outer edges of the stems.
  Shape beam = Polygon({{-0.09f, 0.24f}, {0.28f, 0.31f}, {0.28f, 0.2f}, {-0.09f, 0.13f}});
  return Union({heads, stems, beam});
}

Shape Sparkles() {
  return Union(Star({-0.06f, 0.02f}, 0.3f, 0.08f, 4, 90.0f), Star({0.22f, 0.22f}, 0.13f, 0.04f, 4, 90.0f));
}

Shape Slash() { return Segment({-0.3f, -0.3f}, {0.3f, 0.3f}, 0.05f); }

// The glyph with a slash through it, with a gap cut around the slash.
Shape Crossed(const Shape& glyph) {
  // The slash is added after the wider copy of it has been cut out. Cutting last would remove the
  // slash as well.
  return Union(Subtract(glyph, Offset(Slash(), 0.05f)), Slash());
}

Shape Lock(bool open) {
  // The open shackle is moved 0.16 to the right, and the legs below have to follow the arc.
  // Closed, they sit at 0.15 plus or minus 0.05, so 0.1 to 0.2 on either side. Open, just the
  // outer one remains, at 0.16 + 0.15 plus or minus 0.05, so 0.26 to 0.36.
  Shape shackle = Arc({open ? 0.16f : 0.0f, 0.06f}, 0.15f, 0.05f, 0.0f, 180.0f);
  Shape legs = open ? Rect(0.26f, -0.02f, 0.36f, 0.07f) : Union(Rect(-0.2f, -0.02f, -0.1f, 0.07f), Rect(0.1f, -0.02f, 0.2f, 0.07f));
  // The keyhole, a circle with a slot below it, is cut out of the body, so the background shows
  // through.
  Shape body = Subtract(Rect(-0.26f, -0.32f, 0.26f, 0.02f, 0.05f),
                        Union(Circle({0.0f, -0.13f}, 0.05f), Rect(-0.02f, -0.24f, 0.02f, -0.13f)));
  return Union({shackle, legs, body});
}

Shape Gear() {
  std::vector<Shape> parts{Circle(O, 0.24f)};
  // Eight teeth at 45 degree steps close the circle. Each starts at 0.2, inside the disc of radius
  // 0.24, so it joins without a seam, and ends at 0.34.
  for (int i = 0; i < 8; ++i) parts.push_back(Rotate(Rect(-0.065f, 0.2f, 0.065f, 0.34f, 0.02f), 45.0f * static_cast<float>(i)));
  // The hole is cut after the parts are joined, so nothing added to the list can cover it.
  return Subtract(Union(parts), Circle(O, 0.1f));
}

Shape HeartShape(float s) {
  return Union({Circle({-0.12f * s, 0.06f * s}, 0.15f * s), Circle({0.12f * s, 0.06f * s}, 0.15f * s),
                Polygon({{-0.255f * s, 0.0f}, {0.255f * s, 0.0f}, {0.0f, -0.28f * s}})});
}

// An open-topped tray shared by the Upload and Download icons, so the two stay alike.
Shape Tray() { return Polyline({{-0.3f, -0.08f}, {-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, -0.08f}}, 0.05f); }

// Picks a glyph by exact, case-sensitive name. The shapes carry no colour; UiAtlasSprites fills
// them white. They are drawn in the units of a square sprite, which reaches 0.5 from the centre,
// so a new glyph has to stay well within that.
Shape IconGlyph(const std::string& n) {
  if (n == "Pause") return Union(Rect(-0.22f, -0.27f, -0.07f, 0.27f, 0.03f), Rect(0.07f, -0.27f, 0.22f, 0.27f, 0.03f));
  if (n == "Play") return Offset(Polygon({{-0.16f, -0.26f}, {-0.16f, 0.26f}, {0.26f, 0.0f}}), 0.03f);
  if (n == "Restart") return CircularArrow(-250.0f, 60.0f, 0.22f, true);
  // Two arcs of 140 degrees, half a turn apart, leave 40 degree gaps where the heads fit.
  if (n == "Refresh") return Union(CircularArrow(20.0f, 160.0f, 0.22f, true), CircularArrow(200.0f, 340.0f, 0.22f, true));
  if (n == "Rotate") return CircularArrow(-180.0f, 90.0f, 0.22f, true);
  if (n == "Home") {
    Shape roof = Offset(Polygon({{-0.34f, 0.02f}, {0.0f, 0.32f}, {0.34f, 0.02f}}), 0.02f);
    // The door is cut from slightly below the wall's lower edge (-0.31 against -0.3), so no sliver
    // is left across the threshold.
    Shape house = Subtract(Rect(-0.24f, -0.3f, 0.24f, 0.06f, 0.02f), Rect(-0.07f, -0.31f, 0.07f, -0.1f, 0.02f));
    return Union(roof, house);
  }
  if (n == "Settings") return Gear();
  if (n == "SoundOn") return Union({Speaker(), Arc({0.02f, 0.0f}, 0.14f, 0.04f, -50.0f, 50.0f), Arc({0.02f, 0.0f}, 0.27f, 0.04f, -50.0f, 50.0f)});
  if (n == "SoundOff") return Union({Speaker(), Segment({0.1f, -0.12f}, {0.32f, 0.12f}, 0.045f), Segment({0.1f, 0.12f}, {0.32f, -0.12f}, 0.045f)});
  if (n == "MusicOn") return Note();
  if (n == "MusicOff") return Crossed(Note());
  if (n == "EffectOn") return Sparkles();
  if (n == "EffectOff") return Crossed(Sparkles());
  if (n == "Lock") return Lock(false);
  if (n == "Unlock") return Lock(true);
  if (n == "Star") return Offset(Star(O, 0.33f, 0.15f, 5), 0.03f);
  // The star under the outline is a little smaller than the filled one (0.31 against 0.33),
  // because the stroke adds width outside its edge.
  if (n == "StarEmpty") return Outline(Offset(Star(O, 0.31f, 0.14f, 5), 0.03f), 0.04f);
  if (n == "ArrowUp") return ArrowGlyph(0.0f);
  if (n == "ArrowLeft") return ArrowGlyph(90.0f);
  if (n == "ArrowDown") return ArrowGlyph(180.0f);
  if (n == "ArrowRight") return ArrowGlyph(-90.0f);
  if (n == "Close") return Union(Box(O, {0.33f, 0.06f}, 0.05f, 45.0f), Box(O, {0.33f, 0.06f}, 0.05f, -45.0f));
  if (n == "Check") return Polyline({{-0.26f, 0.0f}, {-0.08f, -0.2f}, {0.28f, 0.2f}}, 0.065f);
  if (n == "Back") return Polyline({{0.1f, 0.26f}, {-0.14f, 0.0f}, {0.1f, -0.26f}}, 0.07f);
  if (n == "Next") return Polyline({{-0.1f, 0.26f}, {0.14f, 0.0f}, {-0.1f, -0.26f}}, 0.07f);
  if (n == "Search") return Union(Ring({-0.06f, 0.06f}, 0.17f, 0.05f), Segment({0.07f, -0.07f}, {0.28f, -0.28f}, 0.065f));
  // The shoulders are the upper half of an ellipse: the intersection drops whatever lies below y =
  // -0.3.
  if (n == "User")
    return Union(Circle({0.0f, 0.13f}, 0.14f), Intersect(Ellipse({0.0f, -0.3f}, 0.28f, 0.3f), Rect(-1.0f, -0.3f, 1.0f, 1.0f)));
  // The rectangle gives the cloud a flat base. Its lower edge at -0.19 is the lowest point of both
  // outer circles: -0.04 - 0.15 and -0.06 - 0.13.
  if (n == "Cloud")
    return Union({Circle({-0.14f, -0.04f}, 0.15f), Circle({0.06f, 0.06f}, 0.2f), Circle({0.22f, -0.06f}, 0.13f),
                  Rect(-0.14f, -0.19f, 0.22f, -0.04f)});
  if (n == "Upload") return Union(Tray(), Arrow({0.0f, 0.06f}, 0.5f, 0.05f, 0.17f, 0.2f));
  // The arrow is built pointing up as in Upload and then given a half turn. The pivot at y = 0.06
  // also moves its position from -0.06 to 0.18, higher above the tray.
  if (n == "Download") return Union(Tray(), Rotate(Arrow({0.0f, -0.06f}, 0.5f, 0.05f, 0.17f, 0.2f), 180.0f, {0.0f, 0.06f}));
  if (n == "Trash") {
    Shape bin = Subtract(Polygon({{-0.22f, 0.14f}, {0.22f, 0.14f}, {0.18f, -0.32f}, {-0.18f, -0.32f}}),
                         Union({Rect(-0.1f, -0.24f, -0.05f, 0.06f), Rect(-0.025f, -0.24f, 0.025f, 0.06f), Rect(0.05f, -0.24f, 0.1f, 0.06f)}));
    return Union({bin, Rect(-0.28f, 0.18f, 0.28f, 0.24f, 0.02f), Rect(-0.08f, 0.22f, 0.08f, 0.3f, 0.02f)});
  }
  // Drawn upright with the point down and a small gap between shaft and tip, which is easier to
  // measure, then turned 45 degrees clockwise so the point ends at the lower left.
  if (n == "Edit") {
    Shape pencil = Union(Rect(-0.06f, -0.16f, 0.06f, 0.3f, 0.02f), Polygon({{-0.06f, -0.2f}, {0.06f, -0.2f}, {0.0f, -0.34f}}));
    return Rotate(pencil, -45.0f);
  }
  // The front sheet's rectangle, grown by 0.04 on each side, is cut out of the back sheet, so the
  // back one seems to pass behind with a clear gap.
  if (n == "Copy")
    return Union(Outline(Rect(-0.26f, -0.3f, 0.1f, 0.12f, 0.04f), 0.035f),
                 Subtract(Outline(Rect(-0.1f, -0.12f, 0.26f, 0.3f, 0.04f), 0.035f), Rect(-0.3f, -0.34f, 0.14f, 0.16f, 0.06f)));
  if (n == "Plus") return Union(Rect(-0.3f, -0.06f, 0.3f, 0.06f, 0.03f), Rect(-0.06f, -0.3f, 0.06f, 0.3f, 0.03f));
  if (n == "Minus") return Rect(-0.3f, -0.06f, 0.3f, 0.06f, 0.03f);
  if (n == "Undo") return Union(Arc({0.04f, -0.04f}, 0.2f, 0.055f, -60.0f, 120.0f), HeadAt({-0.3f, 0.1f}, 200.0f, 0.17f));
  // The same numbers as Undo, mirrored. A change to one has to be made in the other for them to
  // remain a pair.
  if (n == "Redo") return MirrorX(Union(Arc({0.04f, -0.04f}, 0.2f, 0.055f, -60.0f, 120.0f), HeadAt({-0.3f, 0.1f}, 200.0f, 0.17f)));
  if (n == "Brush") {
    Shape brush = Union({Rect(-0.045f, -0.02f, 0.045f, 0.34f, 0.03f), Rect(-0.09f, -0.1f, 0.09f, -0.02f, 0.01f),
                         Offset(Polygon({{-0.09f, -0.12f}, {0.09f, -0.12f}, {0.04f, -0.32f}, {-0.06f, -0.3f}}), 0.01f)});
    return Rotate(brush, -35.0f);
  }
  // The window cut from the upper part leaves a hollow frame there and a solid block below.
  if (n == "Eraser") {
    Shape e = Subtract(Rect(-0.14f, -0.3f, 0.14f, 0.3f, 0.05f), Rect(-0.1f, -0.02f, 0.1f, 0.26f, 0.02f));
    return Rotate(e, -45.0f);
  }
  if (n == "Select") {
    std::vector<Shape> dashes;
    for (int i = 0; i < 4; ++i) {
      // Dashes are 0.09 long and repeat every 0.17. The lower and left rows start 0.08 later,
      // about half a step, so opposite sides are out of phase.
      float t = -0.3f + 0.17f * static_cast<float>(i);
      dashes.push_back(Rect(t, 0.27f, t + 0.09f, 0.33f));
      dashes.push_back(Rect(t + 0.08f, -0.33f, t + 0.17f, -0.27f));
      dashes.push_back(Rect(-0.33f, t + 0.08f, -0.27f, t + 0.17f));
      dashes.push_back(Rect(0.27f, t, 0.33f, t + 0.09f));
    }
    return Union(dashes);
  }
  if (n == "Move") {
    std::vector<Shape> parts{Rect(-0.3f, -0.035f, 0.3f, 0.035f), Rect(-0.035f, -0.3f, 0.035f, 0.3f)};
    // The tips lie 0.36 out in four directions. With a length of 0.15 the heads begin at 0.21,
    // over the bars that run to 0.3.
    for (int i = 0; i < 4; ++i) parts.push_back(HeadAt(Polar(O, 0.36f, 90.0f * static_cast<float>(i)), 90.0f * static_cast<float>(i), 0.15f));
    return Union(parts);
  }
  if (n == "FlipHorizontal" || n == "FlipVertical") {
    // A solid triangle and an outlined mirror image stand on either side of a dashed axis. The
    // vertical version is the same drawing turned a quarter clockwise, which puts the solid one on
    // top.
    std::vector<Shape> parts{Offset(Polygon({{-0.08f, 0.24f}, {-0.08f, -0.24f}, {-0.32f, -0.24f}}), 0.015f),
                             Outline(Polygon({{0.08f, 0.24f}, {0.08f, -0.24f}, {0.32f, -0.24f}}), 0.03f)};
    for (int i = 0; i < 4; ++i) {
      float y = -0.32f + 0.18f * static_cast<float>(i);
      parts.push_back(Rect(-0.02f, y, 0.02f, y + 0.1f));
    }
    Shape s = Union(parts);
    return n == "FlipVertical" ? Rotate(s, -90.0f) : s;
  }
  if (n == "Grid") {
    std::vector<Shape> lines;
    // Four lines each way make three by three cells. The lines run to 0.325, the outermost
    // position 0.3 plus half a line width, so the corners are square.
    for (float t : {-0.3f, -0.1f, 0.1f, 0.3f}) {
      lines.push_back(Rect(t - 0.025f, -0.325f, t + 0.025f, 0.325f));
      lines.push_back(Rect(-0.325f, t - 0.025f, 0.325f, t + 0.025f));
    }
    return Union(lines);
  }
  if (n == "Save")
    return Subtract(Rect(-0.3f, -0.3f, 0.3f, 0.3f, 0.05f),
                    Union({Rect(-0.16f, 0.1f, 0.12f, 0.24f, 0.02f), Rect(-0.18f, -0.22f, 0.18f, -0.02f, 0.02f)}));
  if (n == "Info")
    return Union({Subtract(Circle(O, 0.33f), Circle(O, 0.27f)), Circle({0.0f, 0.15f}, 0.045f), Rect(-0.035f, -0.18f, 0.035f, 0.06f, 0.02f)});
  if (n == "Trophy") {
    // The clip cuts the ellipse off at y = 0.3, which gives the cup a flat rim, while its rounded
    // bottom at -0.14 overlaps the stem.
    Shape cup = Intersect(Ellipse({0.0f, 0.16f}, 0.2f, 0.3f), Rect(-1.0f, -0.2f, 1.0f, 0.3f));
    return Union({cup, Ring({-0.2f, 0.16f}, 0.09f, 0.03f), Ring({0.2f, 0.16f}, 0.09f, 0.03f), Rect(-0.04f, -0.2f, 0.04f, -0.1f),
                  Rect(-0.16f, -0.3f, 0.16f, -0.2f, 0.02f)});
  }
  if (n == "Menu")
    return Union({Rect(-0.3f, 0.14f, 0.3f, 0.24f, 0.04f), Rect(-0.3f, -0.05f, 0.3f, 0.05f, 0.04f), Rect(-0.3f, -0.24f, 0.3f, -0.14f, 0.04f)});
  if (n == "Heart") return HeartShape(1.2f);
  if (n == "Palette")
    return Subtract(Ellipse({0.0f, 0.0f}, 0.34f, 0.3f), Union({Circle({-0.14f, 0.1f}, 0.05f), Circle({0.02f, 0.16f}, 0.05f),
                                                                 Circle({0.17f, 0.06f}, 0.05f), Circle({0.08f, -0.14f}, 0.08f)}));
  if (n == "Picker")
    return Rotate(Union({Rect(-0.03f, -0.3f, 0.03f, 0.06f, 0.02f), Rect(-0.07f, 0.06f, 0.07f, 0.16f, 0.02f),
                         Rect(-0.04f, 0.16f, 0.04f, 0.3f, 0.04f)}), -45.0f);
  if (n == "Fill")
    return Union(Rotate(Subtract(Rect(-0.18f, -0.2f, 0.18f, 0.16f, 0.03f), Rect(-0.13f, 0.04f, 0.13f, 0.2f)), -30.0f),
                 Union(Circle({0.26f, -0.2f}, 0.07f), Polygon({{0.26f, -0.04f}, {0.2f, -0.17f}, {0.32f, -0.17f}})));
  // The tick is cut out of the shield instead of drawn on it, since a glyph has a single colour.
  if (n == "Shield") {
    Shape shield = Polygon({{-0.27f, 0.24f}, {0.0f, 0.33f}, {0.27f, 0.24f}, {0.22f, -0.08f}, {0.0f, -0.33f}, {-0.22f, -0.08f}});
    return Subtract(shield, Polyline({{-0.12f, 0.0f}, {-0.03f, -0.1f}, {0.14f, 0.1f}}, 0.045f));
  }
  // The curved parallels are pieces of large circles centred above and below the globe, clipped to
  // its disc. The lower circle peaks at -0.42 + 0.56 = 0.14 and the upper one mirrors it at -0.14.
  if (n == "Globe")
    return Union({Ring(O, 0.3f, 0.035f), Outline(Ellipse(O, 0.13f, 0.3f), 0.03f), Rect(-0.3f, -0.03f, 0.3f, 0.03f),
                  Intersect(Outline(Circle({0.0f, -0.42f}, 0.56f), 0.025f), Circle(O, 0.3f)),
                  Intersect(Outline(Circle({0.0f, 0.42f}, 0.56f), 0.025f), Circle(O, 0.3f))});
  if (n == "Video")
    return Subtract(Rect(-0.34f, -0.24f, 0.34f, 0.24f, 0.07f), Offset(Polygon({{-0.08f, -0.12f}, {-0.08f, 0.12f}, {0.13f, 0.0f}}), 0.01f));
  if (n == "List") {
    std::vector<Shape> parts;
    for (float y : {0.2f, 0.0f, -0.2f}) {
      parts.push_back(Circle({-0.26f, y}, 0.05f));
      parts.push_back(Rect(-0.14f, y - 0.04f, 0.32f, y + 0.04f, 0.03f));
    }
    return Union(parts);
  }
  if (n == "Crown")
    return Offset(Polygon({{-0.3f, -0.22f}, {0.3f, -0.22f}, {0.32f, 0.2f}, {0.15f, 0.02f}, {0.0f, 0.28f}, {-0.15f, 0.02f}, {-0.32f, 0.2f}}), 0.02f);
  if (n == "Store")
    return Union(Subtract(Rect(-0.26f, -0.3f, 0.26f, 0.12f, 0.04f), Rect(-0.3f, 0.0f, 0.3f, 0.02f)),
                 Arc({0.0f, 0.12f}, 0.12f, 0.035f, 0.0f, 180.0f));
  if (n == "Flag")
    return Union(Rect(-0.26f, -0.34f, -0.2f, 0.32f, 0.02f), Polygon({{-0.2f, 0.3f}, {0.28f, 0.2f}, {-0.2f, 0.02f}}));
  if (n == "Clock")
    return Union({Ring(O, 0.3f, 0.045f), Rect(-0.03f, -0.02f, 0.03f, 0.2f, 0.02f), Rect(-0.02f, -0.03f, 0.16f, 0.03f, 0.02f)});
  if (n == "Skip")
    return Union({Polygon({{-0.3f, -0.24f}, {-0.3f, 0.24f}, {-0.02f, 0.0f}}), Polygon({{-0.04f, -0.24f}, {-0.04f, 0.24f}, {0.24f, 0.0f}}),
                  Rect(0.24f, -0.24f, 0.3f, 0.24f)});
  // A name with no branch above gets a small dot instead of an error, so a misspelt name shows up
  // in the picture and not in the build.
  return Circle(O, 0.1f);
}

// The names that become icon sprites, in atlas list order. Each has to match a branch of IconGlyph
// letter for letter. To add an icon, extend both: a branch without an entry here yields no sprite,
// and an entry without a branch yields the dot.
const char* const IconNames[] = {
    "Pause", "Play", "Restart", "Refresh", "Rotate", "Home", "Settings", "SoundOn", "SoundOff", "MusicOn", "MusicOff",
    "EffectOn", "EffectOff", "Lock", "Unlock", "Star", "StarEmpty", "ArrowUp", "ArrowLeft", "ArrowDown", "ArrowRight",
    "Close", "Check", "Back", "Next", "Search", "User", "Cloud", "Upload", "Download", "Trash", "Edit", "Copy", "Plus",
    "Minus", "Undo", "Redo", "Brush", "Eraser", "Select", "Move", "FlipHorizontal", "FlipVertical", "Grid", "Save",
    "Info", "Trophy", "Menu", "Heart", "Palette", "Picker", "Fill", "Shield", "Globe", "Video", "List", "Crown",
    "Store", "Flag", "Clock", "Skip"};

// ---- World pictures (128 x 96, drawn in units of 64 pixels: x in [-1, 1]) --------

Shape Frame() { return Rect(-0.97f, -0.72f, 0.97f, 0.72f, 0.14f); }

// Has to run after the scene is painted. It erases everything outside the rounded frame, which is
// why the scenes may let hills, ground and sea run past the edge, and then draws a dark rim with a
// pale line just inside it.
void FinishPicture(Canvas& c) {
  c.Erase(Subtract(Rect(-2.0f, -2.0f, 2.0f, 2.0f), Frame()));
  c.Fill(Outline(Offset(Frame(), -Px(c, 1.0f)), Px(c, 1.0f)), Ink);
  c.Fill(Outline(Offset(Frame(), -Px(c, 3.0f)), Px(c, 1.0f)), WithAlpha(White, 0.35f));
}

// The gradient's ends are the frame's upper and lower edges, so the full range of colour is
// visible. It fills the whole frame, so a scene has to call it first.
void Sky(Canvas& c, Rgba top, Rgba bottom) {
  c.Fill(Frame(), Linear({0.0f, 0.72f}, top, {0.0f, -0.72f}, bottom));
}

// Scatters 24 stars between yMin and 0.7 with a small linear congruential generator. The same seed
// gives the same sky on each run, and overflow is harmless because unsigned arithmetic wraps.
void StarsIn(Canvas& c, float yMin, uint32_t seed) {
  for (int i = 0; i < 24; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The remainder 0 to 999 is mapped to x from -0.95 to just under 0.95. The seed is stepped
    // again before y is taken, so the two are not the same number.
    float x = static_cast<float>(seed % 1000u) / 1000.0f * 1.9f - 0.95f;
    seed = seed * 1664525u + 1013904223u;
    float y = yMin + static_cast<float>(seed % 1000u) / 1000.0f * (0.7f - yMin);
    // Every fourth star is larger and every third is fully opaque. The two cycles differ, so size
    // and brightness do not go together.
    c.Fill(Circle({x, y}, (i % 4 == 0) ? 0.022f : 0.012f), WithAlpha(White, (i % 3 == 0) ? 1.0f : 0.6f));
  }
}

using Picture = void (*)(Canvas&);

void World1(Canvas& c) {  // meadows
  Sky(c, Rgb8(110, 200, 250), Rgb8(200, 240, 255));
  c.Glow(Circle({0.6f, 0.4f}, 0.14f), 0.12f, Rgb8(255, 240, 150, 0.8f));
  c.Fill(Circle({0.6f, 0.4f}, 0.14f), Rgb8(255, 226, 80));
  // The hills are ellipses centred low in the picture. Just their upper parts show, and
  // FinishPicture trims the rest at the frame.
  Body(c, Ellipse({-0.5f, -0.6f}, 0.8f, 0.5f), Rgb8(110, 200, 90), Rgb8(50, 130, 60), 2.0f, 0.3f, 0.0f);
  Body(c, Ellipse({0.55f, -0.75f}, 0.9f, 0.5f), Rgb8(80, 180, 80), Rgb8(40, 120, 50), 2.0f, 0.3f, 0.0f);
  for (float x : {-0.28f, -0.12f}) Body(c, Rect(x, -0.38f, x + 0.15f, -0.23f, 0.02f), Rgb8(160, 120, 80), Rgb8(90, 60, 40), 1.5f);
  c.Fill(Circle({-0.7f, -0.14f}, 0.06f), White);
}

void World2(Canvas& c) {  // forest
  Sky(c, Rgb8(120, 190, 160), Rgb8(220, 240, 200));
  for (int i = 0; i < 7; ++i) {
    float x = -0.95f + 0.32f * static_cast<float>(i);
    // (i * 5) % 3 runs 0, 2, 1 and repeats, so the tree heights go 0.55, 0.95, 0.75 and neighbours
    // differ.
    float h = 0.55f + 0.2f * static_cast<float>((i * 5) % 3);
    Rgba leaf = i % 2 ? Rgb8(40, 130, 80) : Rgb8(60, 160, 90);
    c.Fill(Rect(x - 0.03f, -0.72f, x + 0.03f, -0.4f), Rgb8(110, 80, 60));
    Body(c, Polygon({{x - 0.2f, -0.45f}, {x, -0.45f + h}, {x + 0.2f, -0.45f}}), leaf, Shade(leaf, 0.55f), 1.5f, 0.25f, 0.0f);
  }
  // Painted last to cover the feet of the trunks. They show between -0.55 and the leaves at -0.45.
  c.Fill(Rect(-1.0f, -0.8f, 1.0f, -0.55f), Rgb8(80, 150, 70));
}

void World3(Canvas& c) {  // sea and ice
  Sky(c, Rgb8(140, 210, 255), Rgb8(230, 248, 255));
  Body(c, Polygon({{-0.7f, -0.2f}, {-0.45f, 0.3f}, {-0.25f, 0.1f}, {-0.1f, -0.2f}}), Rgb8(240, 250, 255), Rgb8(120, 170, 210), 1.5f, 0.0f, 0.0f);
  Body(c, Polygon({{0.2f, -0.2f}, {0.45f, 0.12f}, {0.7f, -0.2f}}), Rgb8(225, 242, 255), Rgb8(120, 170, 210), 1.5f, 0.0f, 0.0f);
  // The sea starts at the line where the ice shapes end, y = -0.2, and comes after them so that it
  // covers the lower half of their border.
  c.Fill(Rect(-1.0f, -0.8f, 1.0f, -0.2f), Linear({0.0f, -0.2f}, Rgb8(40, 150, 220), {0.0f, -0.72f}, Rgb8(20, 90, 170)));
  // Two rows of five wave crests. The lower row, recognised by y below -0.4, is shifted 0.2, half
  // the spacing, so that the crests alternate.
  for (float y : {-0.34f, -0.52f})
    for (int i = 0; i < 5; ++i)
      c.Fill(Arc({-0.8f + 0.4f * static_cast<float>(i) + (y < -0.4f ? 0.2f : 0.0f), y}, 0.08f, 0.015f, 20.0f, 160.0f), WithAlpha(White, 0.7f));
}

void World4(Canvas& c) {  // desert
  Sky(c, Rgb8(255, 190, 110), Rgb8(255, 235, 180));
  c.Fill(Circle({-0.55f, 0.35f}, 0.16f), Rgb8(255, 245, 200));
  Body(c, Polygon({{0.0f, -0.35f}, {0.38f, 0.2f}, {0.76f, -0.35f}}), Rgb8(230, 180, 90), Rgb8(150, 100, 40), 1.5f, 0.0f, 0.0f);
  // A darker face laid over the right part of the pyramid. It shares the apex and the right
  // corner, and its edge at x = 0.46 makes the ridge.
  c.Fill(Polygon({{0.38f, 0.2f}, {0.76f, -0.35f}, {0.46f, -0.35f}}), Rgb8(200, 150, 70));
  Body(c, Ellipse({-0.4f, -0.75f}, 0.9f, 0.4f), Rgb8(245, 200, 110), Rgb8(180, 130, 60), 1.5f, 0.25f, 0.0f);
  Body(c, Ellipse({0.6f, -0.8f}, 0.7f, 0.35f), Rgb8(235, 185, 95), Rgb8(180, 130, 60), 1.5f, 0.25f, 0.0f);
}

void World5(Canvas& c) {  // night castle
  Sky(c, Rgb8(20, 30, 80), Rgb8(70, 70, 140));
  StarsIn(c, 0.0f, 5u);
  // The crescent is a disc with a slightly smaller disc, moved up and right, cut away.
  c.Fill(Subtract(Circle({0.55f, 0.38f}, 0.15f), Circle({0.62f, 0.44f}, 0.13f)), Rgb8(255, 240, 180));
  Rgba stone = Rgb8(50, 50, 90);
  // Towers, wall and roofs are joined before filling, so they form one silhouette without inner
  // edges.
  Shape castle = Union({Rect(-0.5f, -0.8f, 0.3f, -0.1f), Rect(-0.6f, -0.8f, -0.36f, 0.2f), Rect(0.18f, -0.8f, 0.42f, 0.28f),
                        Polygon({{-0.64f, 0.2f}, {-0.48f, 0.42f}, {-0.32f, 0.2f}}), Polygon({{0.14f, 0.28f}, {0.3f, 0.5f}, {0.46f, 0.28f}})});
  c.Fill(castle, stone);
  for (float x : {-0.52f, 0.26f, -0.15f}) c.Fill(Rect(x, -0.05f, x + 0.07f, 0.05f, 0.02f), Rgb8(255, 210, 90));
}

void World6(Canvas& c) {  // volcano
  Sky(c, Rgb8(120, 30, 40), Rgb8(240, 120, 60));
  Body(c, Polygon({{-0.9f, -0.8f}, {-0.15f, 0.2f}, {0.15f, 0.2f}, {0.9f, -0.8f}}), Rgb8(80, 50, 50), Rgb8(30, 20, 25), 1.5f, 0.0f, 0.0f);
  c.Fill(Polygon({{-0.13f, 0.18f}, {0.13f, 0.18f}, {0.06f, -0.1f}, {0.1f, -0.4f}, {-0.04f, -0.1f}}), Rgb8(255, 150, 40));
  // The glow follows the mountain and the lava, so it lights the crater's rim as well as the sky.
  c.Glow(Circle({0.0f, 0.25f}, 0.1f), 0.25f, Rgb8(255, 180, 60, 0.8f));
  for (V2 p : {V2{-0.2f, 0.45f}, V2{0.15f, 0.55f}, V2{0.3f, 0.38f}}) c.Fill(Circle(p, 0.035f), Rgb8(255, 200, 80));
}

void World7(Canvas& c) {  // space
  Sky(c, Rgb8(10, 10, 30), Rgb8(40, 20, 70));
  StarsIn(c, -0.7f, 17u);
  Body(c, Circle({0.1f, 0.0f}, 0.3f), Rgb8(230, 120, 180), Rgb8(120, 50, 100), 1.5f, 0.3f, 0.2f);
  // The ring goes behind the planet at the top and in front at the bottom. It is painted after the
  // planet, with the part that crosses the disc's upper half removed.
  c.Fill(Subtract(Outline(Ellipse({0.1f, 0.0f}, 0.55f, 0.12f), 0.025f), Intersect(Circle({0.1f, 0.0f}, 0.3f), Rect(-1.0f, 0.0f, 1.0f, 1.0f))),
         Rgb8(255, 220, 160));
}

void World8(Canvas& c) {  // clouds and rainbow
  Sky(c, Rgb8(255, 170, 210), Rgb8(255, 230, 240));
  const Rgba bands[] = {Rgb8(255, 90, 90), Rgb8(255, 170, 60), Rgb8(255, 230, 80), Rgb8(100, 210, 110), Rgb8(80, 170, 255), Rgb8(160, 110, 230)};
  // Each band is 0.07 further in than the last, from radius 0.9 to 0.55. The width value 0.036 is
  // just over half that step, so that no sky shows between the bands.
  for (int i = 0; i < 6; ++i) c.Fill(Arc({0.0f, -0.6f}, 0.9f - 0.07f * static_cast<float>(i), 0.036f, 0.0f, 180.0f), bands[i]);
  // The clouds are drawn after the rainbow to hide the cut ends of its arcs.
  for (V2 p : {V2{-0.62f, -0.52f}, V2{0.62f, -0.52f}}) {
    Shape cloud = Union({Circle(p, 0.16f), Circle({p.x - 0.16f, p.y - 0.04f}, 0.11f), Circle({p.x + 0.16f, p.y - 0.04f}, 0.12f)});
    Body(c, cloud, White, Rgb8(230, 170, 200), 1.5f, 0.0f, 0.1f);
  }
}

}  // namespace

// Returns the definitions in the order they are added. The draw functions that use loop variables
// or other locals capture copies, because they are handed over as std::function objects and may
// run after those locals are gone. A new one should do the same.
std::vector<SpriteDef> UiAtlasSprites() {
  std::vector<SpriteDef> out;

  // --- Buttons and panels (9-sliced; border = left, bottom, right, top) ------------
  struct Colour {
    // Added to the sprite names. The empty name marks the white set, which gives plain Button,
    // ButtonPressed and ButtonCircle.
    const char* name;
    Rgba face;
  };
  const Colour buttons[] = {{"", White},
                            {"Blue", Blue},
                            {"Green", Green},
                            {"Red", DeepRed},
                            {"Yellow", Rgb8(252, 200, 40)},
                            {"Orange", Rgb8(250, 150, 50)},
                            {"Purple", Purple},
                            {"Gray", Rgb8(150, 156, 170)}};
  for (const Colour& b : buttons) {
    Rgba face = b.face;
    // The white set takes fixed greys for lip and line; the other colours derive both from the
    // face by shading. The name is made a std::string first because comparing two char pointers
    // would compare addresses.
    bool white = std::string(b.name).empty();
    Rgba lip = white ? Grey(0.78f) : Shade(face, 0.72f);
    Rgba line = white ? Grey(0.55f) : Shade(face, 0.45f);
    std::string name = std::string("Button") + b.name;
    // The lower border is 36 against 30 on the other sides, 6 more for the 6 pixel lip. Change the
    // two together.
    out.push_back(Sliced(name, 96, 96, {30, 36, 30, 30}, [=](Canvas& c) { RaisedButton(c, face, lip, line, 0.36f, 6.0f); }));
    // Pressing keeps the outer shape and shrinks the lip from 6 to 2 pixels, so the lower edge of
    // the face sinks by 4 while the sprite's size stays put. The lower border shrinks by 4 to
    // match. Lip and line keep the unpressed colours.
    out.push_back(Sliced(name + "Pressed", 96, 96, {30, 32, 30, 30}, [=](Canvas& c) {
      RaisedButton(c, Shade(face, 0.92f), lip, line, 0.36f, 2.0f);
    }));
    out.push_back(SquareSprite("ButtonCircle" + std::string(b.name), 96, [=](Canvas& c) {
      c.Fill(Circle(O, 0.49f), line);
      c.Fill(Circle(O, 0.47f), lip);
      // The face is raised by 0.03 and has a radius of 0.44, so its top at 0.47 meets that of the
      // lip disc, while 0.06 of lip shows at the bottom.
      Shape faceDisc = Circle({0.0f, 0.03f}, 0.44f);
      c.Fill(faceDisc, face);
      c.Fill(Subtract(faceDisc, Translate(faceDisc, {0.0f, -0.03f})), WithAlpha(White, 0.35f));
    }));
  }
  out.push_back(Sliced("ButtonOutline", 96, 96, {30, 30, 30, 30}, [](Canvas& c) {
    c.Fill(Outline(Rect(-0.7f, -0.7f, 0.7f, 0.7f, 0.34f), Px(c, 2.5f)), White);
  }));
  out.push_back(Sliced("Panel", 128, 128, {40, 40, 40, 40}, [](Canvas& c) { Panel(c, Rgb8(247, 248, 252), Rgb8(190, 196, 214), 0.45f); }));
  out.push_back(Sliced("PanelDark", 128, 128, {40, 40, 40, 40}, [](Canvas& c) { Panel(c, Rgb8(40, 44, 62, 0.94f), Rgb8(20, 22, 32), 0.45f); }));
  // The house banner and video cards: a light panel (tinted by the cards)
  // with small corners, so a small card keeps its shape.
  out.push_back(Sliced("HouseCard", 64, 64, {16, 16, 16, 16}, [](Canvas& c) { Panel(c, Rgb8(247, 248, 252), Rgb8(190, 196, 214), 0.16f); }));
  out.push_back(Sliced("PanelWhite", 128, 128, {40, 40, 40, 40}, [](Canvas& c) { Panel(c, White, Grey(0.8f), 0.45f); }));
  out.push_back(Sliced("InputField", 64, 64, {20, 20, 20, 20}, [](Canvas& c) {
    Shape f = Rect(-0.47f, -0.47f, 0.47f, 0.47f, 0.2f);
    c.Fill(f, Rgb8(170, 176, 192));
    c.Fill(Offset(f, -Px(c, 2.0f)), White);
    Shape in = Offset(f, -Px(c, 2.0f));
    // The negative shift leaves a 3 pixel strip along the upper inner edge. In dark colour it
    // makes the field look sunk in, the reverse of the button's highlight.
    c.Fill(Subtract(in, Translate(in, {0.0f, Px(c, -3.0f)})), WithAlpha(Black, 0.08f));
  }));
  out.push_back(Sliced("Snackbar", 64, 64, {30, 30, 30, 30}, [](Canvas& c) {
    // The radius is half the side, so the sprite is a plain disc. Stretching the few pixels
    // between the borders turns it into a pill.
    c.Fill(Rect(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f), Rgb8(36, 38, 52, 0.92f));
  }));
  out.push_back(Sliced("Shadow", 64, 64, {28, 28, 28, 28}, [](Canvas& c) {
    // The core reaches 0.15 and the glow 0.34 more, 0.49 in all, just inside the sprite's edge at
    // 0.5, so the shadow fades out before it would be cut off.
    c.Glow(Rect(-0.15f, -0.15f, 0.15f, 0.15f, 0.05f), 0.34f, WithAlpha(Black, 0.45f));
  }));
  // Left and right borders are zero, so the width scales as a whole and just the round ends are
  // protected. Their 5.8 pixel radius and the 1 pixel margin fit in the 8 pixel borders.
  out.push_back(Sliced("ScrollBar", 16, 48, {0, 8, 0, 8}, [](Canvas& c) { c.Fill(Rect(-0.09f, -0.36f, 0.09f, 0.36f, 0.09f), Grey(1.0f, 0.35f)); }));
  out.push_back(Sliced("ScrollHandle", 16, 48, {0, 8, 0, 8}, [](Canvas& c) { c.Fill(Rect(-0.09f, -0.36f, 0.09f, 0.36f, 0.09f), Grey(1.0f, 0.85f)); }));
  out.push_back(Sliced("Tab", 96, 64, {24, 4, 24, 24}, [](Canvas& c) {
    // The second rectangle squares off the lower corners that the first one rounds, so a tab sits
    // flush on what is below it. This is why the lower border needs just 4 pixels.
    c.Fill(Union(Rect(-0.72f, -0.5f, 0.72f, 0.46f, 0.3f), Rect(-0.72f, -0.5f, 0.72f, 0.0f)), Rgb8(200, 206, 222));
  }));
  out.push_back(Sliced("TabSelected", 96, 64, {24, 4, 24, 24}, [](Canvas& c) {
    c.Fill(Union(Rect(-0.72f, -0.5f, 0.72f, 0.46f, 0.3f), Rect(-0.72f, -0.5f, 0.72f, 0.0f)), White);
    // The blue bar lies within the 24 pixel upper border, so it keeps its thickness when the tab
    // grows taller.
    c.Fill(Rect(-0.5f, 0.38f, 0.5f, 0.44f, 0.03f), Blue);
  }));
  // The rectangle is far larger than the 8 pixel canvas, so each pixel is fully covered and no
  // soft edge appears when the sprite is stretched.
  out.push_back(PixelSprite("White", 8, 8, [](Canvas& c) { c.Fill(Rect(-1.0f, -1.0f, 1.0f, 1.0f), White); }));
  out.push_back(PixelSprite("Dimmer", 8, 8, [](Canvas& c) { c.Fill(Rect(-1.0f, -1.0f, 1.0f, 1.0f), White); }));
  out.push_back(PixelSprite("Divider", 8, 2, [](Canvas& c) { c.Fill(Rect(-1.0f, -1.0f, 1.0f, 1.0f), Grey(0.82f)); }));

  // --- Controls ---------------------------------------------------------------------
  auto toggle = [](Canvas& c, bool on) {
    Shape track = Rect(-0.7f, -0.3f, 0.7f, 0.3f, 0.3f);
    Rgba colour = on ? Green : Rgb8(170, 176, 192);
    Body(c, track, colour, Shade(colour, 0.6f), 2.0f, 0.0f, 0.15f);
    // The knob is centred where the track's round end is centred, 0.7 - 0.3 = 0.4, so a gap of
    // 0.05 follows the curve evenly.
    Shape knob = Circle({on ? 0.4f : -0.4f, 0.0f}, 0.25f);
    Body(c, knob, White, Grey(0.6f), 1.5f, 0.0f, 0.12f);
  };
  // The capture copies the toggle helper into the draw function, so it does not depend on this
  // function's local variable.
  out.push_back(PixelSprite("ToggleOn", 96, 48, [=](Canvas& c) { toggle(c, true); }));
  out.push_back(PixelSprite("ToggleOff", 96, 48, [=](Canvas& c) { toggle(c, false); }));
  out.push_back(SquareSprite("Checkbox", 48, [](Canvas& c) {
    Body(c, Rect(-0.44f, -0.44f, 0.44f, 0.44f, 0.12f), White, Rgb8(150, 156, 170), 2.0f, 0.0f, 0.08f);
  }));
  out.push_back(SquareSprite("CheckboxOn", 48, [](Canvas& c) {
    Body(c, Rect(-0.44f, -0.44f, 0.44f, 0.44f, 0.12f), Green, GreenBorder, 2.0f, 0.25f, 0.1f);
    c.Fill(Polyline({{-0.24f, 0.0f}, {-0.07f, -0.17f}, {0.25f, 0.17f}}, 0.07f), White);
  }));
  out.push_back(Sliced("LevelButton", 112, 112, {36, 40, 36, 36}, [](Canvas& c) {
    RaisedButton(c, Rgb8(255, 250, 238), Rgb8(222, 196, 150), Rgb8(150, 120, 80), 0.34f, 7.0f);
  }));
  out.push_back(Sliced("LevelButtonLocked", 112, 112, {36, 40, 36, 36}, [](Canvas& c) {
    RaisedButton(c, Rgb8(200, 204, 214), Rgb8(160, 164, 176), Rgb8(110, 114, 128), 0.34f, 7.0f);
  }));
  out.push_back(Sliced("LevelHighlight", 112, 112, {40, 40, 40, 40}, [](Canvas& c) {
    Shape ring = Outline(Rect(-0.72f, -0.72f, 0.72f, 0.72f, 0.34f), Px(c, 3.0f));
    // The glow comes first, and the solid ring then covers its middle and stays crisp.
    c.Glow(ring, Px(c, 6.0f), WithAlpha(Yellow, 0.7f));
    c.Fill(ring, Yellow);
  }));
  // The keyboard focus: a gold band edged in ink, so it reads on the night
  // backdrop, on the light panels and on every button colour alike.
  const Rgba focusGold = Rgb8(255, 204, 60);
  const Rgba focusInk = Rgb8(24, 20, 40);
  out.push_back(Sliced("FocusRing", 112, 112, {40, 40, 40, 40}, [=](Canvas& c) {
    Shape outer = Rect(-0.8f, -0.8f, 0.8f, 0.8f, 0.4f);
    // The wider ink stroke has to come first. The narrower gold one follows the same path and
    // leaves ink visible along both of its edges.
    c.Fill(Outline(outer, Px(c, 3.5f)), focusInk);
    c.Fill(Outline(outer, Px(c, 2.0f)), focusGold);
  }));
  out.push_back(SquareSprite("FocusRingCircle", 96, [=](Canvas& c) {
    c.Fill(Ring(O, 0.45f, 0.045f), focusInk);
    c.Fill(Ring(O, 0.45f, 0.028f), focusGold);
  }));

  // --- Icons -------------------------------------------------------------------------
  for (const char* n : IconNames) {
    std::string name = n;
    // The prefix keeps icons apart from other sprites: the white IconHeart made here and the
    // coloured Heart added next are two different sprites.
    out.push_back(SquareSprite("Icon" + name, 64, [name](Canvas& c) { c.Fill(IconGlyph(name), White); }));
  }
  out.push_back(SquareSprite("Heart", 64, [](Canvas& c) {
    Shape h = HeartShape(1.3f);
    Body(c, h, Rgb8(245, 70, 100), Rgb8(150, 30, 60), 2.0f, 0.35f, 0.15f, 3.0f);
  }));
  out.push_back(SquareSprite("LoadingIcon", 128, [](Canvas& c) {
    // A ring whose opacity fades round its circumference, with a bright head.
    const int steps = 36;
    for (int i = 0; i < steps; ++i) {
      // Thirty-six arcs at 10 degree steps make the full turn, starting at the top and going
      // anticlockwise. Each is 10.5 degrees long, so it overlaps the next by half a degree and no
      // hairline gaps appear.
      float a0 = 90.0f + 10.0f * static_cast<float>(i);
      // The value is squared below, so the tail thins out quickly: opacity is 1 at step 0 and 0.25
      // at step 18. The trail lies anticlockwise of the head, which suits a clockwise spin.
      float alpha = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
      c.Fill(Arc(O, 0.36f, 0.075f, a0, a0 + 10.5f), Grey(1.0f, alpha * alpha));
    }
    // A disc as wide as the stroke rounds off the bright end at the top.
    c.Fill(Circle(Polar(O, 0.36f, 90.0f), 0.075f), White);
  }));
  for (const char* n : {"TutorialLeft", "TutorialRight"}) {
    bool left = std::string(n) == "TutorialLeft";
    out.push_back(SquareSprite(n, 128, [left](Canvas& c) {
      Shape pad = Rect(-0.44f, -0.44f, 0.44f, 0.44f, 0.14f);
      c.Fill(pad, Grey(1.0f, 0.18f));
      c.Fill(Outline(Offset(pad, -0.01f), 0.012f), Grey(1.0f, 0.6f));
      // The arrow is built pointing up and turned about its own position, so both directions stay
      // centred on the same spot of the pad.
      Shape arrow = Rotate(Arrow({0.0f, 0.06f}, 0.5f, 0.07f, 0.2f, 0.22f), left ? 90.0f : -90.0f, {0.0f, 0.06f});
      c.Fill(arrow, White);
      c.Fill(Ring({0.0f, -0.28f}, 0.07f, 0.02f), Grey(1.0f, 0.8f));
    }));
  }

  // --- World list ---------------------------------------------------------------------
  struct WorldColour {
    const char* name;
    Rgba face;
  };
  for (WorldColour w : {WorldColour{"Brown", Rgb8(196, 140, 90)}, WorldColour{"Green", Rgb8(96, 186, 96)},
                        WorldColour{"Blue", Rgb8(70, 160, 230)}, WorldColour{"Gray", Rgb8(150, 156, 172)}}) {
    Rgba face = w.face;
    // The lower border is wider than the rest to take in the 10 pixel lip.
    out.push_back(Sliced(std::string("WorldButton") + w.name, 192, 192, {56, 64, 56, 56}, [face](Canvas& c) {
      RaisedButton(c, face, Shade(face, 0.7f), Shade(face, 0.42f), 0.5f, 10.0f);
      // The inner line sits higher than the middle (-1.1 to 1.3), so it frames the raised face and
      // not the face and lip together. Its corners fall inside the slice borders and keep their
      // shape.
      Shape inner = Rect(-1.2f, -1.1f, 1.2f, 1.3f, 0.34f);
      c.Fill(Outline(inner, Px(c, 1.5f)), WithAlpha(White, 0.3f));
    }));
  }
  const Picture pictures[] = {World1, World2, World3, World4, World5, World6, World7, World8};
  // The table index is one less than the number in the name, so World1 is entry 0. The bound is
  // written out and has to change with the table.
  for (int i = 0; i < 8; ++i) {
    Picture p = pictures[i];
    out.push_back(PixelSprite("World" + std::to_string(i + 1), 128, 96, [p](Canvas& c) {
      // The scene comes first, since FinishPicture trims what the scene paints beyond the frame.
      p(c);
      FinishPicture(c);
    }));
  }
  out.push_back(SquareSprite("WorldStarFill", 64, [](Canvas& c) {
    // Growing the star by 0.03 softens its points. WorldStarEmpty uses the same numbers, so a
    // filled star covers an empty one exactly.
    Shape s = Offset(Star(O, 0.42f, 0.19f, 5), 0.03f);
    Body(c, s, Gold, Shade(OrangeBorder, 0.85f), 2.0f, 0.45f, 0.15f, 3.0f);
  }));
  out.push_back(SquareSprite("WorldStarEmpty", 64, [](Canvas& c) {
    Shape s = Offset(Star(O, 0.42f, 0.19f, 5), 0.03f);
    Body(c, s, Rgb8(110, 100, 90, 0.55f), Rgb8(80, 70, 60), 2.0f, 0.0f, 0.0f);
  }));
  out.push_back(SquareSprite("StarBig", 128, [](Canvas& c) {
    Shape s = Offset(Star(O, 0.44f, 0.2f, 5), 0.03f);
    c.Fill(s, White);
  }));
  out.push_back(SquareSprite("StarBigOutline", 128, [](Canvas& c) {
    Shape s = Offset(Star(O, 0.44f, 0.2f, 5), 0.03f);
    // The outline runs 3 pixels inside the edge of the StarBig shape, so the two sprites line up
    // when laid over each other.
    c.Fill(Outline(Offset(s, -Px(c, 3.0f)), Px(c, 3.0f)), White);
  }));

  // --- Backdrops (stretched) ------------------------------------------------------------
  out.push_back(PixelSprite("Background", 16, 256, [](Canvas& c) {
    // At 64 pixels per unit, 256 pixels are 4 units, so the gradient from 2 to -2 spans the full
    // height. The rectangle is larger than the canvas so that no edge shows when it is stretched.
    c.Fill(Rect(-1.0f, -3.0f, 1.0f, 3.0f), Linear({0.0f, 2.0f}, Rgb8(56, 72, 120), {0.0f, -2.0f}, Rgb8(28, 32, 56)));
  }));
  out.push_back(SquareSprite("PreviewBackground", 64, [](Canvas& c) {
    // A square sprite measures 1 unit across whatever its pixel size, so here 0.5 each way reaches
    // the edges.
    c.Fill(Rect(-0.5f, -0.5f, 0.5f, 0.5f), Linear({0.0f, 0.5f}, Rgb8(60, 78, 124), {0.0f, -0.5f}, Rgb8(34, 40, 70)));
  }));
  return out;
}

}  // namespace qv::art
