/*
 * Turns plain geometry into Box2D shapes and returns false for input Box2D cannot take, such as
 * non-finite numbers, tiny edges or radii and next to no area. A parallelogram is written straight
 * into the shape's fields, while loose points are welded, sorted and wrapped in their hull first.
 * The output is written only after the checks have passed, so a refused shape leaves it unchanged.
 */
#include "engine/physics/shape_buffer.h"

#include <array>
#include <cmath>

#include "engine/physics/box2d_convert.h"

namespace qv {

namespace {

// Box2D welds points closer than half the linear slop.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1.0e-4f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool SetParallelogram(b2PolygonShape& out, Vec2 center, Vec2 a, Vec2 b) {
    if (!Finite(center) || !Finite(a) || !Finite(b)) return false;
    // A mirrored frame reverses the winding; Box2D needs counter-clockwise.
    if (Vec2::Cross(a, b) < 0.0f) b = -b;
    // a and b are half edges, so the area is four times their cross product: (0.5, 0) and (0, 0.5)
    // give 4 * 0.25 = 1.
    const float area = 4.0f * Vec2::Cross(a, b);
    if (2.0f * a.Length() < b2_linearSlop || 2.0f * b.Length() < b2_linearSlop || area < kMinArea) return false;
    const std::array<Vec2, 4> v{center - a - b, center + a - b, center + a + b, center - a + b};
    out.m_count = 4;
    out.m_radius = b2_polygonRadius;
    out.m_centroid = ToB2(center);
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<size_t>(i);
        const Vec2 edge = v[(index + 1) % 4] - v[index];
        // Turning a counter-clockwise edge clockwise points it outwards: the bottom edge (1, 0)
        // gives (0, -1).
        b2Vec2 normal(edge.y, -edge.x);
        normal.Normalize();
        out.m_vertices[i] = ToB2(v[index]);
        out.m_normals[i] = normal;
    }
    return true;
}

bool SetConvexHull(b2PolygonShape& out, std::span<const Vec2> points) {
    if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    // Weld near-duplicates the way Box2D does, then take the hull (monotone chain).
    std::array<Vec2, b2_maxPolygonVertices> welded{};
    size_t count = 0;
    for (const Vec2 p : points) {
        if (!Finite(p)) return false;
        bool unique = true;
        for (size_t j = 0; j < count && unique; ++j) unique = (p - welded[j]).SqrLength() >= kWeldDistance * kWeldDistance;
        if (unique) welded[count++] = p;
    }
    if (count < 3) return false;
    // Insertion sort by x then y (at most 8 points).
    for (size_t i = 1; i < count; ++i) {
        const Vec2 p = welded[i];
        size_t j = i;
        for (; j > 0 && (p.x < welded[j - 1].x || (p.x == welded[j - 1].x && p.y < welded[j - 1].y)); --j) {
            welded[j] = welded[j - 1];
        }
        welded[j] = p;
    }
    std::array<Vec2, 2 * b2_maxPolygonVertices> hull{};
    size_t k = 0;
    // Positive when o, p, q turn left. The loops drop the middle point at zero too, so of (0, 0),
    // (1, 0), (2, 0) only the ends remain.
    auto turn = [](Vec2 o, Vec2 p, Vec2 q) { return Vec2::Cross(p - o, q - o); };
    for (size_t i = 0; i < count; ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], welded[i]) <= 0.0f) --k;
        hull[k++] = welded[i];
    }
    // The upper chain runs back from the second-last point, as the last one already ends the lower
    // chain. Starting lower at k + 1 keeps that chain from being popped.
    for (size_t i = count - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], welded[i]) <= 0.0f) --k;
        hull[k++] = welded[i];
    }
    const size_t corners = k - 1;  // the last point repeats the first
    if (corners < 3) return false;
    float twiceArea = 0.0f;
    // Shoelace sum; the hull is counter-clockwise, so it comes out positive.
    for (size_t i = 0; i < corners; ++i) twiceArea += Vec2::Cross(hull[i], hull[(i + 1) % corners]);
    if (0.5f * twiceArea < kMinArea) return false;
    std::array<b2Vec2, b2_maxPolygonVertices> vertices{};
    for (size_t i = 0; i < corners; ++i) vertices[i] = ToB2(hull[i]);
    out.Set(vertices.data(), static_cast<int32>(corners));
    return true;
}

bool SetCircle(b2CircleShape& out, Vec2 center, float radius) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.5f * b2_linearSlop) return false;
    out.m_p = ToB2(center);
    out.m_radius = radius;
    return true;
}

}  // namespace qv
