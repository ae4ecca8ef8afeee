#pragma once
// The ranking database shared by all worker threads: its file, the schema, the
// in-memory result counts and the lock that serialises writers.
//
//   RankingStore::ConfigureLibrary()  once, before any other SQLite call: settings for many threads
//   store.Open(path, error)    create or upgrade the schema (WAL mode), load the counts and check them against the results
//   store.Path()               the database file
//   store.Counts()             players per result and board (see RankCounts)
//   store.WriteLock()          held for every write transaction
//   store.Writes()             the group commit of result writes
//   store.Writer()             the session that commits the batches (only the WriteQueue's writer thread uses it)
//   store.TakeSequence()       the next achievement number (caller holds WriteLock)
//   store.WalGrew(pages)       called after a commit: wakes the checkpointer when the log is long
//
// Checkpoints (copying the write-ahead log back into the database) run on a
// thread of the store's own, in small steps: every kStepPages of log, one pass
// copies what no reader still needs, without holding anyone up, and writes the
// copies out to disk (fsync) while writers go on. Once the log holds
// kRestartPages, further such passes shrink the part not yet copied, and then
// writers (never readers) are held off for one short moment while the last
// kTailPages or fewer are copied, so that the next write starts the log from
// the top: that moment costs copying a few hundred pages and two small fsyncs.
// Only when writes outpace the copying does the log grow further, up to
// kLogLimitPages, where the moment is taken whatever is left.
//
// Tables: players (uuid, name, sealed password), results (best result per player
// and board, with a sort key and an achievement number that orders ties: who got
// there first ranks first in the lists), result_counts (the counts kept with the
// results in the same transactions). Each worker thread opens a StoreSession.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RankCounts.h"
#include "WriteQueue.h"

class StoreSession;
struct sqlite3;

class RankingStore {
public:
    // Pages of write-ahead log (1 KiB each in a new database; 16 MiB of log at
    // kRestartPages) between two checkpoint passes.
    static constexpr int kStepPages = 1000;
    // Pages of log at which the log is made to start over, and the most left
    // to copy while readers and writers wait.
    static constexpr int kRestartPages = 16384;
    static constexpr int kTailPages = 512;
    // Unheld passes tried in a row before the moment, and the log length that
    // takes the moment however much is left.
    static constexpr int kTailPasses = 4;
    static constexpr int kLogLimitPages = 65536;
    // After a moment spent waiting in vain (a reader outside this process, a
    // backup say, keeps the log in use), no new one is tried for this long.
    static constexpr std::chrono::milliseconds kRestartBackoff{1000};
    // Once the log has started over, its file is cut back to this size. Not
    // below what the log may reach: cutting a file back frees its blocks,
    // which takes the committing writer a hundred milliseconds and more, and
    // the next writes would only have to allocate them again. The file is
    // reused from the top instead; it is removed when the service stops.
    // (Counted for pages of up to 4 KiB.)
    static constexpr long long kLogFileBytes = 4096LL * (kLogLimitPages + kRestartPages);

    RankingStore();
    RankingStore(const RankingStore&) = delete;
    RankingStore& operator=(const RankingStore&) = delete;
    ~RankingStore();

    static bool ConfigureLibrary();
    bool Open(const std::string& path, std::string& error);
    const std::string& Path() const { return m_path; }
    RankCounts& Counts() { return m_counts; }
    std::mutex& WriteLock() { return m_writeLock; }
    WriteQueue& Writes() { return m_writes; }
    StoreSession& Writer() { return *m_writer; }
    int64_t TakeSequence() { return m_nextSequence++; }
    void WalGrew(int pages);

private:
    void CheckpointLoop();
    // One checkpoint round: passes, and the held moment when the log is long.
    void CheckpointRound(sqlite3* db);

    std::string m_path;
    RankCounts m_counts;
    std::mutex m_writeLock;
    WriteQueue m_writes;
    // One connection for all batches keeps its page cache: a cache is dropped
    // whenever another connection has committed.
    std::unique_ptr<StoreSession> m_writer;
    int64_t m_nextSequence = 1;

    std::thread m_checkpointer;
    std::mutex m_checkpointLock;
    std::condition_variable m_checkpointWake;
    bool m_checkpointWanted = false;
    bool m_stopping = false;
    // Log length (pages) that wakes the checkpointer for its next pass.
    std::atomic<int> m_nextPassPages{kStepPages};
    // The checkpointer's own: the log length at its last held moment (0 once the
    // log has started over), and when it may hold everyone again.
    int m_heldLog = 0;
    std::chrono::steady_clock::time_point m_restartAllowed{};
};
