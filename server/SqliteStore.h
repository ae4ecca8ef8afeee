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
//   store.Writes()             the group commit of result writes
//   store.Writer()             the session that commits the batches (only the WriteQueue's writer thread uses it)
//   store.TakeSequence()       the next achievement number (caller holds WriteLock)
//   store.WalGrew(pages)       called after a commit: wakes the checkpointer when the log is long
//   store.WaitForLogRoom()     the writer, before a batch: waits while the log has no room for one more
//
// Checkpoints (copying the write-ahead log back into the database) run on a
// thread of the store's own, in small steps: every kStepPages of log, one pass
// copies what no reader still needs, without holding anyone up, and has the
// disk start writing the copies out. Once the log holds kRestartBytes, the
// checkpointer waits for the database file to be on disk, copies what came in
// meanwhile, and once at most kTailPages are left, holds writers (never
// readers) off for one short moment while it copies those and makes the next
// write start the log from the top; that moment costs the writer two fsyncs of
// little data. When writes come in faster than the disk takes the copies, the
// moment waits for a later round; the log file never grows past kLogLimitBytes:
// once it holds all but the room of one more batch, the writer waits before
// its next batch until the checkpointer has made the log start over (the moment
// is then taken whatever is left, as long as the disk needs for the rest).
// Only a reader outside this process (a backup, say) that keeps the log in use
// can keep it from starting over; once a moment has failed so, the writer goes
// on, and the log grows until that reader lets go.
//
// Tables: players (uuid, name, sealed password), results (best result per player
// and board, with a sort key and an achievement number that orders ties: who got
// there first ranks first in the lists), result_counts (the counts kept with the
// results in the same transactions). Each worker thread opens a SqliteSession.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RankCounts.h"
#include "RankingStore.h"
#include "WriteQueue.h"

class SqliteSession;
struct sqlite3;

class SqliteStore : public RankingStore {
public:
    // Pages of write-ahead log (1 KiB each in a new database) between two
    // checkpoint passes.
    static constexpr int kStepPages = 1000;
    // Log length from which the log is made to start over, and the most pages
    // left to copy while writers wait.
    static constexpr long long kRestartBytes = 32LL << 20;
    static constexpr int kTailPages = 1024;
    // Passes tried in a row to get there.
    static constexpr int kTailPasses = 8;
    // The log file's largest size, and the pages one batch of writes may add
    // to it at most (a written result changes three or four pages, a split
    // a few more).
    static constexpr long long kLogLimitBytes = 64LL << 20;
    static constexpr int kBatchPages = 8 * static_cast<int>(WriteQueue::kMaxBatch);
    // The writer waits for room in the log until the checkpointer has made the
    // log start over or failed to (a reader outside this process keeps it in
    // use), and never longer than this; after a wait in vain, it does not wait
    // again for kRestartBackoff.
    static constexpr std::chrono::milliseconds kRoomWait{10000};
    // After a moment spent waiting in vain (a reader outside this process, a
    // backup say, keeps the log in use), no new one is tried for this long.
    static constexpr std::chrono::milliseconds kRestartBackoff{1000};
    // A log file that did grow past the limit is cut back to it once the log
    // has started over. Cutting a file back frees its blocks, which takes the
    // committing writer a hundred milliseconds and more, and the next writes
    // would only have to allocate them again: below the limit the file is
    // reused from the top instead; it is removed when the service stops.
    static constexpr long long kLogFileBytes = kLogLimitBytes;

    SqliteStore();
    ~SqliteStore() override;

    static bool ConfigureLibrary();
    bool Open(const std::string& path, std::string& error);
    std::unique_ptr<StoreSession> NewSession(std::string& error) override;
    std::string Describe() const override { return m_path; }
    void StopWrites() override { m_writes.Stop(); }
    const std::string& Path() const { return m_path; }
    RankCounts& Counts() { return m_counts; }
    std::mutex& WriteLock() { return m_writeLock; }
    WriteQueue& Writes() { return m_writes; }
    SqliteSession& Writer() { return *m_writer; }
    int64_t TakeSequence() { return m_nextSequence++; }
    void WalGrew(int pages);
    void WaitForLogRoom();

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
    std::unique_ptr<SqliteSession> m_writer;
    int64_t m_nextSequence = 1;

    std::thread m_checkpointer;
    std::mutex m_checkpointLock;
    std::condition_variable m_checkpointWake;
    bool m_checkpointWanted = false;
    bool m_stopping = false;
    // Log length (pages) that wakes the checkpointer for its next pass, and the
    // length after the last commit.
    std::atomic<int> m_nextPassPages{kStepPages};
    std::atomic<int> m_logPages{0};
    // Log lengths (pages) from the database's page size: from which the log is
    // made to start over, and at which the writer waits for that.
    int m_restartPages = 0;
    int m_holdPages = 0;
    // Under m_checkpointLock: times the log was made to start over and times
    // that failed (the writer waits for the next of either), whether the
    // writer waits now, and until when it does not wait again after a wait in
    // vain.
    std::condition_variable m_roomWake;
    uint64_t m_restarts = 0;
    uint64_t m_failedRestarts = 0;
    bool m_writerWaiting = false;
    std::chrono::steady_clock::time_point m_waitAllowed{};
    // The checkpointer's own: the log length at its last held moment (0 once the
    // log has started over), and when it may hold everyone again.
    int m_heldLog = 0;
    // The checkpointer's own read-only handle of the database file, to have the
    // disk start writing copies early (see Open).
    int m_databaseFile = -1;
    std::chrono::steady_clock::time_point m_restartAllowed{};
};
