/*
 * Builds a submit key by hashing the scaled, offset result followed by the password, then putting
 * two uuid characters in place of the digest's first two.
 */
#include "SubmitKey.h"

#include <cstdio>

#include "MD5.h"

#ifndef TREELINE_SUBMIT_KEY_OFFSET
#error "TREELINE_SUBMIT_KEY_OFFSET must be set by the build"
#endif

namespace SubmitKey {

int32_t Offset() { return TREELINE_SUBMIT_KEY_OFFSET; }

bool Make(int format, int result, const std::string& uuid, const std::string& password,
          std::string& key, int32_t offset) {
    uint32_t value;
    if (format == 0 || format == 1) {
        value = static_cast<uint32_t>(result);
    } else if (format == 2) {
        // Unsigned, so an overflowing product wraps instead of being undefined; result 12 gives
        // 12000.
        value = static_cast<uint32_t>(result) * 1000u;
    } else {
        return false;
    }
    if (uuid.empty()) return false;
    // 32-bit wrap-around, as the service computes it too.
    int32_t sum = static_cast<int32_t>(value + static_cast<uint32_t>(offset));
    char number[16];
    std::snprintf(number, sizeof number, "%d", sum);
    std::string digest;
    MD5::md5(std::string(number) + password, digest);
    // "abcdef" gives "de"; a four-character uuid gives one character and a shorter one none, which
    // shortens the key.
    std::string prefix = uuid.size() > 3 ? uuid.substr(3, 2) : std::string();
    key = prefix + digest.substr(2);
    return true;
}

}  // namespace SubmitKey
