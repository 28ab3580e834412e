/*
 * Supplies plain float value types that own nothing and share no state. Rect is built from a Point
 * and a Size, and AffineTransform maps both points and rectangles; transforms are chained with
 * concat() and undone with invert(). Rect counts its borders as inside and expects sizes that are
 * not negative: with a negative width, containsPoint() is false everywhere.
 */
#pragma once
// Value types of the scene graph: points (also used as vectors), sizes, rectangles and
// the 2D affine transform between node spaces. Points are design points, y up.

#include <algorithm>
#include <cmath>

namespace engine {

struct Point
{
    float x = 0;
    float y = 0;
    Point() = default;
    Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    // The tolerance is per axis, so points 0.0009 apart in both x and y still match, while ==
    // compares exactly.
    bool nearly(const Point& o, float eps = 1e-3f) const
    {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size
{
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect
{
    Point origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Point& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included, so a tap on the border of a button counts.
    bool containsPoint(const Point& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const
    {
        // Rectangles are apart only if one lies strictly beyond the other on some axis: spans
        // 0..10 and 10..20 touch, so they intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

// | a c tx |
// | b d ty |
struct AffineTransform
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: first other, then this.
    AffineTransform concat(const AffineTransform& t) const
    {
        // result = t * this (apply this first, then t)
        AffineTransform r;
        // The argument acts second. A move by (10, 0) concatenated with a scale by 2 gives tx =
        // 20, so (1, 1) goes to (11, 1) and then (22, 2).
        r.a = a * t.a + b * t.c;
        r.b = a * t.b + b * t.d;
        r.c = c * t.a + d * t.c;
        r.d = c * t.b + d * t.d;
        r.tx = tx * t.a + ty * t.c + t.tx;
        r.ty = tx * t.b + ty * t.d + t.ty;
        return r;
    }
    AffineTransform invert() const
    {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the caller gets identity and no
        // other signal.
        if (det == 0)
            return identity();
        float inv = 1.0f / det;
        AffineTransform r;
        r.a = inv * d;
        r.b = -inv * b;
        r.c = -inv * c;
        r.d = inv * a;
        // Scale 2 with tx = 20 has det 4 and inverts to scale 0.5 with tx = -10, which takes x =
        // 22 back to 1.
        r.tx = inv * (c * ty - d * tx);
        r.ty = inv * (b * tx - a * ty);
        return r;
    }
    Rect applyRect(const Rect& r) const
    {
        // Rotation can make any corner the extreme one, so all four are mapped and their bounding
        // box is returned. A quarter turn (a=0, b=1, c=-1, d=0) takes Rect(0, 0, 2, 1) to Rect(-1,
        // 0, 1, 2).
        Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                      apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Point& q : p)
        {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
};

} // namespace engine
