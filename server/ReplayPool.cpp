/*
 * Runs play records through a set of child processes and hands each outcome to a callback. Reserve
 * takes a place under the queue limit, Replay queues a job for that place, and Release gives a
 * place back. Each process has one thread in Serve, which takes jobs from the shared queue, talks
 * to its process through Exchange, and replaces the process when an exchange fails. One mutex
 * guards the queue, the count of places and the stopping flag, while a worker's pipes and pid
 * belong to its serving thread until Stop has joined it.
 */
#include "ReplayPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ReplayPipe.h"

extern char** environ;

namespace {

// Reads size bytes before deadline; 1 done, 0 the worker ended or failed, -1 out of time.
int ReadAll(int fd, char* data, size_t size, std::chrono::steady_clock::time_point deadline) {
    // The time left is worked out anew each round, so short reads and interrupts cannot stretch
    // the deadline: after 10 of 16 bytes, the last 6 get only what remains.
    while (size > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Less than a millisecond rounds down to 0 and counts as out of time. A negative value
        // must not reach poll, which would then wait without limit.
        if (left.count() <= 0) return -1;
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return 0;
        if (ready == 0) return -1;
        ssize_t n = read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 is end of file, so an answer cut short counts as an ended worker.
        if (n <= 0) return 0;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 1;
}

}  // namespace

std::string ReplayPool::OwnFolder() {
    char path[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string self(path, static_cast<size_t>(n));
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

bool ReplayPool::Start(const _tSettings& settings, std::string& error) {
    m_settings = settings;
    for (int i = 0; i < settings.workers; ++i) {
        auto worker = std::make_unique<_tWorker>();
        worker->index = i + 1;
        if (!Spawn(*worker, error)) {
            // No serving thread exists yet, so the workers already started can be ended here
            // without a lock.
            for (auto& w : m_workers) End(*w);
            m_workers.clear();
            return false;
        }
        m_workers.push_back(std::move(worker));
    }
    m_running = true;
    for (auto& worker : m_workers) m_threads.emplace_back([this, raw = worker.get()] { Serve(*raw); });
    return true;
}

bool ReplayPool::Spawn(_tWorker& worker, std::string& error) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps these ends out of other workers, which serving threads may be spawning
    // at the same moment. An inherited write end would hold this worker's input open after End
    // closes it.
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not carry close-on-exec, so descriptors 0 and 1 stay open in the
    // worker.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The worker starts with no signal blocked and the default dispositions.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv = {const_cast<char*>(m_settings.program.c_str()),
                               const_cast<char*>(m_settings.resources.c_str()), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, m_settings.program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must drop the worker's ends: while it held the write end of fromChild, a dead
    // worker would never show as end of file in ReadAll.
    close(toChild[0]);
    close(fromChild[1]);
    if (rc != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        // posix_spawn returns its error number, hence rc here and not errno.
        error = "cannot start the replay worker " + m_settings.program + ": " + std::strerror(rc);
        return false;
    }
    worker.pid = pid;
    worker.in = toChild[1];
    worker.out = fromChild[0];
    return true;
}

void ReplayPool::End(_tWorker& worker) {
    if (worker.in >= 0) close(worker.in);
    if (worker.out >= 0) close(worker.out);
    worker.in = worker.out = -1;
    if (worker.pid > 0) {
        // Closing its input ends a worker that waits; one still replaying is stopped.
        int status = 0;
        pid_t gone = 0;
        // Polls up to 50 times, 2 ms apart, so a worker gets about 100 ms to leave before it is
        // killed. waitpid also reaps it, so no zombie remains.
        for (int i = 0; i < 50 && (gone = waitpid(worker.pid, &status, WNOHANG)) == 0; ++i) usleep(2000);
        if (gone == 0) {
            kill(worker.pid, SIGKILL);
            waitpid(worker.pid, &status, 0);
        }
        // Makes a second End harmless and tells Exchange to spawn a new process first.
        worker.pid = -1;
    }
}

bool ReplayPool::Reserve() {
    std::lock_guard lock(m_lock);
    // m_taken counts a place until its job is finished, not just queued: with a limit of 8, two
    // jobs replaying and six waiting refuse the next.
    if (!m_running || m_stopping || m_taken >= m_settings.queueLimit) return false;
    ++m_taken;
    return true;
}

void ReplayPool::Release() {
    std::lock_guard lock(m_lock);
    if (m_taken > 0) --m_taken;
}

void ReplayPool::Replay(std::string record, Done done) {
    {
        std::lock_guard lock(m_lock);
        if (m_running && !m_stopping) {
            m_jobs.push_back({std::move(record), std::move(done)});
            m_queued.notify_one();
            return;
        }
        // No thread will serve this job, so its place is given back here.
        if (m_taken > 0) --m_taken;
    }
    _tOutcome stopped;
    stopped.stopped = true;
    stopped.failure = "service stopping";
    // Called on the caller's thread with the lock released, so the callback may use the pool
    // again.
    done(stopped);
}

void ReplayPool::Stop() {
    std::deque<_tJob> left;
    {
        std::lock_guard lock(m_lock);
        if (!m_running) return;
        m_stopping = true;
        // Jobs not yet begun are taken out here and answered below as stopped, once the threads
        // are gone.
        left.swap(m_jobs);
    }
    m_queued.notify_all();
    // A thread in the middle of a job finishes it first, including a second attempt, so this can
    // take as long as the replay does.
    for (auto& thread : m_threads) thread.join();
    m_threads.clear();
    for (auto& worker : m_workers) End(*worker);
    _tOutcome stopped;
    stopped.stopped = true;
    stopped.failure = "service stopping";
    for (_tJob& job : left) job.done(stopped);
    std::lock_guard lock(m_lock);
    m_running = false;
}

bool ReplayPool::Exchange(_tWorker& worker, const std::string& record, _tOutcome& outcome, bool& ended,
                          std::string& why) {
    // Failing to spawn or to write counts as the process having ended, which Serve may retry; only
    // a timeout sets this to false.
    ended = true;
    if (worker.pid <= 0 && !Spawn(worker, why)) return false;
    unsigned char length[4];
    replay_pipe::PutU32(length, static_cast<uint32_t>(record.size()));
    if (!replay_pipe::WriteAll(worker.in, length, 4) || !replay_pipe::WriteAll(worker.in, record.data(), record.size())) {
        why = "the worker ended";
        return false;
    }
    unsigned char answer[replay_pipe::ReplayAnswer::kBytes];
    int read = ReadAll(worker.out, reinterpret_cast<char*>(answer), sizeof answer,
                       std::chrono::steady_clock::now() + m_settings.timeLimit);
    if (read <= 0) {
        ended = read == 0;
        why = read == 0 ? "the worker ended" : "the replay took longer than the time limit";
        return false;
    }
    const replay_pipe::ReplayAnswer replayed = replay_pipe::ReplayAnswer::Decode(answer);
    // A refused record is still a completed exchange: the result is true, so the process is kept
    // and the record is not sent again.
    outcome.ok = replayed.answered;
    outcome.failure = outcome.ok ? "" : "the replayer refused the record";
    outcome.score = replayed.score;
    outcome.finished = replayed.finished;
    outcome.frames = replayed.frames;
    return true;
}

void ReplayPool::Serve(_tWorker& worker) {
    for (;;) {
        _tJob job;
        {
            std::unique_lock lock(m_lock);
            m_queued.wait(lock, [this] { return !m_jobs.empty() || m_stopping; });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        _tOutcome outcome;
        // A record whose process ended is tried once more on a fresh one. A second failure also
        // replaces the process, leaving it ready for the next job.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool ended = false;
            std::string why;
            if (Exchange(worker, job.record, outcome, ended, why)) break;
            // Kept for the log line, since End resets the pid.
            const pid_t pid = worker.pid;
            End(worker);
            std::string again;
            const bool started = Spawn(worker, again);
            std::fprintf(stderr, "treeline-ranking: replay worker %d (pid %d): %s; %s\n", worker.index,
                         static_cast<int>(pid), why.c_str(),
                         started ? ("started again (pid " + std::to_string(worker.pid) + ")").c_str()
                                 : ("cannot start it again: " + again).c_str());
            outcome = _tOutcome();
            outcome.failure = why;
            if (!ended || !started) break;  // the clock ran out: the record is to blame
        }
        {
            std::lock_guard lock(m_lock);
            // The place is free before the callback runs, so the callback can already reserve
            // again.
            if (m_taken > 0) --m_taken;
        }
        job.done(outcome);
    }
}
