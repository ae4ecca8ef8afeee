#include "PgWriter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "PgSchema.h"
#include "PgPool.h"
#include "RankCounts.h"

namespace {

// The best of each (board, player) of a batch, in key order, so that every
// transaction locks rows in the same order.
constexpr const char* kUpsert =
    "INSERT INTO results AS r(board, player, score, ord, seq, achieved) "
    "SELECT w.board, w.player, w.score, w.ord, nextval('result_seq'), $5 "
    "FROM unnest($1::integer[], $2::bigint[], $3::integer[], $4::integer[]) AS w(board, player, score, ord) "
    "ORDER BY w.board, w.player "
    "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, ord = excluded.ord, seq = excluded.seq, "
    "achieved = excluded.achieved, verified = 0 WHERE r.ord > excluded.ord";
constexpr const char* kKept =
    "SELECT r.board, r.player, r.score, r.ord FROM unnest($1::integer[], $2::bigint[]) AS w(board, player) "
    "JOIN results AS r ON r.board = w.board AND r.player = w.player";
constexpr const char* kCounts =
    "SELECT board, ord, sum(players) FROM result_counts WHERE board = ANY($1::integer[]) GROUP BY board, ord";

const std::vector<PgConnection::Statement> kStatements = {
    {"batch_upsert", kUpsert},
    {"batch_kept", kKept},
    {"batch_counts", kCounts},
    {"claim_shard", "SELECT pg_try_advisory_lock($1::integer, $2::integer)"},
    {"use_shard", "SELECT set_config('treeline.count_shard', $1, false)"},
};

// Sends one prepared statement in pipeline mode.
bool SendPrepared(PGconn* conn, const char* name, const PgParams& params) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    params.Pointers(values, lengths, formats);
    return PQsendQueryPrepared(conn, name, params.Count(), values.data(), lengths.data(), formats.data(), 0) == 1;
}

bool SendText(PGconn* conn, const char* sql) {
    return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

}  // namespace

bool PgWriter::Start(const std::string& url, int writers, std::string& error) {
    m_url = url;
    for (int i = 0; i < (writers < 1 ? 1 : writers); ++i) {
        m_links.push_back(std::make_unique<_tLink>());
        if (!Connect(*m_links.back(), error)) {
            m_links.clear();
            return false;
        }
    }
    m_running = true;
    for (auto& link : m_links) m_threads.emplace_back([this, raw = link.get()] { WriterLoop(*raw); });
    return true;
}

bool PgWriter::Connect(_tLink& link, std::string& error) {
    if (!link.conn.Connect(m_url, kStatements, error)) return false;
    // A count shard no other writer holds (the lock lasts as long as the
    // connection); when all are taken, share one.
    link.shard = 0;
    PgResult result;
    for (int shard = 1; shard <= PgSchema::kShards && link.shard == 0; ++shard) {
        if (!link.conn.Run("claim_shard", PgParams().Add(PgSchema::kShardLockClass).Add(shard), result, error)) {
            link.conn.Drop();
            return false;
        }
        if (result.Text(0, 0) == "t") link.shard = shard;
    }
    if (link.shard == 0) link.shard = 1 + static_cast<int>(std::time(nullptr) % PgSchema::kShards);
    if (!link.conn.Run("use_shard", PgParams().Add(static_cast<int64_t>(link.shard)), result, error)) {
        link.conn.Drop();
        return false;
    }
    return true;
}

void PgWriter::Queue(_tWrite write) {
    {
        std::lock_guard lock(m_lock);
        if (m_running && !m_stopping) {
            m_queue.push_back(std::move(write));
            if (m_queue.size() == 1) m_queued.notify_one();
            return;
        }
    }
    write.done(StoreSession::kFailed, StoreSession::_tStanding{});  // nobody would commit it
}

void PgWriter::Stop() {
    {
        std::lock_guard lock(m_lock);
        if (!m_running) return;
        m_stopping = true;
    }
    m_queued.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    m_threads.clear();
    std::lock_guard lock(m_lock);
    m_running = false;
}

