#pragma once
// A fixed number of connections to one PostgreSQL database, lent to one thread
// at a time. A connection found broken (the server restarted, the network
// failed) is opened again when it is next taken, so the service recovers by
// itself once the database is back; while the database cannot be reached, at
// most one connection attempt is made per kRetryAfter and the others fail at
// once, so that requests are refused quickly instead of piling up.
//
//   PgPool(url, statements, size)   nothing is connected yet
//   pool.Take(lease, error)         lend a connected connection (waiting for a free one); false with error when none can be had
//   lease->Run(...)                 use it (see PgConnection); it goes back to the pool with the lease
//   pool.Size()                     the number of connections
//
// Thread safety: Take may be called from any number of threads at once.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PgConnection.h"

class PgPool {
public:
    static constexpr std::chrono::milliseconds kRetryAfter{200};

    class Lease {
    public:
        Lease() = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { Release(); }
        PgConnection* operator->() const { return m_conn; }
        PgConnection& operator*() const { return *m_conn; }
        void Release();

    private:
        friend class PgPool;
        PgPool* m_pool = nullptr;
        PgConnection* m_conn = nullptr;
    };

    PgPool(std::string url, std::vector<PgConnection::Statement> statements, int size);
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    bool Take(Lease& lease, std::string& error);
    int Size() const { return static_cast<int>(m_all.size()); }

private:
    void Give(PgConnection* conn);

    const std::string m_url;
    const std::vector<PgConnection::Statement> m_statements;
    std::vector<std::unique_ptr<PgConnection>> m_all;
    std::mutex m_lock;
    std::condition_variable m_returned;
    std::vector<PgConnection*> m_free;
    std::chrono::steady_clock::time_point m_nextAttempt{};
    std::string m_lastError;
};
