#pragma once
// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
//
//   IDENTITY                       the map that changes nothing
//   apply(p)                       map a point
//   applyToRect(r)                 axis-aligned box around the mapped rectangle
//   concat(t, u)                   t first, then u
//   invert()                       the inverse map (identity when t is singular)
//   translation(x, y) / scale(sx, sy) / rotation(degrees clockwise)

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static const AffineTransform IDENTITY;

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect applyToRect(const Rect& r) const;
    AffineTransform invert() const;

    static AffineTransform concat(const AffineTransform& first, const AffineTransform& then);
    static AffineTransform translation(float x, float y);
    static AffineTransform scale(float sx, float sy);
    static AffineTransform rotation(float degreesClockwise);
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

// Per node of every frame: kept inline.
inline AffineTransform AffineTransform::concat(const AffineTransform& f, const AffineTransform& t) {
    AffineTransform r;
    r.a = t.a * f.a + t.c * f.b;
    r.b = t.b * f.a + t.d * f.b;
    r.c = t.a * f.c + t.c * f.d;
    r.d = t.b * f.c + t.d * f.d;
    r.tx = t.a * f.tx + t.c * f.ty + t.tx;
    r.ty = t.b * f.tx + t.d * f.ty + t.ty;
    return r;
}

}  // namespace engine
