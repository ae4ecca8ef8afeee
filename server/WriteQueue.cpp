#include "WriteQueue.h"

#include <algorithm>

void WriteQueue::Run(_tWrite& write, const Commit& commit) {
    std::unique_lock lock(m_lock);
    m_queue.push_back(&write);
    while (!write.done) {
        if (m_leading) {
            m_done.wait(lock);
            continue;
        }
        m_leading = true;
        size_t take = std::min(m_queue.size(), kMaxBatch);
        std::vector<_tWrite*> batch(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(take));
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(take));
        lock.unlock();
        commit(batch);
        lock.lock();
        for (_tWrite* w : batch) w->done = true;
        m_leading = false;
        m_done.notify_all();
    }
}
