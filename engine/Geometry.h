/*
 * Provides small value types that are copied freely and own no resources. Points, sizes and
 * rectangles start at zero, a transform starts as the identity and colours start as opaque white.
 * A rectangle stores only its origin and size and derives the other edges on each call, so moving
 * the origin moves the whole rectangle. A transform maps single points with apply, and applyToRect
 * carries whole rectangles through the same formula.
 */
#pragma once
// Points, sizes, rectangles, 2-D affine transforms and colours in design points.
#include <cstdint>

namespace engine {

struct Point {
    float x = 0;
    float y = 0;
    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    // Compares floats exactly, without a tolerance, so points reached by different arithmetic may
    // differ; a NaN coordinate makes a point unequal even to itself.
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }
    float length() const;
    // From (1, 2) to (4, 6) the difference is (-3, -4), whose length is 5.
    float distance(const Point& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr float getMinX() const { return origin.x; }
    // The edge tests expect a size that is not negative: with x = 10 and width -5 the maximum is
    // 5, below the minimum, and containsPoint rejects every point.
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges included.
    constexpr bool containsPoint(const Point& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Touching edges count: spans 0..10 and 10..20 intersect here, although intersection then
        // returns a width of 0.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The overlap; an empty rectangle (size 0) at the clamped corner when there is none.
    Rect intersection(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    // With a = 0, b = 1, c = -1, d = 0 the point (1, 0) goes to (0, 1), a quarter turn.
    constexpr Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `first`, then `this`.
    AffineTransform after(const AffineTransform& first) const;
    // A zero determinant gives the all-zero transform, not the identity, so a caller that must
    // tell the difference has to check for it.
    AffineTransform inverse() const;
    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    bool operator==(const AffineTransform& o) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const = default;
};
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const = default;
};
struct Color4F {
    // Here 1 is full intensity, as 255 is in the byte colours; nothing clamps the components.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F& o) const = default;
};

inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};
inline constexpr Point kPointZero{0, 0};
inline constexpr Size kSizeZero{0, 0};
inline constexpr Rect kRectZero{0, 0, 0, 0};

}  // namespace engine
