#pragma once
// Group commit for result writes: threads that want to write queue their write;
// one of them at a time (the leader) takes every queued write and commits them
// in one transaction, the others wait until theirs is done. Under load many
// writes share one commit; alone, a write commits at once.
//
//   queue.Run(write, commit)   queue write and return once it is done; commit(batch) is called
//                              by whichever waiting thread leads, with the writes of one batch
//
// Thread safety: Run may be called from any number of threads at once.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class WriteQueue {
public:
    struct _tWrite {
        int64_t player = 0;
        int board = 0;
        int score = 0;
        bool ok = false;         // out: the batch committed
        int64_t keptScore = 0;   // out: the player's stored best after the write
        bool done = false;       // set by the queue
    };
    using Commit = std::function<void(std::vector<_tWrite*>& batch)>;

    // Writes beyond this wait for the next batch.
    static constexpr size_t kMaxBatch = 256;

    void Run(_tWrite& write, const Commit& commit);

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    std::vector<_tWrite*> m_queue;
    bool m_leading = false;
};
