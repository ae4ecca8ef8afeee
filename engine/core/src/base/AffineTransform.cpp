/*
 * Applies, inverts and builds 2D affine transforms, returning each result by value. The factories
 * set only the fields that differ from a default-made transform, so they count on that default
 * being the identity.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // A turned rectangle is no longer upright, so the result is the box around its four corners.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A scale of 0 on either axis has no inverse; the identity is returned instead of dividing by
    // zero.
    if (det == 0.0f) return IDENTITY;
    float k = 1.0f / det;
    AffineTransform r;
    r.a = d * k;
    r.b = -b * k;
    r.c = -c * k;
    r.d = a * k;
    // Scale 2 with tx = 6: k is 0.25 and the inverse tx is -2 * 6 * 0.25 = -3.
    r.tx = (c * ty - d * tx) * k;
    r.ty = (b * tx - a * ty) * k;
    return r;
}

AffineTransform AffineTransform::translation(float x, float y) {
    AffineTransform r;
    r.tx = x;
    r.ty = y;
    return r;
}

AffineTransform AffineTransform::scale(float sx, float sy) {
    AffineTransform r;
    r.a = sx;
    r.d = sy;
    return r;
}

AffineTransform AffineTransform::rotation(float degreesClockwise) {
    if (degreesClockwise == 0.0f) return IDENTITY;  // most nodes: nothing to compute
    float cs, sn;
    double quarter = degreesClockwise / 90.0;
    if (quarter == std::floor(quarter) && std::fabs(quarter) < 1e15) {
        // Exact values for quarter turns so mirrored and turned boxes stay exact.
        static const float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        static const float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        // The remainder keeps the sign: -90 degrees gives -1, then 3, so cosine 0 and sine -1.
        long long q = static_cast<long long>(quarter) % 4;
        if (q < 0) q += 4;
        cs = kCos[q];
        sn = kSin[q];
    } else {
        double rad = degreesClockwise * 3.14159265358979323846 / 180.0;
        cs = static_cast<float>(std::cos(rad));
        sn = static_cast<float>(std::sin(rad));
    }
    AffineTransform r;
    r.a = cs;
    r.b = -sn;
    r.c = sn;
    r.d = cs;
    return r;
}

}  // namespace engine
