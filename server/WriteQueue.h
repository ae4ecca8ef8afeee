#pragma once
// Group commit for result writes: workers queue their writes and go on; one
// thread of the queue's own (the writer) takes every queued write, commits them
// in one transaction, then completes each by calling its done. While it commits,
// new writes gather for the next batch, so under load many writes share one
// commit; alone, a write commits at once. Nobody waits for the writer: a worker
// thread that queues a write is free for other requests at once.
//
//   queue.Start(commit)   start the writer; commit(batch) is called on it with the writes of one batch
//   queue.Add(write)      queue write; its done is called once, on the writer thread, after its batch
//   queue.Stop()          finish the queued writes, then stop the writer (also on destruction)
//
// A write added while the queue is not running (not started, or stopping) is
// completed at once on the calling thread, with ok false.
//
// Thread safety: Add may be called from any number of threads at once. done runs
// on the writer thread with no lock of the queue held, so it may call Add.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WriteQueue {
public:
    struct _tWrite;
    // Called once per write with its outcome (ok, keptScore).
    using Done = std::function<void(const _tWrite& write)>;
    struct _tWrite {
        int64_t player = 0;
        int board = 0;
        int score = 0;
        bool seen = false;       // in: the caller saw a stored result, seenScore, before queueing
        int64_t seenScore = 0;
        bool ok = false;         // out: the batch committed
        int64_t keptScore = 0;   // out: the player's stored best after the write
        Done done;
    };
    using Commit = std::function<void(std::vector<_tWrite>& batch)>;

    // Writes beyond this wait for the next batch.
    static constexpr size_t kMaxBatch = 256;

    WriteQueue() = default;
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;
    ~WriteQueue() { Stop(); }

    void Start(Commit commit);
    void Add(_tWrite write);
    void Stop();

private:
    void WriterLoop();

    Commit m_commit;
    std::mutex m_lock;
    std::condition_variable m_queued;  // the writer waits for writes
    std::vector<_tWrite> m_queue;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_writer;
};
