/*
 * Judges request fields by their text alone: tokens by a byte range, names by the verdict of
 * NameRules::Check, counts by parsing them.
 */
#include "FieldRules.h"

#include <cstdio>

#include "NameRules.h"

namespace FieldRules {

namespace {

bool IsToken(std::string_view text, size_t maxBytes) {
    if (text.empty() || text.size() > maxBytes) return false;
    for (char c : text) {
        // Bytes of 0x80 and up are refused whether char is signed (they are negative then) or not.
        if (c <= 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

bool IsUuid(std::string_view text) { return IsToken(text, kMaxUuidBytes); }
bool IsPassword(std::string_view text) { return IsToken(text, kMaxPasswordBytes); }
bool IsKey(std::string_view text) { return IsToken(text, kMaxKeyBytes); }

bool IsName(std::string_view text) { return NameRules::Check(text) == NameRules::kOk; }

bool ParseCount(std::string_view text, int64_t max, int64_t& value) {
    // Eighteen digits stay below 10^18, so v cannot overflow; leading zeros count towards the 18.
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

bool IsBlankName(std::string_view text) {
    NameRules::Verdict verdict = NameRules::Check(text);
    return verdict == NameRules::kEmpty || verdict == NameRules::kBlank || verdict == NameRules::kInvisible;
}

std::string PlaceholderName(int64_t id) {
    char text[48];
    // Pads to four digits: 7 gives 0007, while 12345 stays whole.
    std::snprintf(text, sizeof text, "プレイヤー%04lld", static_cast<long long>(id));
    return text;
}

}  // namespace FieldRules
