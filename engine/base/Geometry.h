/*
 * Small value types whose operations return new values, apart from += and -=. A rectangle is
 * stored as origin and size with its edges computed on demand, so the edge comparisons rely on
 * sizes that are not negative. Transforms map points directly and rectangles through their
 * corners; concat chains two transforms and inverted undoes one.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms in design points (origin bottom-left,
// y up).

#include <algorithm>
#include <cmath>

namespace stage {

struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator-() const { return {-x, -y}; }
    Point& operator+=(Point o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(Point o) { x -= o.x; y -= o.y; return *this; }
    // Compares exactly, without a tolerance, so results of different float calculations may count
    // as unequal.
    constexpr bool operator==(Point o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Point o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Point o) const { return (*this - o).length(); }
};
using Vec2 = Point;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges included, as a touch exactly on the border counts as inside.
    constexpr bool containsPoint(Point p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Touching edges count as intersecting: (0, 0, 10, 10) and (10, 0, 5, 5) give true here,
    // although their intersection has zero size.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap of two rectangles; zero size when they do not overlap.
    Rect intersection(const Rect& r) const {
        float x0 = std::max(getMinX(), r.getMinX()), y0 = std::max(getMinY(), r.getMinY());
        float x1 = std::min(getMaxX(), r.getMaxX()), y1 = std::min(getMaxY(), r.getMaxY());
        // A gap would otherwise give a negative size: x ranges 0 to 10 and 20 to 30 yield x0 = 20
        // and x1 = 10. Having no extent on one axis zeroes both.
        if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle around both. An empty rectangle still counts through its origin:
    // Rect() with (10, 10, 5, 5) gives (0, 0, 15, 15).
    Rect unionWith(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector goes and (c, d) where the
    // unit y vector goes, before the shift.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Returns the upright box around the four mapped corners. A quarter turn (a = 0, b = 1, c =
    // -1, d = 0) takes (0, 0, 4, 2) to (-2, 0, 2, 4); at a slanted angle the box is larger than
    // the turned shape.
    Rect apply(const Rect& r) const {
        Point p[4] = {apply(r.origin), apply({r.getMaxX(), r.getMinY()}), apply({r.getMinX(), r.getMaxY()}),
                      apply({r.getMaxX(), r.getMaxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // this after other: (this * other)(p) == this(other(p)).
    constexpr AffineTransform concat(const AffineTransform& o) const {
        // Order matters: scaling by 2 after a shift of 3 gives tx = 2 * 3 = 6, while the shift
        // after the scaling gives tx = 3.
        return {a * o.a + c * o.b,          b * o.a + d * o.b,          a * o.c + c * o.d,
                b * o.c + d * o.d,          a * o.tx + c * o.ty + tx,   b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A zero determinant flattens the plane to a line or point and has no inverse; identity is
        // returned instead.
        if (det == 0) return identity();
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The shift must be undone in the inverted axes: for scale 2 and tx = 6, ia is 0.5 and the
        // new tx is -3, so 5 maps to 16 and back to 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace stage