void PgWriter::WriterLoop(_tLink& link) {
    // Up to two batches are in flight on the connection: the next is sent
    // while the database still commits the one before (it runs the moment that
    // commit is on disk), and then the one before is answered.
    _tInFlight slots[2];
    _tInFlight* sent = nullptr;  // sent, not yet answered
    int next = 0;
    for (;;) {
        _tInFlight& fresh = slots[next];
        fresh.batch.clear();
        {
            std::unique_lock lock(m_lock);
            if (sent == nullptr) {
                m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
                if (m_queue.empty()) return;  // stopping, and every queued write is answered
            }
            // Behind a batch in flight only a large one: a few writes are left
            // to a writer that is free, whose commit runs beside this one's
            // (the database flushes them together) rather than after it.
            const bool few = sent != nullptr && m_queue.size() < kPipelineBatch;
            const size_t take = few ? 0 : std::min(m_queue.size(), kMaxBatch);
            for (size_t i = 0; i < take; ++i) {
                fresh.batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            // More waiting: another writer may start on them while this one commits.
            if (!m_queue.empty()) m_queued.notify_one();
        }
        if (!fresh.batch.empty()) {
            fresh.ok = false;
            fresh.error.clear();
            if (sent == nullptr && !link.conn.Usable()) {
                auto now = std::chrono::steady_clock::now();
                if (now >= link.nextAttempt) {
                    link.nextAttempt = now + PgPool::kRetryAfter;
                    if (!Connect(link, fresh.error)) {
                        std::fprintf(stderr, "treeline-ranking: writer cannot reach the database: %s\n",
                                     fresh.error.c_str());
                    }
                }
            }
            fresh.ok = link.conn.Usable() && Send(link, fresh);
        }
        if (sent != nullptr) {
            Receive(link, *sent);
            // A batch sent behind one that failed shares its fate (the
            // connection or the transaction state is gone): read what is left.
            if (!sent->ok && !fresh.batch.empty() && fresh.ok) {
                Receive(link, fresh);
                fresh.ok = false;
                if (fresh.error.empty()) fresh.error = sent->error;
            }
            Answer(link, *sent);
            sent = nullptr;
        }
        if (fresh.batch.empty()) continue;
        if (fresh.ok && link.conn.Usable()) {
            sent = &fresh;
            next = 1 - next;
        } else {
            Answer(link, fresh);
        }
    }
}

void PgWriter::Answer(_tLink& link, _tInFlight& flight) {
    if (!flight.ok) {
        while (!flight.error.empty() && flight.error.back() == '\n') flight.error.pop_back();
        std::fprintf(stderr, "treeline-ranking: a batch of %zu results failed: %s\n", flight.batch.size(),
                     flight.error.c_str());
        // Nothing in flight now: leave pipeline mode and end a failed transaction.
        PGconn* conn = link.conn.Raw();
        if (conn != nullptr && link.conn.Usable()) {
            std::string ignored;
            if (PQpipelineStatus(conn) != PQ_PIPELINE_OFF && PQexitPipelineMode(conn) != 1) {
                link.conn.Drop();
            } else if (PQtransactionStatus(conn) != PQTRANS_IDLE) {
                link.conn.Exec("ROLLBACK", ignored);
                if (!link.conn.Usable()) link.conn.Drop();
            }
        }
    }
    for (size_t i = 0; i < flight.batch.size(); ++i) {
        flight.batch[i].done(flight.ok ? StoreSession::kOk : StoreSession::kFailed,
                             flight.ok ? flight.kept[i] : StoreSession::_tStanding{});
    }
    flight.batch.clear();  // releases what the completions hold
}

bool PgWriter::Send(_tLink& link, _tInFlight& flight) {
    const std::vector<_tWrite>& batch = flight.batch;
    // The best write of each (board, player).
    std::map<std::pair<int64_t, int64_t>, int> best;
    for (const _tWrite& w : batch) {
        auto [it, added] = best.try_emplace({w.board, w.player}, w.score);
        if (!added && RankCounts::Better(w.board, w.score, it->second)) it->second = w.score;
    }
    std::vector<int64_t> boards, players, scores, orders, distinctBoards;
    for (const auto& [key, score] : best) {
        boards.push_back(key.first);
        players.push_back(key.second);
        scores.push_back(score);
        orders.push_back(RankCounts::Order(static_cast<int>(key.first), score));
        if (distinctBoards.empty() || distinctBoards.back() != key.first) distinctBoards.push_back(key.first);
    }
    PgParams upsert;
    upsert.AddArray(boards).AddArray(players).AddArray(scores).AddArray(orders).Add(
        static_cast<int64_t>(std::time(nullptr)));
    PgParams keys;
    keys.AddArray(boards).AddArray(players);
    PgParams countBoards;
    countBoards.AddArray(distinctBoards);

    // The whole transaction is sent at once; its answers are read in Receive.
    PGconn* conn = link.conn.Raw();
    if (PQpipelineStatus(conn) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn) != 1) {
        flight.error = link.conn.LastError();
        link.conn.Drop();
        return false;
    }
    bool sent = SendText(conn, "BEGIN") && SendPrepared(conn, "batch_upsert", upsert) &&
                SendPrepared(conn, "batch_kept", keys) && SendPrepared(conn, "batch_counts", countBoards) &&
                SendText(conn, "COMMIT") && PQpipelineSync(conn) == 1 && PQflush(conn) == 0;
    if (!sent) {
        flight.error = link.conn.LastError();
        link.conn.Drop();
        return false;
    }
    return true;
}

