#pragma once
// Replays play records in worker processes (treeline-replay-worker): the game's
// replayer is single-threaded and installs process-wide services, so each
// worker is a process of its own, started without a shell (posix_spawn), fed
// one record at a time over its standard input, answering on its standard
// output. A thread of the pool's own serves each worker; records wait in one
// bounded queue.
//
//   pool.Start(settings, error)   start settings.workers workers; false with error when one cannot start
//   pool.Reserve()                take a place in the queue: false when it is full (the caller answers busy)
//   pool.Release()                give back a place taken and not used
//   pool.Replay(record, done)     replay record (its bytes) on a place taken; done(outcome) runs once, on a
//                                 thread of the pool
//   pool.Stop()                   answer the records still queued (failed: "service stopping"), end the workers
//
// A worker that ends (crashes, is killed) or takes longer than settings.timeLimit
// for a record is killed if need be and started again, and says so in the log. A
// record whose worker ended is tried once more on the new worker (the worker may
// have ended before it came); a second end, or the time limit, fails the record
// ("replay failed": outcome.failure says why).
//
// Worker protocol: the service writes a u32 (little-endian) length and the
// record's bytes; the worker answers 16 bytes: i32 answered (1, or 0 for a record
// its parser refused), i32 score, i32 finished (0/1), u32 frames.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ReplayPool {
public:
    struct _tSettings {
        std::string program;    // the worker's executable
        std::string resources;  // the game's resource folder
        int workers = 2;
        size_t queueLimit = 256;  // records waiting or being replayed
        std::chrono::milliseconds timeLimit{30000};
    };
    struct _tOutcome {
        bool ok = false;      // the worker replayed the record
        bool stopped = false;  // not replayed: the pool stopped first (the record is not to blame)
        std::string failure;  // when not ok
        int score = 0;
        bool finished = false;
        uint32_t frames = 0;
    };
    using Done = std::function<void(const _tOutcome& outcome)>;

    ReplayPool() = default;
    ReplayPool(const ReplayPool&) = delete;
    ReplayPool& operator=(const ReplayPool&) = delete;
    ~ReplayPool() { Stop(); }

    bool Start(const _tSettings& settings, std::string& error);
    bool Reserve();
    void Release();
    void Replay(std::string record, Done done);
    void Stop();

    // The executable's folder, for the worker's default place beside the service.
    static std::string OwnFolder();

private:
    struct _tJob {
        std::string record;
        Done done;
    };
    struct _tWorker {
        int index = 0;
        pid_t pid = -1;
        int in = -1;   // its standard input
        int out = -1;  // its standard output
    };

    bool Spawn(_tWorker& worker, std::string& error);
    void End(_tWorker& worker);
    // One exchange; false with why (ended: the worker ended or broke the protocol, not the clock).
    bool Exchange(_tWorker& worker, const std::string& record, _tOutcome& outcome, bool& ended, std::string& why);
    void Serve(_tWorker& worker);

    _tSettings m_settings;
    std::mutex m_lock;
    std::condition_variable m_queued;
    std::deque<_tJob> m_jobs;
    size_t m_taken = 0;  // places reserved, queued or being replayed
    bool m_running = false;
    bool m_stopping = false;
    std::vector<std::unique_ptr<_tWorker>> m_workers;
    std::vector<std::thread> m_threads;
};
