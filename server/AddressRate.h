#pragma once
// How often one client address may do something (register, here): a bucket of
// `perMinute` tokens per address, refilled at perMinute a minute; each event
// takes one, and an event finding the bucket empty is refused. So an address
// may do perMinute at once, then perMinute a minute.
//
//   AddressRate(perMinute)          0: no limit
//   rate.Take(address, now)         kAllowed, or kRefused for the first refusal since the address was last
//                                   allowed (worth a log line), kRefusedAgain for the others;
//                                   retryAfter := whole seconds until a token is back (refusals only)
//
// Addresses whose bucket has filled up again are forgotten, so memory follows
// the addresses seen in the last minute or so. Thread safety: Take may run on
// any number of threads at once.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class AddressRate {
public:
    enum Verdict { kAllowed, kRefused, kRefusedAgain };
    using Clock = std::chrono::steady_clock;

    explicit AddressRate(int perMinute) : m_perMinute(perMinute) {}
    AddressRate(const AddressRate&) = delete;
    AddressRate& operator=(const AddressRate&) = delete;

    Verdict Take(std::string_view address, Clock::time_point now, int& retryAfter);

private:
    struct _tBucket {
        double tokens = 0;
        Clock::time_point filled;  // when tokens was last brought up to date
        bool refused = false;      // refused since last allowed
    };

    // Tokens of bucket brought up to now.
    double Refill(_tBucket& bucket, Clock::time_point now) const;
    void ForgetFull(Clock::time_point now);

    const int m_perMinute;
    std::mutex m_lock;
    std::unordered_map<std::string, _tBucket> m_buckets;
    Clock::time_point m_swept{};
};
