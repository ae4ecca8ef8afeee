#pragma once
// The SQLite ranking database shared by all worker threads of one service: its
// file, the schema, the in-memory result counts and the lock that serialises
// writers.
//
//   SqliteStore::ConfigureLibrary()  once, before any other SQLite call: settings for many threads
//   store.Open(path, error)    create or upgrade the schema (WAL mode), load the counts and check them against the results
//   store.NewSession(error)    a SqliteSession for one worker thread
//   store.Path()               the database file
//   store.Counts()             players per result and board (see RankCounts)
//   store.WriteLock()          held for every write transaction
//   store.Readers()            passed by every session around its reads (see ReadGate)
//   store.Writes()             the group commit of result writes
//   store.Writer()             the session that commits the batches (only the WriteQueue's writer thread uses it)
//   store.TakeSequence()       the next achievement number (caller holds WriteLock)
//   store.WalGrew(pages)       called after a commit: wakes the checkpointer when the log is long
//
// Checkpoints (copying the write-ahead log back into the database, with its
// fsync) run on a thread of the store's own, without holding anyone up; only
// when the log has grown long (kRestartPages) are readers and writers held off
// while the rest is copied and the log made to start over. When writes come in
// faster than the disk takes the copies, that moment can last a hundred
// milliseconds or more.
//
// Tables: players (uuid, name, sealed password), results (best result per player
// and board, with a sort key and an achievement number that orders ties: who got
// there first ranks first in the lists), result_counts (the counts kept with the
// results in the same transactions). Each worker thread opens a SqliteSession.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RankCounts.h"
#include "RankingStore.h"
#include "ReadGate.h"
#include "WriteQueue.h"

class SqliteSession;

class SqliteStore : public RankingStore {
public:
    // Pages of write-ahead log after which a checkpoint is started.
    static constexpr int kCheckpointPages = 1000;
    // Pages of log after which the checkpointer makes the log start over, after
    // a checkpoint pass shorter than kQuickCheckpoint or, at the latest, at
    // kLogLimitPages (with the 1 KiB pages of a new database: 8 MiB and 64 MiB
    // of log; 32 MiB and 256 MiB with 4 KiB pages).
    static constexpr int kRestartPages = 8192;
    static constexpr int kLogLimitPages = 8 * kRestartPages;
    static constexpr std::chrono::milliseconds kQuickCheckpoint{20};
    // Once the log has started over, its file is cut back to this size. Not
    // below what the log may reach (kLogLimitPages and the writes of one
    // checkpoint pass): cutting a file back frees its blocks, which takes the
    // committing writer a hundred milliseconds and more, and the next writes
    // would only have to allocate them again. The file is reused from the top
    // instead; it is removed when the service stops.
    // (Counted for pages of up to 4 KiB.)
    static constexpr long long kLogFileBytes = 4096LL * (kLogLimitPages + kRestartPages);

    SqliteStore();
    ~SqliteStore() override;

    static bool ConfigureLibrary();
    bool Open(const std::string& path, std::string& error);
    std::unique_ptr<StoreSession> NewSession(std::string& error) override;
    std::string Describe() const override { return m_path; }
    const std::string& Path() const { return m_path; }
    RankCounts& Counts() { return m_counts; }
    std::mutex& WriteLock() { return m_writeLock; }
    ReadGate& Readers() { return m_readers; }
    WriteQueue& Writes() { return m_writes; }
    SqliteSession& Writer() { return *m_writer; }
    int64_t TakeSequence() { return m_nextSequence++; }
    void WalGrew(int pages);

private:
    void CheckpointLoop();

    std::string m_path;
    RankCounts m_counts;
    std::mutex m_writeLock;
    WriteQueue m_writes;
    ReadGate m_readers;
    // One connection for all batches keeps its page cache: a cache is dropped
    // whenever another connection has committed.
    std::unique_ptr<SqliteSession> m_writer;
    int64_t m_nextSequence = 1;

    std::thread m_checkpointer;
    std::mutex m_checkpointLock;
    std::condition_variable m_checkpointWake;
    bool m_checkpointWanted = false;
    bool m_stopping = false;
};
