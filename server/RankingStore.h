#pragma once
// The ranking database shared by all worker threads: its file, the schema, the
// in-memory result counts and the lock that serialises writers.
//
//   store.Open(path, error)    create or upgrade the schema (WAL mode), load the counts and check them against the results
//   store.Path()               the database file
//   store.Counts()             players per result and board (see RankCounts)
//   store.WriteLock()          held by a session for every write transaction
//   store.TakeSequence()       the next achievement number (caller holds WriteLock)
//
// Tables: players (uuid, name, sealed password), results (best result per player
// and board, with a sort key and an achievement number that orders ties: who got
// there first ranks first in the lists), result_counts (the counts kept with the
// results in the same transactions). Each worker thread opens a StoreSession.

#include <cstdint>
#include <mutex>
#include <string>

#include "RankCounts.h"

class RankingStore {
public:
    bool Open(const std::string& path, std::string& error);
    const std::string& Path() const { return m_path; }
    RankCounts& Counts() { return m_counts; }
    std::mutex& WriteLock() { return m_writeLock; }
    int64_t TakeSequence() { return m_nextSequence++; }

private:
    std::string m_path;
    RankCounts m_counts;
    std::mutex m_writeLock;
    int64_t m_nextSequence = 1;
};
