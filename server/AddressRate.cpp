/*
 * Keeps the buckets without a timer: one is refilled only when it is looked at, by the time passed
 * since its last refill. Take does its work under one lock and sweeps before it looks up its
 * bucket, so the sweep cannot erase the one in use.
 */
#include "AddressRate.h"

#include <algorithm>
#include <cmath>

namespace {

// Buckets kept before a sweep for full ones is considered, and the least time
// between two sweeps.
constexpr size_t kSweepSize = 4096;
constexpr std::chrono::seconds kSweepInterval{10};

}  // namespace

double AddressRate::Refill(_tBucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.filled).count();
    // At 6 a minute, 5 seconds add half a token.
    bucket.tokens = std::min<double>(m_perMinute, bucket.tokens + std::max(0.0, seconds) * m_perMinute / 60.0);
    bucket.filled = now;
    return bucket.tokens;
}

void AddressRate::ForgetFull(Clock::time_point now) {
    if (m_buckets.size() < kSweepSize || now - m_swept < kSweepInterval) return;
    m_swept = now;
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        // A full bucket behaves like a new one, so erasing it changes no verdict.
        it = Refill(it->second, now) >= m_perMinute ? m_buckets.erase(it) : std::next(it);
    }
}

AddressRate::Verdict AddressRate::Take(std::string_view address, Clock::time_point now, int& retryAfter) {
    retryAfter = 0;
    if (m_perMinute <= 0) return kAllowed;
    std::lock_guard lock(m_lock);
    ForgetFull(now);
    auto [it, added] = m_buckets.try_emplace(std::string(address));
    _tBucket& bucket = it->second;
    if (added) {
        bucket.tokens = m_perMinute;
        bucket.filled = now;
    }
    if (Refill(bucket, now) >= 1.0) {
        bucket.tokens -= 1.0;
        bucket.refused = false;
        return kAllowed;
    }
    // With 0.25 tokens at 6 a minute: 0.75 * 60 / 6 = 7.5, rounded up to 8 seconds.
    retryAfter = static_cast<int>(std::ceil((1.0 - bucket.tokens) * 60.0 / m_perMinute));
    if (retryAfter < 1) retryAfter = 1;
    if (bucket.refused) return kRefusedAgain;
    bucket.refused = true;
    return kRefused;
}
