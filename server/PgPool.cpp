#include "PgPool.h"

#include <utility>

PgPool::PgPool(std::string url, std::vector<PgConnection::Statement> statements, int size)
    : m_url(std::move(url)), m_statements(std::move(statements)) {
    for (int i = 0; i < (size < 1 ? 1 : size); ++i) {
        m_all.push_back(std::make_unique<PgConnection>());
        m_free.push_back(m_all.back().get());
    }
}

void PgPool::Lease::Release() {
    if (m_pool && m_conn) m_pool->Give(m_conn);
    m_pool = nullptr;
    m_conn = nullptr;
}

void PgPool::Give(PgConnection* conn) {
    {
        std::lock_guard lock(m_lock);
        m_free.push_back(conn);
    }
    m_returned.notify_one();
}

bool PgPool::Take(Lease& lease, std::string& error) {
    lease.Release();
    PgConnection* conn = nullptr;
    {
        std::unique_lock lock(m_lock);
        m_returned.wait(lock, [this] { return !m_free.empty(); });
        // A connection known to work first; a broken one is opened again only
        // when no other is free.
        size_t pick = m_free.size() - 1;
        for (size_t i = 0; i < m_free.size(); ++i) {
            if (m_free[i]->Usable()) {
                pick = i;
                break;
            }
        }
        conn = m_free[pick];
        m_free[pick] = m_free.back();
        m_free.pop_back();
        if (!conn->Usable()) {
            auto now = std::chrono::steady_clock::now();
            if (now < m_nextAttempt) {
                // An attempt failed a moment ago: do not try again yet.
                error = m_lastError;
                m_free.push_back(conn);
                lock.unlock();
                m_returned.notify_one();
                return false;
            }
        }
    }
    if (!conn->Usable()) {
        std::string why;
        bool connected = conn->Connect(m_url, m_statements, why);
        std::lock_guard lock(m_lock);
        if (!connected) {
            m_nextAttempt = std::chrono::steady_clock::now() + kRetryAfter;
            m_lastError = why;
            error = why;
            m_free.push_back(conn);
            m_returned.notify_one();
            return false;
        }
        m_nextAttempt = {};  // reachable again: the other connections may try at once
    }
    lease.m_pool = this;
    lease.m_conn = conn;
    return true;
}
