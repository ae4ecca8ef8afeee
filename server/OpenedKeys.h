#pragma once
// Passwords opened from their sealed form, kept for a short time, so that a
// player's requests in a row open the sealed password once rather than each
// time (sealed at rest as ever: nothing here is written anywhere).
//
//   OpenedKeys(keep, capacity)              an entry lives `keep` from its opening; at most about capacity entries
//   keys.Find(uuid, sealed, now, password)  true with the password opened from exactly this uuid and sealed form
//   keys.Keep(uuid, sealed, now, password)  remember an opening
//
// Entries are keyed by the uuid and the sealed bytes together, so a changed
// sealed form (another password, another secret) never finds an old opening.
// Dropped entries are wiped. Thread safety: any number of threads at once
// (the entries are spread over locks of their own).

#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class OpenedKeys {
public:
    using Clock = std::chrono::steady_clock;

    OpenedKeys(Clock::duration keep, size_t capacity);
    OpenedKeys(const OpenedKeys&) = delete;
    OpenedKeys& operator=(const OpenedKeys&) = delete;
    ~OpenedKeys();

    bool Find(std::string_view uuid, std::string_view sealed, Clock::time_point now, std::string& password);
    void Keep(std::string_view uuid, std::string_view sealed, Clock::time_point now, const std::string& password);

private:
    struct _tEntry {
        std::string password;
        Clock::time_point expires;
    };
    struct _tShard {
        std::mutex lock;
        std::unordered_map<std::string, _tEntry> entries;
    };
    static constexpr size_t kShards = 16;

    static std::string Key(std::string_view uuid, std::string_view sealed);
    _tShard& ShardOf(const std::string& key);
    static void Wipe(std::string& text);

    const Clock::duration m_keep;
    const size_t m_perShard;
    std::array<_tShard, kShards> m_shards;
};
