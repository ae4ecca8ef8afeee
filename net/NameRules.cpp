/*
 * Judges a name in one pass over its UTF-8 text. Each sequence is decoded, tested for damage and
 * control characters, then counted and classed. Those two faults end the pass at once, while
 * length and visibility are judged after the last character.
 */
#include "NameRules.h"

#include <algorithm>
#include <iterator>

namespace NameRules {

namespace {

struct _tRange {
    uint32_t first;
    uint32_t last;
};

// The ranges have to be ascending and must not overlap, since IsVisible searches them by halves.
constexpr _tRange kHidden[] = {
#include "NameCharacters.inc"
};


bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029; }

// Unicode's white space beyond the controls.
bool IsWhiteSpace(uint32_t cp) {
    return cp == 0x20 || cp == 0xa0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200a) || cp == 0x202f ||
           cp == 0x205f || cp == 0x3000;
}

}  // namespace

bool IsVisible(uint32_t cp) {
    // Finds the first range that starts above cp, so only the one before it can hold cp. With
    // ranges 10-20 and 30-40, cp 25 leads back to 10-20 and is visible, as 25 > 20.
    auto after = std::upper_bound(std::begin(kHidden), std::end(kHidden), cp,
                                  [](uint32_t value, const _tRange& range) { return value < range.first; });
    return after == std::begin(kHidden) || cp > std::prev(after)->last;
}

Verdict Check(std::string_view text) {
    if (text.empty()) return kEmpty;
    size_t chars = 0;
    bool visible = false;
    bool blank = true;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        if (!NextCodePoint(text, i, cp) || cp == 0xfffe || cp == 0xffff) return kDamaged;
        if (IsControl(cp)) return kControl;
        ++chars;
        visible = visible || IsVisible(cp);
        blank = blank && IsWhiteSpace(cp);
    }
    // Length comes before visibility: nine spaces are kTooLong, not kBlank.
    if (chars > kMaxChars) return kTooLong;
    if (visible) return kOk;
    return blank ? kBlank : kInvisible;
}

}  // namespace NameRules

// Needs i < text.size(), as the first byte is read unchecked. On false, i is unmoved but cp may
// hold a partial value.
bool NameRules::NextCodePoint(std::string_view text, size_t& i, uint32_t& cp) {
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
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xc0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3f);
    }
    // min catches over-long forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += length;
    return true;
}
