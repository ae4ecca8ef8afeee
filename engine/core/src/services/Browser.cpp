/*
 * Decides by its text alone whether a string may be opened as an http or https address.
 */
#include "engine/services/Browser.h"

#include <cctype>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {
constexpr size_t kMaxUrl = 8192;

// The prefix must be lower case, as only the characters of s are lowered.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool Browser::isOpenableUrl(const std::string& url) {
    if (url.size() > kMaxUrl) return false;
    size_t rest = 0;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest) return false;
    char first = url[rest];
    if (first == '/' || first == '?' || first == '#') return false;  // no host
    // Read as unsigned, so bytes from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace engine
