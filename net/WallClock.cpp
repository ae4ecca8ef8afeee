/*
 * Now asks one replaceable function, or std::time while none is set.
 */
#include "WallClock.h"

#include <ctime>

namespace {
std::function<int64_t()>& Source() {
    // Built on first use, so start-up order does not matter.
    static std::function<int64_t()> s_source;
    return s_source;
}
}  // namespace

int64_t WallClock::Now() {
    if (Source()) return Source()();
    return static_cast<int64_t>(std::time(nullptr));
}

void WallClock::SetSource(std::function<int64_t()> source) {
    Source() = std::move(source);
}