void PgWriter::Receive(_tLink& link, _tInFlight& flight) {
    flight.ok = false;
    PGconn* conn = link.conn.Raw();
    if (conn == nullptr || !link.conn.Usable()) {
        if (flight.error.empty()) flight.error = "the connection to the database was lost";
        return;
    }
    // Five answers, each followed by a null, then the sync.
    PgResult answers[5];
    bool ok = true;
    for (PgResult& answer : answers) {
        answer.Reset(PQgetResult(conn));
        if (answer.Raw() == nullptr) {
            flight.error = link.conn.LastError();
            link.conn.Drop();
            return;
        }
        ExecStatusType status = PQresultStatus(answer.Raw());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (ok && status != PGRES_PIPELINE_ABORTED) flight.error = PQresultErrorMessage(answer.Raw());
            if (ok && status == PGRES_PIPELINE_ABORTED && flight.error.empty()) flight.error = "batch not run";
            ok = false;
        }
        PgResult end(PQgetResult(conn));
        if (end.Raw() != nullptr) {
            flight.error = "unexpected answer from the database";
            link.conn.Drop();
            return;
        }
    }
    PgResult sync(PQgetResult(conn));
    if (sync.Raw() == nullptr || PQresultStatus(sync.Raw()) != PGRES_PIPELINE_SYNC) {
        flight.error = link.conn.LastError();
        link.conn.Drop();
        return;
    }
    if (!ok) return;

    // Ranks from the counts read inside the transaction: 1 + the players with a
    // smaller sort key on the same board.
    std::map<int64_t, std::map<int64_t, int64_t>> counts;  // board -> ord -> players
    const PgResult& countRows = answers[3];
    for (int r = 0; r < countRows.Rows(); ++r) {
        counts[countRows.Int(r, 0)][countRows.Int(r, 1)] += countRows.Int(r, 2);
    }
    std::map<std::pair<int64_t, int64_t>, StoreSession::_tStanding> standings;
    const PgResult& keptRows = answers[2];
    for (int r = 0; r < keptRows.Rows(); ++r) {
        int64_t board = keptRows.Int(r, 0);
        int64_t order = keptRows.Int(r, 3);
        int64_t better = 0;
        for (const auto& [ord, n] : counts[board]) {
            if (ord >= order) break;
            better += n;
        }
        standings[{board, keptRows.Int(r, 1)}] = {better + 1, keptRows.Int(r, 2)};
    }
    const std::vector<_tWrite>& batch = flight.batch;
    flight.kept.assign(batch.size(), StoreSession::_tStanding{});
    for (size_t i = 0; i < batch.size(); ++i) {
        auto it = standings.find({batch[i].board, batch[i].player});
        if (it == standings.end()) {
            flight.error = "a written result could not be read back";
            return;
        }
        flight.kept[i] = it->second;
    }
    flight.ok = true;
}
