/*
 * Holds the shared constants and the longer calculations for points, rectangles, colours and
 * affine transforms. Rectangle tests work on the min and max edges, and the transform functions
 * return new values without changing their arguments. Translate, rotate and scale multiply the new
 * step in on the right, so it acts on a point before the transform given; AffineTransformConcat
 * takes its two transforms in order of application.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The order of initialisation against static objects in other source files is not fixed, so their
// initialisers should not read these constants.
const Point Point::ZERO(0.f, 0.f);
const Size Size::ZERO(0.f, 0.f);
const Rect Rect::ZERO(0.f, 0.f, 0.f, 0.f);
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const AffineTransform AffineTransform::IDENTITY{};

namespace {
// Clamps first, since converting an out-of-range value to a byte would wrap or be undefined.
// Halves round up: 0.5 gives 127.5 and so 128, and 1.7 gives 255.
GLubyte toByte(float v) {
    v = std::min(1.f, std::max(0.f, v));
    return static_cast<GLubyte>(std::lround(v * 255.f));
}
}  // namespace

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

bool Point::fuzzyEquals(const Point& o, float eps) const {
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
}

float Point::getLength() const { return std::sqrt(x * x + y * y); }

Point Point::normalize() const {
    float len = getLength();
    // Avoids dividing zero by zero, which would put NaN in both coordinates.
    if (len == 0.f) return Point::ZERO;
    return Point(x / len, y / len);
}

float Point::getAngle() const { return std::atan2(y, x); }

bool Rect::containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Two rectangles miss each other only when one ends before the other begins on some axis. The
    // strict comparison lets x ranges 0 to 10 and 10 to 20 count as meeting.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// An empty rectangle still counts as a point at its origin: joining Rect::ZERO with (5, 5, 2, 2)
// gives (0, 0, 7, 7).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a; t.b = b; t.c = c; t.d = d; t.tx = tx; t.ty = ty;
    return t;
}

Point PointApplyAffineTransform(const Point& p, const AffineTransform& t) {
    return Point(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// A size has no position, so tx and ty are left out. Signs are kept: a quarter turn makes 10 by 4
// into -4 by 10.
Size SizeApplyAffineTransform(const Size& s, const AffineTransform& t) {
    return Size(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

Rect RectApplyAffineTransform(const Rect& r, const AffineTransform& t) {
    // All four corners are needed because a rotation can bring any of them to an edge. A quarter
    // turn of (0, 0, 10, 4) gives corners with x from -4 to 0 and y from 0 to 10, so the box is
    // (-4, 0, 4, 10).
    Point p[4] = {
        PointApplyAffineTransform(Point(r.getMinX(), r.getMinY()), t),
        PointApplyAffineTransform(Point(r.getMaxX(), r.getMinY()), t),
        PointApplyAffineTransform(Point(r.getMinX(), r.getMaxY()), t),
        PointApplyAffineTransform(Point(r.getMaxX(), r.getMaxY()), t),
    };
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    // The offset is measured along t's own axes: with a scale of 2, a move by 3 in x adds 6 to tx.
    return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float radians) {
    float s = std::sin(radians), c = std::cos(radians);
    return AffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s,
                               t.tx, t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    // Scales the two columns and leaves the translation alone, so t's origin stays where it is.
    return AffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    // t2 * t1 as matrices.
    return AffineTransformMake(t2.a * t1.a + t2.c * t1.b, t2.b * t1.a + t2.d * t1.b,
                               t2.a * t1.c + t2.c * t1.d, t2.b * t1.c + t2.d * t1.d,
                               t2.a * t1.tx + t2.c * t1.ty + t2.tx, t2.b * t1.tx + t2.d * t1.ty + t2.ty);
}

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // A zero determinant flattens the plane and cannot be undone. Otherwise, for scale 2 and tx 6,
    // det is 4 and the result has scale 0.5 and tx -3, which takes 6 back to 0.
    if (det == 0.f) return AffineTransform::IDENTITY;
    float inv = 1.f / det;
    return AffineTransformMake(inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
                               inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty));
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) {
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

}  // namespace eng
