/*
 * Builds shapes as closures that answer a signed distance, each paired with a bounding box.
 * Primitives measure from their own geometry, corner-based shapes such as the star and the arrow
 * hand a point list to Polygon, and combinators wrap copies of their operands and ask them at each
 * query. Captures are by value or shared, so a shape outlives the arguments it was made from.
 * Moving or turning a shape means moving the query point the opposite way.
 */
#include "tools/artgen/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace qv::art {

float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(Dot(a, a)); }
V2 Normalized(V2 a) {
  float l = Length(a);
  return l > 0.0f ? a * (1.0f / l) : V2{};
}
V2 Polar(V2 c, float r, float degrees) {
  float a = degrees * Pi / 180.0f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}
V2 Rotated(V2 a, float degrees) {
  float t = degrees * Pi / 180.0f;
  float c = std::cos(t);
  float s = std::sin(t);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

Bounds Bounds::Around(V2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
Bounds Bounds::Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
Bounds Bounds::United(const Bounds& o) const {
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}
Bounds Bounds::Intersected(const Bounds& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

namespace {

float SegmentDistance(V2 p, V2 a, V2 b) {
  V2 pa = p - a;
  V2 ba = b - a;
  float den = Dot(ba, ba);
  // h is where p projects onto the segment, held to 0..1 so that points past an end measure to
  // that end. When a equals b it stays 0 and the result is the distance to a.
  float h = den > 0.0f ? std::clamp(Dot(pa, ba) / den, 0.0f, 1.0f) : 0.0f;
  return Length(pa - ba * h);
}

Bounds PointsBounds(const std::vector<V2>& pts) {
  Bounds b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (V2 p : pts) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Normalises an angle in degrees into [0, 360).
float Wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

Shape Circle(V2 c, float r) {
  return {[c, r](V2 p) { return Length(p - c) - r; }, Bounds::Around(c, r, r)};
}

Shape Ellipse(V2 c, float rx, float ry) {
  float m = std::min(rx, ry);
  return {[c, rx, ry, m](V2 p) {
            V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
            // Scaling by the smaller radius keeps the zero line exact but can underestimate
            // outside it: with radii 0.4 and 0.2, a point at x = 0.8 gives (2 - 1) * 0.2 = 0.2,
            // not 0.4.
            return (Length(q) - 1.0f) * m;
          },
          Bounds::Around(c, rx, ry)};
}

Shape Box(V2 c, V2 half, float radius, float degrees) {
  float ext = Length(half);
  Bounds b = degrees == 0.0f ? Bounds::Around(c, half.x, half.y) : Bounds::Around(c, ext, ext);
  return {[c, half, radius, degrees](V2 p) {
            V2 q = p - c;
            if (degrees != 0.0f) q = Rotated(q, -degrees);
            // d is measured from a core box smaller by the radius on each side; taking the radius
            // off the result grows it back with round corners.
            V2 d{std::fabs(q.x) - half.x + radius, std::fabs(q.y) - half.y + radius};
            V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
          },
          b};
}

Shape Rect(float x0, float y0, float x1, float y1, float radius) {
  return Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {std::fabs(x1 - x0) * 0.5f, std::fabs(y1 - y0) * 0.5f},
             radius);
}

Shape Polygon(std::vector<V2> pts) {
  Bounds b = PointsBounds(pts);
  // The bounds are taken first because the points are moved away here. Copies of the shape share
  // this one list.
  auto shared = std::make_shared<const std::vector<V2>>(std::move(pts));
  return {[shared](V2 p) {
            const std::vector<V2>& v = *shared;
            size_t n = v.size();
            // Reads the first point unchecked, so the list must not be empty. d stays squared
            // until the end, which saves a root per edge.
            float d = Dot(p - v[0], p - v[0]);
            float s = 1.0f;
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
              V2 e = v[j] - v[i];
              V2 w = p - v[i];
              float den = Dot(e, e);
              float h = den > 0.0f ? std::clamp(Dot(w, e) / den, 0.0f, 1.0f) : 0.0f;
              V2 bb = w - e * h;
              d = std::min(d, Dot(bb, bb));
              bool c1 = p.y >= v[i].y;
              bool c2 = p.y < v[j].y;
              bool c3 = e.x * w.y > e.y * w.x;
              // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
              // inside. The y test is half open (>= one end, < the other), which keeps a corner
              // shared by two edges from counting twice.
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
          },
          b};
}

Shape Segment(V2 a, V2 b, float hw) {
  Bounds bb = PointsBounds({a, b}).Grown(hw);
  return {[a, b, hw](V2 p) { return SegmentDistance(p, a, b) - hw; }, bb};
}

Shape Polyline(const std::vector<V2>& pts, float hw) {
  Bounds bb = PointsBounds(pts).Grown(hw);
  auto shared = std::make_shared<const std::vector<V2>>(pts);
  return {[shared, hw](V2 p) {
            const std::vector<V2>& v = *shared;
            // With fewer than two points no segment lowers this, and every point reads as far
            // outside.
            float d = std::numeric_limits<float>::max();
            for (size_t i = 1; i < v.size(); ++i) d = std::min(d, SegmentDistance(p, v[i - 1], v[i]));
            return d - hw;
          },
          bb};
}

Shape Ring(V2 c, float r, float hw) {
  return {[c, r, hw](V2 p) { return std::fabs(Length(p - c) - r) - hw; }, Bounds::Around(c, r + hw, r + hw)};
}

Shape Arc(V2 c, float r, float hw, float a0, float a1) {
  V2 e0 = Polar(c, r, a0);
  V2 e1 = Polar(c, r, a1);
  float span = a1 - a0;
  return {[c, r, hw, a0, span, e0, e1](V2 p) {
            V2 q = p - c;
            float ang = std::atan2(q.y, q.x) * 180.0f / Pi;
            // Angles are measured from a0, so arcs may pass 360: from 120 to 390 the span is 270,
            // and a point at 30 degrees wraps from -90 to 270 and still counts. Beyond the span
            // the nearer round end decides.
            if (Wrap360(ang - a0) <= span) return std::fabs(Length(q) - r) - hw;
            return std::min(Length(p - e0), Length(p - e1)) - hw;
          },
          Bounds::Around(c, r + hw, r + hw)};
}

Shape Star(V2 c, float outer, float inner, int points, float first) {
  std::vector<V2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = first + static_cast<float>(i) * 180.0f / static_cast<float>(points);
    pts.push_back(Polar(c, (i % 2 == 0) ? outer : inner, a));
  }
  return Polygon(std::move(pts));
}

Shape RegularPolygon(V2 c, float r, int corners, float first) {
  std::vector<V2> pts;
  for (int i = 0; i < corners; ++i)
    pts.push_back(Polar(c, r, first + static_cast<float>(i) * 360.0f / static_cast<float>(corners)));
  return Polygon(std::move(pts));
}

Shape Arrow(V2 c, float length, float shaftHw, float headHw, float headLength) {
  float y0 = c.y - length * 0.5f;
  float y1 = c.y + length * 0.5f;
  float yh = y1 - headLength;
  return Polygon({{c.x - shaftHw, y0},
                  {c.x + shaftHw, y0},
                  {c.x + shaftHw, yh},
                  {c.x + headHw, yh},
                  {c.x, y1},
                  {c.x - headHw, yh},
                  {c.x - shaftHw, yh}});
}

Shape Chevron(V2 tip, float halfSpan, float drop, float hw) {
  return Polyline({{tip.x - halfSpan, tip.y - drop}, tip, {tip.x + halfSpan, tip.y - drop}}, hw);
}

Shape HalfPlane(V2 p, V2 n) {
  V2 u = Normalized(n);
  // The unit normal makes the dot product a true distance. The plane itself has no end, so
  // Intersect relies on the other shape's box to narrow this one.
  return {[p, u](V2 q) { return Dot(q - p, u); }, Bounds{-8.0f, -8.0f, 8.0f, 8.0f}};
}

Shape Union(const Shape& a, const Shape& b) {
  return {[a, b](V2 p) { return std::min(a.sdf(p), b.sdf(p)); }, a.bounds.United(b.bounds)};
}

Shape Union(const std::vector<Shape>& shapes) {
  // Needs at least one shape.
  Bounds b = shapes.front().bounds;
  for (const Shape& s : shapes) b = b.United(s.bounds);
  return {[shapes](V2 p) {
            float d = std::numeric_limits<float>::max();
            for (const Shape& s : shapes) {
              // Skip shapes whose box is already farther than the best answer.
              const Bounds& bb = s.bounds;
              float dx = std::max({bb.x0 - p.x, 0.0f, p.x - bb.x1});
              float dy = std::max({bb.y0 - p.y, 0.0f, p.y - bb.y1});
              // The box distance is a lower bound for the shape's own, so with d = 0.1 a box 0.3
              // away cannot win. Once d is zero or negative nothing is skipped, since a later
              // shape may hold p deeper inside.
              if (dx * dx + dy * dy > d * d && d > 0.0f) continue;
              d = std::min(d, s.sdf(p));
            }
            return d;
          },
          b};
}

Shape Intersect(const Shape& a, const Shape& b) {
  return {[a, b](V2 p) { return std::max(a.sdf(p), b.sdf(p)); }, a.bounds.Intersected(b.bounds)};
}

Shape Subtract(const Shape& a, const Shape& b) {
  return {[a, b](V2 p) { return std::max(a.sdf(p), -b.sdf(p)); }, a.bounds};
}

Shape Offset(const Shape& a, float d) {
  return {[a, d](V2 p) { return a.sdf(p) - d; }, a.bounds.Grown(std::max(d, 0.0f))};
}

Shape Outline(const Shape& a, float hw) {
  return {[a, hw](V2 p) { return std::fabs(a.sdf(p)) - hw; }, a.bounds.Grown(hw)};
}

Shape Translate(const Shape& a, V2 d) {
  Bounds b{a.bounds.x0 + d.x, a.bounds.y0 + d.y, a.bounds.x1 + d.x, a.bounds.y1 + d.y};
  return {[a, d](V2 p) { return a.sdf(p - d); }, b};
}

Shape Rotate(const Shape& a, float degrees, V2 pivot) {
  std::vector<V2> corners{{a.bounds.x0, a.bounds.y0},
                          {a.bounds.x1, a.bounds.y0},
                          {a.bounds.x1, a.bounds.y1},
                          {a.bounds.x0, a.bounds.y1}};
  // The box around the turned corners holds the shape but may be loose: a unit square turned by 45
  // degrees gets a box 1.41 wide, and repeated turns can widen it further.
  for (V2& v : corners) v = pivot + Rotated(v - pivot, degrees);
  return {[a, degrees, pivot](V2 p) { return a.sdf(pivot + Rotated(p - pivot, -degrees)); },
          PointsBounds(corners)};
}

Shape MirrorX(const Shape& a, float axis) {
  // Mirroring swaps left and right, so each new side comes from the opposite old one: 0.1..0.3
  // about 0 becomes -0.3..-0.1.
  Bounds b{2.0f * axis - a.bounds.x1, a.bounds.y0, 2.0f * axis - a.bounds.x0, a.bounds.y1};
  return {[a, axis](V2 p) { return a.sdf({2.0f * axis - p.x, p.y}); }, b};
}

}  // namespace qv::art
