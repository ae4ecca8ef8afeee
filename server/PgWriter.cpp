/*
 * Takes results handed in by any thread, groups them into batches and commits each batch to
 * PostgreSQL as one transaction, then answers every write through its callback. Queue and the
 * writer threads share one queue under m_lock, while each thread alone uses its own link.
 * WriterLoop takes a batch, connects again if need be, and lets Commit fill the standings that the
 * callbacks receive. Start must succeed before writes are accepted; Stop lets the writers empty
 * the queue before it joins them.
 */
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
// Runs after the upsert in the same transaction, so it returns the new row where the write won and
// the stored one where it lost.
constexpr const char* kKept =
    "SELECT r.board, r.player, r.score, r.ord FROM unnest($1::integer[], $2::bigint[]) AS w(board, player) "
    "JOIN results AS r ON r.board = w.board AND r.player = w.player";
// Adds up the shards, so a rank includes what other writers have counted.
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
bool Send(PGconn* conn, const char* name, const PgParams& params) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    params.Pointers(values, lengths, formats);
    // A true result means only that the statement was queued; its own errors arrive later through
    // PQgetResult. libpq has copied the values by then, so the local vectors may go.
    return PQsendQueryPrepared(conn, name, params.Count(), values.data(), lengths.data(), formats.data(), 0) == 1;
}

// Uses the parameter form even with no parameters, because libpq refuses PQsendQuery in pipeline
// mode.
bool SendText(PGconn* conn, const char* sql) {
    return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
}

}  // namespace

bool PgWriter::Start(const std::string& url, int writers, std::string& error) {
    m_url = url;
    for (int i = 0; i < (writers < 1 ? 1 : writers); ++i) {
        m_links.push_back(std::make_unique<_tLink>());
        // Every link connects before the first thread starts, so a failure here can simply discard
        // them all.
        if (!Connect(*m_links.back(), error)) {
            m_links.clear();
            return false;
        }
    }
    m_running = true;
    // The thread keeps a plain pointer to its link; the link is held by unique_ptr, so it stays in
    // place when m_links grows.
    for (auto& link : m_links) m_threads.emplace_back([this, raw = link.get()] { WriterLoop(*raw); });
    return true;
}

bool PgWriter::Connect(_tLink& link, std::string& error) {
    if (!link.conn.Connect(m_url, kStatements, error)) return false;
    // A count shard no other writer holds (the lock lasts as long as the
    // connection); when all are taken, share one.
    link.shard = 0;
    PgResult result;
    // Tries the shards in order and stops at the first lock granted: with 1 and 2 held elsewhere,
    // this link gets 3.
    for (int shard = 1; shard <= PgSchema::kShards && link.shard == 0; ++shard) {
        if (!link.conn.Run("claim_shard", PgParams().Add(PgSchema::kShardLockClass).Add(shard), result, error)) {
            link.conn.Drop();
            return false;
        }
        if (result.Text(0, 0) == "t") link.shard = shard;
    }
    // The result stays within 1..kShards and so never touches shard 0, which holds the merged
    // counts. With 64 shards, a time of 130 gives 1 + 2 = 3.
    if (link.shard == 0) link.shard = 1 + static_cast<int>(std::time(nullptr) % PgSchema::kShards);
    // The setting belongs to the database session and is lost with it, so it has to be made again
    // on every new connection.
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
            // Only the step from empty to one entry wakes a writer; a writer that leaves entries
            // behind wakes the next one itself.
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
    // The lock is released before joining, since the writers need it to take what is still queued.
    m_queued.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    m_threads.clear();
    std::lock_guard lock(m_lock);
    m_running = false;
}

