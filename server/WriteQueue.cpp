#include "WriteQueue.h"

#include <algorithm>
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

void WriteQueue::Run(_tWrite& write) {
    std::unique_lock lock(m_lock);
    write.done = false;
    write.ok = false;
    if (!m_running || m_stopping) {
        write.done = true;  // nobody would commit it
        return;
    }
    m_queue.push_back(&write);
    if (m_queue.size() == 1) m_queued.notify_one();
    m_done.wait(lock, [&write] { return write.done; });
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
    std::vector<_tWrite*> batch;
    batch.reserve(kMaxBatch);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty()) break;  // stopping, and every queued write is done
        size_t take = std::min(m_queue.size(), kMaxBatch);
        batch.assign(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(take));
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(take));
        lock.unlock();
        m_commit(batch);
        lock.lock();
        for (_tWrite* w : batch) w->done = true;
        m_done.notify_all();
    }
}
