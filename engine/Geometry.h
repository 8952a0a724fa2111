/*
 * Small value types that are copied freely and own nothing, with their simple arithmetic inline
 * and the longer work declared for the source file. Rect is built from a Point and a Size, and the
 * colour types convert between bytes of 0 to 255 and floats of 0 to 1. The transform functions are
 * free functions that take an AffineTransform and return a new one or a transformed value, so
 * calls can be nested.
 */
#pragma once
// Points, sizes, rectangles, colours and 2D affine transforms.
#include <cstdint>

namespace eng {

using GLubyte = uint8_t;

// Serves both as a position and as a vector; the default is the origin.
struct Point {
    float x = 0.f;
    float y = 0.f;

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return Point(x + o.x, y + o.y); }
    Point operator-(const Point& o) const { return Point(x - o.x, y - o.y); }
    Point operator-() const { return Point(-x, -y); }
    Point operator*(float s) const { return Point(x * s, y * s); }
    // A zero divisor is not caught: with IEEE floats the result is infinite or NaN.
    Point operator/(float s) const { return Point(x / s, y / s); }
    Point& operator+=(const Point& o) { x += o.x; y += o.y; return *this; }
    Point& operator-=(const Point& o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison: computed coordinates that differ in the last bit are unequal, and
    // fuzzyEquals is the choice for those.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    bool equals(const Point& o) const { return *this == o; }
    // Equal within eps on both axes.
    bool fuzzyEquals(const Point& o, float eps) const;

    float getLength() const;
    // Saves the square root; compare it with a squared distance, such as 25 for a radius of 5,
    // which the vector (3, 4) just meets.
    float getLengthSq() const { return x * x + y * y; }
    float getDistance(const Point& o) const { return (*this - o).getLength(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
    // The sign tells the turn from this vector to o: (1, 0) with (0, 1) gives 1, counter-clockwise
    // with y upwards, and the reverse order gives -1. Parallel vectors give 0.
    float cross(const Point& o) const { return x * o.y - y * o.x; }
    // Unit vector; the zero point stays zero.
    Point normalize() const;
    // Angle of the vector in radians.
    float getAngle() const;
    // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 goes past the end to
    // (15, 30).
    Point lerp(const Point& to, float t) const { return *this + (to - *this) * t; }

    static const Point ZERO;
};
using Vec2 = Point;

// Negative values are stored as given.
struct Size {
    float width = 0.f;
    float height = 0.f;

    Size() = default;
    Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};

// The origin is the corner with the smallest x and y, which holds only for a size that is not
// negative. With a negative width getMinX exceeds getMaxX, and containsPoint finds no point
// inside.
struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    // Derived from the origin and the width, so moving the origin moves this edge too: x 5 and
    // width 10 give 15.
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges included.
    bool containsPoint(const Point& p) const;
    // Overlap of positive area or touching edges.
    bool intersectsRect(const Rect& r) const;
    bool intersects(const Rect& r) const { return intersectsRect(r); }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o) const { return *this == o; }

    static const Rect ZERO;
};

// Opaque colour without alpha; the default is white.
struct Color3B {
    GLubyte r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(GLubyte cr, GLubyte cg, GLubyte cb) : r(cr), g(cg), b(cb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY, MAGENTA;
};

// Declared ahead because Color4B and Color4F convert into each other. Color4B's constructor from
// it is defined in the source file, where the type is complete.
struct Color4F;

struct Color4B {
    GLubyte r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(GLubyte cr, GLubyte cg, GLubyte cb, GLubyte ca) : r(cr), g(cg), b(cb), a(ca) {}
    Color4B(const Color3B& c, GLubyte ca) : r(c.r), g(c.g), b(c.b), a(ca) {}
    // Explicit because it loses precision: each channel is clamped to 0 to 1 and rounded to a
    // byte.
    explicit Color4B(const Color4F& c);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK;
};

struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    Color4F() = default;
    Color4F(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}
    // Dividing by 255 maps 255 to exactly 1. Converting back to Color4B rounds to the nearest
    // byte, so 128 becomes about 0.502 and then 128 again.
    explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    // Color3B has no alpha, so the result is fully opaque.
    explicit Color4F(const Color3B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(1.f) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
};

// | a  c  tx |
// | b  d  ty |   applied to column vectors (x, y, 1)
struct AffineTransform {
    // The defaults are the identity, so a fresh transform leaves points where they are.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static const AffineTransform IDENTITY;
};

// The arguments go column by column: (a, b) is where the x axis goes, (c, d) where the y axis
// goes, and (tx, ty) where the origin goes.
AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty);
Point PointApplyAffineTransform(const Point& p, const AffineTransform& t);
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t);
// Bounding box of the transformed rectangle.
Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t);
// The order of calls matters: translating by 3 and then scaling by 2 through these functions maps
// x to 2x + 3, while scaling first gives 2x + 6.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty);
// Angle in radians, counter-clockwise.
AffineTransform AffineTransformRotate(const AffineTransform& t, float radians);
AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy);
// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
// The identity when t is singular.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// Compares all six numbers exactly, so a transform multiplied by its inverse may differ from
// IDENTITY by rounding.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2);

}  // namespace eng
