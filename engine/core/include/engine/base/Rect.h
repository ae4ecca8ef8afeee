#pragma once
// An axis-aligned rectangle: origin is the corner with the smallest x and y.
//
//   Rect(x, y, w, h) / Rect(origin, size)
//   getMinX/MidX/MaxX, getMinY/MidY/MaxY
//   containsPoint(p)        true when p is inside or on the edge
//   intersectsRect(o)       true when the two overlap (touching edges count)
//   unionWithRect(o)        smallest rectangle holding both

#include <algorithm>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& o) const {
        float x0 = std::min(getMinX(), o.getMinX()), y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX()), y1 = std::max(getMaxY(), o.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

}  // namespace engine
