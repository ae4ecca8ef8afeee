/*
 * Checks fields in two ways: tokens and counts byte by byte, names by decoding each UTF-8 sequence
 * into a code point and testing that. A check stops at the first character it refuses, and
 * ParseCount writes its result only on success.
 */
#include "FieldRules.h"

namespace FieldRules {

namespace {

bool IsToken(std::string_view text, size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) return false;
    for (char c : text) {
        // Bytes from 0x80 up are refused whether char is signed (negative, so the first test) or
        // unsigned (the second).
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

// Reads one UTF-8 sequence at text[i]; false for a malformed or over-long
// sequence, a surrogate or a code point above U+10FFFF.
bool NextCodePoint(std::string_view text, size_t& i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b0 = byte(i);
    size_t length;
    uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        i += 1;
        return true;
    } else if ((b0 & 0xe0) == 0xc0) {
        length = 2, cp = b0 & 0x1f, min = 0x80;
    } else if ((b0 & 0xf0) == 0xe0) {
        length = 3, cp = b0 & 0x0f, min = 0x800;
    } else if ((b0 & 0xf8) == 0xf0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // Refuses a sequence cut off by the end of the text before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xc0) != 0x80) return false;
        // Each following byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3f);
    }
    // min is the smallest code point that needs this length, so C0 80, which decodes to 0, is
    // refused as over-long.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += length;
    return true;
}

// Unicode's white space beyond the controls (which names may not hold anyway).
bool IsWhiteSpace(uint32_t cp) {
    return cp == 0x20 || cp == 0xa0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200a) || cp == 0x2028 ||
           cp == 0x2029 || cp == 0x202f || cp == 0x205f || cp == 0x3000;
}

}  // namespace

bool IsUuid(std::string_view text) { return IsToken(text, kMaxUuidBytes); }
bool IsPassword(std::string_view text) { return IsToken(text, kMaxPasswordBytes); }
bool IsKey(std::string_view text) { return IsToken(text, kMaxKeyBytes); }

bool IsName(std::string_view text) {
    size_t chars = 0;
    bool visible = false;
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp;
        if (!NextCodePoint(text, i, cp)) return false;
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0xfffe || cp == 0xffff) return false;
        if (++chars > kMaxNameChars) return false;
        visible = visible || !IsWhiteSpace(cp);
    }
    // Still false for an empty text, which is how an empty name is refused.
    return visible;
}

bool ParseCount(std::string_view text, int64_t max, int64_t& value) {
    // Eighteen digits always fit in int64_t, so the sum below cannot overflow. Leading zeros count
    // towards the limit; 007 reads as 7.
    if (text.empty() || text.size() > 18) return false;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    value = v;
    return true;
}

}  // namespace FieldRules
