#pragma once
// UTF-8 helpers of the core (not part of the public API). Damaged bytes count as
// one character each and decode to U+FFFD.
//
//   utf8Decode(s)              code points of s
//   utf8Length(s)              number of characters
//   utf8PrefixBytes(s, n)      bytes taken by the first n characters
//   utf8PopBack(s)             remove the last character
//   utf8StrictBytes(s, i)      bytes of a well-formed character at s[i], 0 when it is not one

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Length in bytes of the character starting at s[i] (1 for a damaged byte).
inline size_t utf8CharBytes(const std::string& s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}

// Length in bytes of the well-formed character starting at s[i]; 0 for a stray or
// truncated byte, an overlong form, a surrogate or a value above U+10FFFF.
inline size_t utf8StrictBytes(const std::string& s, size_t i) {
    size_t n = utf8CharBytes(s, i);
    auto c = static_cast<unsigned char>(s[i]);
    if (n == 1) return c < 0x80 ? 1 : 0;
    uint32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

inline std::vector<uint32_t> utf8Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = utf8CharBytes(s, i);
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        if (n == 1) {
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            cp = c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

inline size_t utf8Length(const std::string& s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += utf8CharBytes(s, i)) ++count;
    return count;
}

inline size_t utf8PrefixBytes(const std::string& s, size_t chars) {
    size_t i = 0;
    for (size_t c = 0; c < chars && i < s.size(); ++c) i += utf8CharBytes(s, i);
    return i;
}

inline void utf8PopBack(std::string& s) {
    size_t last = 0;
    for (size_t i = 0; i < s.size(); i += utf8CharBytes(s, i)) last = i;
    if (!s.empty()) s.erase(last);
}

}  // namespace engine
