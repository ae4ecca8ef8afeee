#pragma once
// A colour, 8 bits a channel, with opacity (alpha 255 = opaque). A node's colour
// tints what it draws (its alpha is ignored there: a node's opacity is its own).
//
//   Color(r, g, b)                an opaque colour
//   Color(r, g, b, a)             with opacity
//   withAlpha(a)                  the same colour with another opacity
//   opaque()                      the same colour, opaque
//   WHITE / BLACK / RED ...       common opaque colours

#include <cstdint>

namespace engine {

struct Color {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color() = default;
    constexpr Color(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa = 255) : r(ar), g(ag), b(ab), a(aa) {}
    constexpr Color withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    constexpr Color opaque() const { return {r, g, b, 255}; }
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    static const Color WHITE;
    static const Color BLACK;
    static const Color RED;
    static const Color GREEN;
    static const Color BLUE;
    static const Color GRAY;
};

inline constexpr Color Color::WHITE{255, 255, 255};
inline constexpr Color Color::BLACK{0, 0, 0};
inline constexpr Color Color::RED{255, 0, 0};
inline constexpr Color Color::GREEN{0, 255, 0};
inline constexpr Color Color::BLUE{0, 0, 255};
inline constexpr Color Color::GRAY{166, 166, 166};

}  // namespace engine
