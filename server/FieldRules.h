#pragma once
// What the service accepts in each request field. Every check is a pure function
// of its text.
//
//   FieldRules::IsUuid(text)                  1..kMaxUuidBytes printable ASCII characters, no space
//   FieldRules::IsPassword(text)              1..kMaxPasswordBytes printable ASCII characters, no space
//   FieldRules::IsKey(text)                   1..kMaxKeyBytes printable ASCII characters, no space
//   FieldRules::IsName(text)                  well-formed UTF-8 of 1..kMaxNameChars characters, none a control
//                                             character, not all of them white space
//   FieldRules::ParseCount(text, max, value)  a decimal number 0..max written with digits only
//
// A name is counted in characters (code points), not bytes; code points that XML
// cannot carry (controls, surrogates, U+FFFE, U+FFFF) are refused, and so is a
// name of white space only (spaces, no-break and ideographic spaces and the
// like): it would show as nothing, and the game reads it back as no name at all.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace FieldRules {

constexpr size_t kMaxUuidBytes = 64;
constexpr size_t kMaxPasswordBytes = 64;
constexpr size_t kMaxKeyBytes = 64;
constexpr size_t kMaxNameChars = 8;

bool IsUuid(std::string_view text);
bool IsPassword(std::string_view text);
bool IsKey(std::string_view text);
bool IsName(std::string_view text);
bool ParseCount(std::string_view text, int64_t max, int64_t& value);

}  // namespace FieldRules