void PgWriter::WriterLoop(_tLink& link) {
    std::vector<_tWrite> batch;
    std::vector<StoreSession::_tStanding> kept;
    batch.reserve(kMaxBatch);
    for (;;) {
        {
            std::unique_lock lock(m_lock);
            m_queued.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            if (m_queue.empty()) return;  // stopping, and every queued write is answered
            size_t take = std::min(m_queue.size(), kMaxBatch);
            batch.clear();
            for (size_t i = 0; i < take; ++i) {
                batch.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            // More waiting: another writer may start on them while this one commits.
            if (!m_queue.empty()) m_queued.notify_one();
        }
        std::string error;
        bool ok = false;
        if (!link.conn.Usable()) {
            auto now = std::chrono::steady_clock::now();
            if (now >= link.nextAttempt) {
                // Set before the attempt, so a failed one also counts. Until that time passes,
                // batches taken on this broken link fail at once instead of each waiting for a
                // connection.
                link.nextAttempt = now + PgPool::kRetryAfter;
                if (!Connect(link, error)) {
                    std::fprintf(stderr, "treeline-ranking: writer cannot reach the database: %s\n", error.c_str());
                }
            }
        }
        if (link.conn.Usable()) {
            ok = Commit(link, batch, kept, error);
            if (!ok) std::fprintf(stderr, "treeline-ranking: a batch of %zu results failed: %s\n", batch.size(),
                                  error.c_str());
        }
        // The callbacks run on this writer's thread without m_lock, and a slow one delays this
        // link's next batch.
        for (size_t i = 0; i < batch.size(); ++i) {
            batch[i].done(ok ? StoreSession::kOk : StoreSession::kFailed,
                          ok ? kept[i] : StoreSession::_tStanding{});
        }
    }
}

bool PgWriter::Commit(_tLink& link, const std::vector<_tWrite>& batch, std::vector<StoreSession::_tStanding>& kept,
                      std::string& error) {
    // The best write of each (board, player).
    std::map<std::pair<int64_t, int64_t>, int> best;
    for (const _tWrite& w : batch) {
        auto [it, added] = best.try_emplace({w.board, w.player}, w.score);
        if (!added && RankCounts::Better(w.board, w.score, it->second)) it->second = w.score;
    }
    std::vector<int64_t> boards, players, scores, orders, distinctBoards;
    // The map is sorted by board, then player, so comparing with the last board is enough to find
    // the distinct ones. Keys (1,5), (1,9), (2,5) give boards 1,1,2, players 5,9,5 and distinct
    // boards 1,2.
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

    // One round trip: the whole transaction is sent, then its answers read.
    PGconn* conn = link.conn.Raw();
    if (PQenterPipelineMode(conn) != 1) {
        error = link.conn.LastError();
        return false;
    }
    bool sent = SendText(conn, "BEGIN") && Send(conn, "batch_upsert", upsert) && Send(conn, "batch_kept", keys) &&
                Send(conn, "batch_counts", countBoards) && SendText(conn, "COMMIT") && PQpipelineSync(conn) == 1;
    if (!sent) {
        // Part of the transaction may already be on its way, so the connection is out of step and
        // cannot be used again.
        error = link.conn.LastError();
        link.conn.Drop();
        return false;
    }
    // Five answers, each followed by a null, then the sync.
    PgResult answers[5];
    bool ok = true;
    // Reads all the answers even after one has failed, because pipeline mode can't be left while
    // results are pending.
    for (PgResult& answer : answers) {
        answer.Reset(PQgetResult(conn));
        if (answer.Raw() == nullptr) {
            error = link.conn.LastError();
            link.conn.Drop();
            return false;
        }
        ExecStatusType status = PQresultStatus(answer.Raw());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // Keeps the first real error; the statements after it report only that the pipeline
            // was aborted.
            if (ok && status != PGRES_PIPELINE_ABORTED) error = PQresultErrorMessage(answer.Raw());
            ok = false;
        }
        PgResult end(PQgetResult(conn));
        if (end.Raw() != nullptr) {
            error = "unexpected answer from the database";
            link.conn.Drop();
            return false;
        }
    }
    PgResult sync(PQgetResult(conn));
    if (sync.Raw() == nullptr || PQresultStatus(sync.Raw()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(conn) != 1) {
        error = link.conn.LastError();
        link.conn.Drop();
        return false;
    }
    if (!ok) {
        while (!error.empty() && error.back() == '\n') error.pop_back();
        std::string ignored;
        // A failed statement makes the server skip the rest up to the sync, COMMIT included, so
        // the transaction is still open here.
        if (PQtransactionStatus(conn) != PQTRANS_IDLE) link.conn.Exec("ROLLBACK", ignored);
        if (!link.conn.Usable()) link.conn.Drop();
        return false;
    }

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
            // Relies on the map's ascending keys. With counts 10:2, 20:3, 30:1, a result at 30 has
            // 5 players ahead and ranks 6th; equal keys share a rank.
            if (ord >= order) break;
            better += n;
        }
        standings[{board, keptRows.Int(r, 1)}] = {better + 1, keptRows.Int(r, 2)};
    }
    kept.assign(batch.size(), StoreSession::_tStanding{});
    // Standings go by position in the batch, as WriterLoop expects. Several writes for one board
    // and player all receive the same kept result.
    for (size_t i = 0; i < batch.size(); ++i) {
        auto it = standings.find({batch[i].board, batch[i].player});
        if (it == standings.end()) {
            error = "a written result could not be read back";
            return false;
        }
        kept[i] = it->second;
    }
    return true;
}
