#pragma once
// Signed-distance shapes for the art generator. A shape answers the signed
// distance (in drawing units, negative inside) from any point to its outline
// and carries a conservative bounding box so that painting only visits the
// pixels it can touch.

#include <functional>
#include <vector>

namespace qv::art {

inline constexpr float Pi = 3.14159265358979f;

struct V2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline V2 operator*(float s, V2 a) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b);
float Length(V2 a);
V2 Normalized(V2 a);
// Point on the circle of radius r around c at an angle in degrees,
// counter-clockwise from the +x axis.
V2 Polar(V2 c, float r, float degrees);
// a turned counter-clockwise by degrees about the origin.
V2 Rotated(V2 a, float degrees);

struct Bounds {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  static Bounds Around(V2 c, float rx, float ry);
  Bounds Grown(float d) const;
  Bounds United(const Bounds& o) const;
  Bounds Intersected(const Bounds& o) const;
};

struct Shape {
  std::function<float(V2)> sdf;
  Bounds bounds;
  float Distance(V2 p) const { return sdf(p); }
};

// Primitives.
Shape Circle(V2 centre, float radius);
// Ellipse with semi-axes (rx, ry); the distance is approximate away from the outline.
Shape Ellipse(V2 centre, float rx, float ry);
// Rectangle with half extents, corner radius and a counter-clockwise turn in degrees.
Shape Box(V2 centre, V2 half, float cornerRadius = 0.0f, float degrees = 0.0f);
// Rectangle given by two corners.
Shape Rect(float x0, float y0, float x1, float y1, float cornerRadius = 0.0f);
// Any simple polygon (either winding).
Shape Polygon(std::vector<V2> points);
// Capsule of half width hw around the segment a-b (round ends).
Shape Segment(V2 a, V2 b, float hw);
// Polyline of capsules through the points.
Shape Polyline(const std::vector<V2>& points, float hw);
// Ring (annulus) of half width hw centred on radius r.
Shape Ring(V2 centre, float r, float hw);
// Part of a ring from angle a0 to a1 (degrees, counter-clockwise, a1 > a0) with round ends.
Shape Arc(V2 centre, float r, float hw, float a0, float a1);
// Star with n points, outer and inner radius, first point at the given angle.
Shape Star(V2 centre, float outer, float inner, int points, float firstPointDegrees = 90.0f);
// Regular polygon with n corners on radius r.
Shape RegularPolygon(V2 centre, float r, int corners, float firstCornerDegrees = 90.0f);
// Arrow pointing along +y: a triangular head on a shaft, centred at c.
Shape Arrow(V2 c, float length, float shaftHalfWidth, float headHalfWidth, float headLength);
// Chevron (open V turned to point up) of stroke half width hw.
Shape Chevron(V2 tip, float halfSpan, float drop, float hw);

// Everything on the side of the line through p opposite to the normal n
// (the normal points out of the shape); bounded to a large box.
Shape HalfPlane(V2 p, V2 n);

// Combinators.
Shape Union(const Shape& a, const Shape& b);
Shape Union(const std::vector<Shape>& shapes);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// Grown outwards by d (shrunk for negative d).
Shape Offset(const Shape& a, float d);
// The outline of a as a band of half width hw.
Shape Outline(const Shape& a, float hw);
Shape Translate(const Shape& a, V2 d);
// Turned counter-clockwise by degrees about a pivot.
Shape Rotate(const Shape& a, float degrees, V2 pivot = {});
// Mirrored across the vertical line x = axis.
Shape MirrorX(const Shape& a, float axis = 0.0f);

}  // namespace qv::art
