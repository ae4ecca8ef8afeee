#pragma once
// The ranking database in PostgreSQL, shared by any number of service
// instances: each instance keeps a pool of connections for its workers' reads
// and registrations and a few writer connections for the group commit of
// results (PgWriter). Nothing about the rankings is kept in memory, so every
// instance answers from the same data.
//
//   store.Open(url, settings, error)   connect, create or upgrade the schema, check the counts, start the writers
//   store.NewSession(error)            a PgSession on the pool, for one worker thread
//   store.Pool(), store.Writer()       what the sessions use
//
// Every request that reaches the database while it cannot be reached fails at
// once with kFailed; the pool and the writers connect again by themselves.

#include <memory>
#include <string>

#include "PgPool.h"
#include "PgWriter.h"
#include "RankingStore.h"

class PgStore : public RankingStore {
public:
    // Writer connections (and threads) of one instance.
    static constexpr int kWriters = 2;

    PgStore() = default;
    ~PgStore() override;

    bool Open(const std::string& url, const _tSettings& settings, std::string& error);
    std::unique_ptr<StoreSession> NewSession(std::string& error) override;
    std::string Describe() const override;
    void StopWrites() override { m_writer.Stop(); }
    PgPool& Pool() { return *m_pool; }
    const std::string& Url() const { return m_url; }
    PgWriter& Writer() { return m_writer; }

    // The statements the pool prepares on each of its connections.
    static const std::vector<PgConnection::Statement>& Statements();

private:
    std::string m_url;
    std::unique_ptr<PgPool> m_pool;
    PgWriter m_writer;
};
