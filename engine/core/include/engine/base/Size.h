#pragma once
// A width and a height in design units (or pixels where a name says so).
//
//   Size(w, h)        construct
//   * /  ==           scale by a scalar, compare

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

}  // namespace engine
