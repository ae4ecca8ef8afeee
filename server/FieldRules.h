#pragma once
// What the service accepts in each request field. Every check is a pure function
// of its text.
//
//   FieldRules::IsUuid(text)                  1..kMaxUuidBytes printable ASCII characters, no space
//   FieldRules::IsPassword(text)              1..kMaxPasswordBytes printable ASCII characters, no space
//   FieldRules::IsKey(text)                   1..kMaxKeyBytes printable ASCII characters, no space
//   FieldRules::IsName(text)                  a name NameRules takes: well-formed UTF-8 of 1..kMaxNameChars
//                                             characters, none a control character, at least one visible
//   FieldRules::ParseCount(text, max, value)  a decimal number 0..max written with digits only
//   FieldRules::IsBlankName(text)             empty, or nothing visible in it (what older builds let through)
//   FieldRules::PlaceholderName(id)           "プレイヤーNNNN": the name a player with a blank one is given
//
// A name is counted in characters (code points), not bytes; code points that XML
// cannot carry (controls, surrogates, U+FFFE, U+FFFF) are refused, and so is a
// name with nothing visible in it (white space, zero-width and format characters,
// lone combining marks, blank look-alikes): it would show as an empty row in
// every list, and the game reads a blank name back as no name at all. The same
// rule (NameRules) decides in the game's registration screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "NameRules.h"

namespace FieldRules {

constexpr size_t kMaxUuidBytes = 64;
constexpr size_t kMaxPasswordBytes = 64;
constexpr size_t kMaxKeyBytes = 64;
constexpr size_t kMaxNameChars = NameRules::kMaxChars;

bool IsUuid(std::string_view text);
bool IsPassword(std::string_view text);
bool IsKey(std::string_view text);
bool IsName(std::string_view text);
bool ParseCount(std::string_view text, int64_t max, int64_t& value);
bool IsBlankName(std::string_view text);
std::string PlaceholderName(int64_t id);

}  // namespace FieldRules
