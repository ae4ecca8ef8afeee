#pragma once
// Group commit of result writes to PostgreSQL: sessions queue their writes and
// go on; a few writer threads, each with a connection of its own, take every
// queued write (up to kMaxBatch) and commit them in one transaction, then call
// each write's done with the player's best after it and its rank. While one
// writer commits, the next batch gathers for another, so under load many writes
// share a commit and the commits of several writers overlap; and when writes
// pile up (kPipelineBatch or more) a writer sends the next batch while the
// database still commits the one before (two transactions in flight on one
// connection, in pipeline mode), so that its connection does not sit idle for a
// round trip between two commits.
//
//   writer.Start(url, writers, error)   connect the writer threads (each claims a count shard); false with error
//   writer.Queue(write)                 hand a write over; its done is called exactly once, on a writer thread
//   writer.Stop()                       finish the queued writes, then stop (also on destruction)
//
// A write keeps a result only when it beats the stored one (a conditional
// upsert under the row's lock), so writes of one player from many instances at
// once end with the best of them. A write is answered only after its
// transaction has committed; when the database cannot be reached or the commit
// fails, every write of the batch is answered with kFailed (the client submits
// again later) and the writer connects again for the next batch.
//
// Thread safety: Queue may be called from any number of threads at once.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PgConnection.h"
#include "StoreSession.h"

class PgWriter {
public:
    struct _tWrite {
        int64_t player = 0;
        int board = 0;
        int score = 0;
        StoreSession::SubmitDone done;
    };

    static constexpr size_t kMaxBatch = 512;
    // The fewest queued writes sent behind a batch still in flight.
    static constexpr size_t kPipelineBatch = kMaxBatch / 4;

    PgWriter() = default;
    PgWriter(const PgWriter&) = delete;
    PgWriter& operator=(const PgWriter&) = delete;
    ~PgWriter() { Stop(); }

    bool Start(const std::string& url, int writers, std::string& error);
    void Queue(_tWrite write);
    void Stop();

private:
    struct _tLink {
        PgConnection conn;
        int shard = 0;
        std::chrono::steady_clock::time_point nextAttempt{};
    };

    // A batch on its way through one connection: its writes, and once its
    // answers are read, whether it committed (else why not) and each write's
    // best and rank.
    struct _tInFlight {
        std::vector<_tWrite> batch;
        bool ok = false;
        std::string error;
        std::vector<StoreSession::_tStanding> kept;
    };

    void WriterLoop(_tLink& link);
    bool Connect(_tLink& link, std::string& error);
    // Sends the batch's transaction (the connection in pipeline mode); false
    // when it could not be sent (the connection is dropped).
    bool Send(_tLink& link, _tInFlight& flight);
    // Reads the answers of the batch sent first of those in flight: ok, kept.
    void Receive(_tLink& link, _tInFlight& flight);
    // Calls each write's done, after a failure leaving pipeline mode and the
    // failed transaction first (nothing may be in flight).
    void Answer(_tLink& link, _tInFlight& flight);

    std::string m_url;
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::deque<_tWrite> m_queue;
    bool m_stopping = false;
    bool m_running = false;
    std::vector<std::unique_ptr<_tLink>> m_links;
    std::vector<std::thread> m_threads;
};
