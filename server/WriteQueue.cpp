/*
 * One writer thread drains a vector that other threads append to, so writes queued during one
 * commit share the next. Add and Stop wake it through m_queued; WriterLoop takes writes out under
 * m_lock, then commits and completes them with the lock released. Stop lets it empty the queue
 * before joining.
 */
#include "WriteQueue.h"

#include <iterator>
#include <utility>

void WriteQueue::Start(Commit commit) {
    std::lock_guard lock(m_lock);
    if (m_running) return;
    m_commit = std::move(commit);
    m_queue.reserve(kMaxBatch);
    m_running = true;
    m_stopping = false;
    m_writer = std::thread([this] { WriterLoop(); });
}

void WriteQueue::Add(_tWrite write) {
    write.ok = false;
    {
        std::lock_guard lock(m_lock);
        if (m_running && !m_stopping) {
            m_queue.push_back(std::move(write));
            // The writer sleeps only while the queue is empty, so just the write that ends the
            // emptiness needs to wake it.
            if (m_queue.size() == 1) m_queued.notify_one();
            return;
        }
    }
    // Nobody would commit it.
    if (write.done) write.done(write);
}

void WriteQueue::Stop() {
    {
        std::lock_guard lock(m_lock);
        if (!m_running) return;
        m_stopping = true;
    }
    m_queued.notify_one();
    if (m_writer.joinable()) m_writer.join();
    std::lock_guard lock(m_lock);
    m_running = false;
}

void WriteQueue::WriterLoop() {
    std::vector<_tWrite> batch;
    batch.reserve(kMaxBatch);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty()) break;  // stopping, and every queued write is done
        batch.clear();
        if (m_queue.size() <= kMaxBatch) {
            // Swapping also hands the batch's reserved buffer to the queue, so neither has to
            // allocate again.
            batch.swap(m_queue);
        } else {
            auto end = m_queue.begin() + static_cast<std::ptrdiff_t>(kMaxBatch);
            batch.assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(end));
            m_queue.erase(m_queue.begin(), end);
        }
        lock.unlock();
        m_commit(batch);
        for (_tWrite& w : batch) {
            if (w.done) w.done(w);
        }
        batch.clear();  // releases what the completions hold before the next wait
        lock.lock();
    }
}
