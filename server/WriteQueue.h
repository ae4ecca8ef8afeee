#pragma once
// Group commit for result writes: threads that want to write queue their write
// and wait; one thread of the queue's own (the writer) takes every queued write
// and commits them in one transaction, then answers each. While it commits, new
// writes gather for the next batch, so under load many writes share one commit;
// alone, a write commits at once. The writer never hands its job to another
// thread, so one batch follows the other without a wake-up in between.
//
//   queue.Start(commit)   start the writer; commit(batch) is called on it with the writes of one batch
//   queue.Run(write)      queue write and return once it is done (write.ok false when the queue is stopped)
//   queue.Stop()          finish the queued writes, then stop the writer (also on destruction)
//
// Thread safety: Run may be called from any number of threads at once.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WriteQueue {
public:
    struct _tWrite {
        int64_t player = 0;
        int board = 0;
        int score = 0;
        bool seen = false;       // in: the caller saw a stored result, seenScore, before queueing
        int64_t seenScore = 0;
        bool ok = false;         // out: the batch committed
        int64_t keptScore = 0;   // out: the player's stored best after the write
        bool done = false;       // set by the queue
    };
    using Commit = std::function<void(std::vector<_tWrite*>& batch)>;

    // Writes beyond this wait for the next batch.
    static constexpr size_t kMaxBatch = 256;

    WriteQueue() = default;
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;
    ~WriteQueue() { Stop(); }

    void Start(Commit commit);
    void Run(_tWrite& write);
    void Stop();

private:
    void WriterLoop();

    Commit m_commit;
    std::mutex m_lock;
    std::condition_variable m_queued;  // the writer waits for writes
    std::condition_variable m_done;    // callers wait for theirs
    std::vector<_tWrite*> m_queue;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_writer;
};
