#pragma once
// What a ranking name may be, for the service that stores it and the screen
// where a player types it alike. Pure functions of the text.
//
//   NameRules::Check(text)       kOk, or why the name may not be registered
//   NameRules::IsVisible(cp)     false for a code point that shows nothing by itself
//   NameRules::NextCodePoint(text, i, cp)   the UTF-8 sequence at text[i] into cp, i past it; false for a
//                                malformed or over-long sequence, a surrogate or a code point above U+10FFFF
//
// A name is well-formed UTF-8 of 1..kMaxChars characters (code points), none of
// them a control character or a line break, nor one that XML cannot carry
// (surrogates, U+FFFE, U+FFFF), and at least one of them visible. Invisible
// are white space, format characters (zero-width spaces and joiners, the byte
// order mark, direction marks, the Mongolian vowel separator), combining marks,
// code points not assigned to any character, and the letters drawn blank (the
// Hangul fillers, the Braille blank). They may stand beside visible characters
// ("e" with a combining accent, Devanagari with its vowel signs), only never alone.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace NameRules {

constexpr size_t kMaxChars = 8;

enum Verdict {
    kOk,
    kEmpty,      // no character at all
    kDamaged,    // not well-formed UTF-8, or a code point XML cannot carry
    kControl,    // a control character, a line or paragraph separator
    kTooLong,    // more than kMaxChars characters
    kBlank,      // white space only
    kInvisible,  // nothing visible, not white space only
};

Verdict Check(std::string_view text);
bool IsVisible(uint32_t cp);
bool NextCodePoint(std::string_view text, size_t& i, uint32_t& cp);

}  // namespace NameRules
