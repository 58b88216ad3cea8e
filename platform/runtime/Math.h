/*
 * Plain value types with component-wise arithmetic and exact float comparison, for positions,
 * colours, rectangles and boxes. A box is stored as centre and half size and converted to corners
 * and back when it has to grow.
 */
#pragma once
// Small value types shared by the whole platform.

#include <algorithm>
#include <cmath>

namespace Platform {

struct Vector2 {
    float x = 0, y = 0;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vector3 a, Vector3 b) = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    static Vector3 One() { return {1, 1, 1}; }
};

struct Colour {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Colour, Colour) = default;
    static Colour White() { return {1, 1, 1, 1}; }
};

// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(Rect, Rect) = default;
    // All four edges count as inside: a rectangle at 0, 0 with size 10 by 5 contains the point
    // (10, 5), so two rectangles sharing an edge both contain the points on it.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Axis-aligned box in world space, centre and half extents.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    // Goes through corners, as centres and extents cannot be merged directly. On one axis, centre
    // 0 extent 1 joined with centre 5 extent 1 spans -1 to 6, giving centre 2.5 and extent 3.5. A
    // default Bounds is a point at the origin, which the result then includes.
    void Encapsulate(const Bounds& other)
    {
        Vector3 lo = Min(), hi = Max(), olo = other.Min(), ohi = other.Max();
        lo = {std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)};
        hi = {std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)};
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace Platform
