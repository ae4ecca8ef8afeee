/*
 * Remembers opened passwords in memory for a limited time, in maps that each have a lock. Find and
 * Keep build the same combined key, hash it to one shard and hold only that shard's lock. The
 * caller passes in the time; no timer runs, so an expired entry stays until a call meets it.
 */
#include "OpenedKeys.h"

#include <openssl/crypto.h>

#include <functional>

// Capacity is split evenly and rounded down, with at least one entry a shard: 1000 gives 62 each,
// 992 in all.
OpenedKeys::OpenedKeys(Clock::duration keep, size_t capacity)
    : m_keep(keep), m_perShard(capacity / kShards > 0 ? capacity / kShards : 1) {}

// Takes no lock, so no other thread may still be using the object.
OpenedKeys::~OpenedKeys() {
    for (_tShard& shard : m_shards) {
        for (auto& [key, entry] : shard.entries) Wipe(entry.password);
    }
}

std::string OpenedKeys::Key(std::string_view uuid, std::string_view sealed) {
    std::string key;
    key.reserve(uuid.size() + 1 + sealed.size());
    // The zero byte marks where the uuid ends, so "ab" + "c" and "a" + "bc" give different keys.
    key.append(uuid).push_back('\0');
    key.append(sealed);
    return key;
}

OpenedKeys::_tShard& OpenedKeys::ShardOf(const std::string& key) {
    return m_shards[std::hash<std::string>{}(key) % kShards];
}

// Overwrites the bytes before clear(), which would only reset the length and leave the password in
// memory.
void OpenedKeys::Wipe(std::string& text) {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

bool OpenedKeys::Find(std::string_view uuid, std::string_view sealed, Clock::time_point now, std::string& password) {
    const std::string key = Key(uuid, sealed);
    _tShard& shard = ShardOf(key);
    std::lock_guard lock(shard.lock);
    auto found = shard.entries.find(key);
    if (found == shard.entries.end()) return false;
    if (found->second.expires <= now) {
        Wipe(found->second.password);
        shard.entries.erase(found);
        return false;
    }
    password = found->second.password;
    return true;
}

void OpenedKeys::Keep(std::string_view uuid, std::string_view sealed, Clock::time_point now,
                      const std::string& password) {
    std::string key = Key(uuid, sealed);
    _tShard& shard = ShardOf(key);
    std::lock_guard lock(shard.lock);
    if (shard.entries.size() >= m_perShard) {
        // Full: the expired go first; when none has, all of them (a new wave of players).
        for (auto it = shard.entries.begin(); it != shard.entries.end();) {
            if (it->second.expires <= now) {
                Wipe(it->second.password);
                it = shard.entries.erase(it);
            } else {
                ++it;
            }
        }
        if (shard.entries.size() >= m_perShard) {
            for (auto& [k, entry] : shard.entries) Wipe(entry.password);
            shard.entries.clear();
        }
    }
    _tEntry& entry = shard.entries[std::move(key)];
    entry.password = password;
    entry.expires = now + m_keep;
}
