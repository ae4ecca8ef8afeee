/*
 * Turns stored progress and typed text into a start level. Parse and Allowed both pass the
 * checkpoint through NormaliseCheckpoint, so the check and its message agree on the highest level.
 */
#include "Lv99StartLevel.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace Lv99StartLevel {

int NormaliseCheckpoint(int stored) {
    if (stored <= 0) return 0;
    // Integer division drops the ones digit: 47 becomes 40, 5 becomes 0, and 100 or more is cut to
    // 90.
    return std::min(kLastCheckpoint, stored / 10 * 10);
}

std::string Allowed(int checkpoint) {
    const int last = NormaliseCheckpoint(checkpoint);
    std::string text = "0";
    for (int level = 10; level <= last; level += 10) text += ", " + std::to_string(level);
    return text;
}

bool Parse(const std::string& text, int checkpoint, int& level, std::string& error) {
    const int last = NormaliseCheckpoint(checkpoint);
    long value = -1;
    // Digits only, so a sign or a space is refused, and at most nine of them, so the value also
    // fits the int it is cast to.
    bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 9;
    if (number) {
        errno = 0;
        value = std::strtol(text.c_str(), nullptr, 10);
        number = errno == 0;
    }
    if (number && value % 10 == 0 && value <= last) {
        level = static_cast<int>(value);
        return true;
    }
    const std::string allowed = Allowed(last);
    error = "--start-level " + text + ": a game starts at level 0 or at a checkpoint already reached; allowed: " +
            allowed + (last == 0 ? " (no checkpoint reached yet)" : "");
    return false;
}

int RetryLevel(int level, int startLevel) { return std::min(kLastCheckpoint, std::max(level / 10 * 10, startLevel)); }

}  // namespace Lv99StartLevel
