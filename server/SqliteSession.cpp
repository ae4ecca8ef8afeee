/*
 * Serves player lookups, standings and score lists from one SQLite connection, and commits queued
 * results in batches. List rows come from SQL, but ranks come from the counts the store keeps in
 * memory. Submit answers at once when the score does not beat the stored one; otherwise it queues
 * a write, which CommitBatch stores and whose callback carries the answer. Writes hold the store's
 * write lock, and the counts in memory change only after a commit. Nothing here locks the
 * connection itself, so one thread at a time may use it, once Open has succeeded.
 */
#include "SqliteSession.h"

#include <ctime>
#include <mutex>

namespace {

// ReadRows takes these columns by position. There is no filter yet, so each query adds its own
// WHERE.
constexpr const char* kListColumns =
    "SELECT r.ord, r.seq, r.player, p.name, r.verified FROM results AS r JOIN players AS p ON p.id = r.player ";

}  // namespace

// close_v2 waits for the member statements, finalized after this body runs.
SqliteSession::~SqliteSession() { sqlite3_close_v2(m_db); }

bool SqliteSession::Open(SqliteStore& store, std::string& error, int cacheMiB) {
    m_store = &store;
    int rc = sqlite3_open_v2(store.Path().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // A negative cache_size is in KiB rather than pages: 8 MiB gives -8192.
    std::string cache = "PRAGMA cache_size=" + std::to_string(-1024 * cacheMiB) +
                        "; PRAGMA journal_size_limit=" + std::to_string(SqliteStore::kLogFileBytes) + ";";
    // No memory-mapped reads: SQLite maps the whole file again in every
    // connection after each commit elsewhere, which under steady writes costs
    // far more than the reads it saves.
    char* message = nullptr;
    if (sqlite3_exec(m_db, cache.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db,
                     "PRAGMA synchronous=NORMAL; PRAGMA mmap_size=0;"
                     "PRAGMA temp_store=MEMORY;",
                     nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "pragma failed";
        sqlite3_free(message);
        return false;
    }
    // Checkpoints are the store's job (its own thread); this only tells it the
    // log length. The hook takes the place of SQLite's own checkpoints after
    // commits (which "PRAGMA wal_autocheckpoint" would set up again, removing it).
    sqlite3_wal_hook(
        m_db,
        [](void* store, sqlite3*, const char*, int pages) {
            // The hook holds a bare pointer to the store, so the store must outlive this
            // connection.
            static_cast<SqliteStore*>(store)->WalGrew(pages);
            return SQLITE_OK;
        },
        &store);
    std::string list = kListColumns;
    // Both statements that replace a result set verified back to 0, because the mark belongs to
    // one score. m_raiseResult also requires the score last seen (?7), so it changes nothing once
    // the row has moved on.
    bool ok =
        m_begin.Prepare(m_db, "BEGIN") && m_beginWrite.Prepare(m_db, "BEGIN IMMEDIATE") &&
        m_commit.Prepare(m_db, "COMMIT") && m_rollback.Prepare(m_db, "ROLLBACK") &&
        m_findPlayer.Prepare(m_db, "SELECT id, name, sealed, hidden FROM players WHERE uuid = ?1") &&
        m_addPlayer.Prepare(m_db,
                            "INSERT INTO players(uuid, name, sealed, registered) VALUES(?1, ?2, ?3, ?4) "
                            "ON CONFLICT(uuid) DO NOTHING") &&
        m_findResult.Prepare(m_db, "SELECT score, seq, verified FROM results WHERE board = ?1 AND player = ?2") &&
        m_saveResult.Prepare(m_db,
                             "INSERT INTO results(board, player, score, ord, seq, achieved) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(board, player) DO UPDATE SET "
                             "score = excluded.score, ord = excluded.ord, seq = excluded.seq, "
                             "achieved = excluded.achieved, verified = 0") &&
        m_raiseResult.Prepare(m_db,
                              "UPDATE results SET score = ?3, ord = ?4, seq = ?5, achieved = ?6, verified = 0 "
                              "WHERE board = ?1 AND player = ?2 AND score = ?7") &&
        m_countAdd.Prepare(m_db,
                           "INSERT INTO result_counts(board, score, players) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(board, score) DO UPDATE SET players = players + excluded.players") &&
        m_top.Prepare(m_db, (list + "WHERE r.board = ?1 ORDER BY r.ord, r.seq LIMIT ?2").c_str()) &&
        m_before.Prepare(m_db, (list +
                                "WHERE r.board = ?1 AND (r.ord, r.seq) < (?2, ?3) "
                                "ORDER BY r.ord DESC, r.seq DESC LIMIT ?4")
                                   .c_str()) &&
        m_after.Prepare(m_db,
                        (list + "WHERE r.board = ?1 AND (r.ord, r.seq) > (?2, ?3) ORDER BY r.ord, r.seq LIMIT ?4")
                            .c_str()) &&
        m_check.Prepare(m_db, "SELECT COUNT(*) FROM result_counts");
    if (!ok) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

// One step completes a statement that returns no rows. A statement that returned a row would count
// as failed here, so queries are stepped by their own methods.
bool SqliteSession::Exec(SqlStatement& stmt) {
    int rc = stmt.Step();
    stmt.Reset();
    return rc == SQLITE_DONE;
}

StoreSession::Status SqliteSession::Fail() {
    if (!sqlite3_get_autocommit(m_db)) Exec(m_rollback);
    return kFailed;
}

StoreSession::Status SqliteSession::FindPlayer(const std::string& uuid, _tPlayer& player) {
    m_findPlayer.Bind(1, uuid);
    int rc = m_findPlayer.Step();
    Status status = rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kFailed;
    if (status == kOk) {
        player.id = m_findPlayer.Int(0);
        player.name = m_findPlayer.Text(1);
        player.sealed = m_findPlayer.Blob(2);
        player.hidden = m_findPlayer.Int(3) != 0;
    }
    m_findPlayer.Reset();
    return status;
}

StoreSession::Status SqliteSession::AddPlayer(const std::string& uuid, const std::string& name,
                                              const std::string& sealed) {
    std::lock_guard lock(m_store->WriteLock());
    m_addPlayer.Bind(1, uuid).Bind(2, name).BindBlob(3, sealed).Bind(4, static_cast<int64_t>(std::time(nullptr)));
    if (!Exec(m_addPlayer)) return kFailed;
    // A uuid already present makes the insert do nothing instead of failing. No changed row
    // therefore means that the player exists, with the stored name and sealed bytes left as they
    // were.
    return sqlite3_changes(m_db) == 1 ? kOk : kExists;
}

StoreSession::Status SqliteSession::Own(int64_t player, int board, _tStanding& best) {
    m_findResult.Bind(1, board).Bind(2, player);
    int rc = m_findResult.Step();
    Status status = rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kFailed;
    if (status == kOk) {
        best.score = m_findResult.Int(0);
        // The rank is looked up in memory, so a standing costs one row read and no counting query.
        best.rank = m_store->Counts().Rank(board, static_cast<int>(best.score));
    }
    m_findResult.Reset();
    return status;
}

// done runs either here, before Submit returns, or later through the queued write, so a caller
// must be ready for both.
void SqliteSession::Submit(int64_t player, int board, int score, SubmitDone done) {
    // Most submissions repeat or trail the stored best: answer those without
    // taking the write lock.
    _tStanding best;
    Status own = Own(player, board, best);
    if (own == kFailed) return done(kFailed, best);
    if (own == kOk && !RankCounts::Better(board, score, best.score)) return done(kOk, best);

    WriteQueue::_tWrite write;
    write.player = player;
    write.board = board;
    write.score = score;
    // When seen is false, seenScore means nothing, and CommitBatch goes straight to reading the
    // stored row.
    write.seen = own == kOk;
    write.seenScore = best.score;
    RankCounts& counts = m_store->Counts();
    // Captures the store's counts and not this session, so the callback does not need the session
    // to be alive. It reads ok and keptScore, which CommitBatch sets, and must run after that.
    write.done = [&counts, done = std::move(done)](const WriteQueue::_tWrite& w) {
        _tStanding kept;
        if (!w.ok) return done(kFailed, kept);
        kept.score = w.keptScore;
        kept.rank = counts.Rank(w.board, static_cast<int>(kept.score));
        done(kOk, kept);
    };
    m_store->Writes().Add(std::move(write));
}

// COUNT(*) gives one row even for an empty table, so anything but a row is a failure.
StoreSession::Status SqliteSession::Check() {
    int rc = m_check.Step();
    m_check.Reset();
    return rc == SQLITE_ROW ? kOk : kFailed;
}

// All writes of the batch share one transaction and succeed or fail together. keptScore tells each
// one the player's best after it, which may be an older and better result.
void SqliteSession::CommitBatch(std::vector<WriteQueue::_tWrite>& batch) {
    // The batch's count changes, written once per result value, and applied to
    // memory only once the transaction has committed.
    int64_t delta[RankCounts::kBoards][RankCounts::kMaxScore + 1] = {};
    bool listed[RankCounts::kBoards][RankCounts::kMaxScore + 1] = {};
    std::vector<std::pair<int, int>> touched;  // (board, score) once each, with a delta that may come back to 0
    // Board and score index the arrays directly, so both must lie within RankCounts' limits. Where
    // higher is better, a player going from 10 to 20 and then to 30 in one batch gives -1 at 10, 0
    // at 20 and +1 at 30.
    auto count = [&](int board, int score, int64_t change) {
        if (!listed[board][score]) touched.emplace_back(board, score);
        listed[board][score] = true;
        delta[board][score] += change;
    };
    // Held until the return, so the counts in memory are up to date before the next holder of this
    // lock starts.
    std::lock_guard lock(m_store->WriteLock());
    bool ok = Exec(m_beginWrite);
    for (WriteQueue::_tWrite& write : batch) {
        if (!ok) break;
        WriteQueue::_tWrite* w = &write;
        const int64_t order = RankCounts::Order(w->board, w->score);
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        if (w->seen) {
            // Usually the stored result is still the one the worker saw (and
            // beat): one statement replaces it, and only if it is.
            m_raiseResult.Bind(1, w->board)
                .Bind(2, w->player)
                .Bind(3, w->score)
                .Bind(4, order)
                .Bind(5, m_store->TakeSequence())
                .Bind(6, now)
                .Bind(7, w->seenScore);
            if (!Exec(m_raiseResult)) {
                ok = false;
                break;
            }
            // One changed row proves that seenScore was still the stored result, so the old count
            // can be lowered without reading the row.
            if (sqlite3_changes(m_db) == 1) {
                count(w->board, static_cast<int>(w->seenScore), -1);
                count(w->board, w->score, 1);
                w->keptScore = w->score;
                continue;
            }
            // An earlier write of this batch or the one before changed it: read it again.
        }
        // Also the way for a player with no result seen. This connection sees its own uncommitted
        // rows, so earlier writes of the batch are taken into account.
        m_findResult.Bind(1, w->board).Bind(2, w->player);
        int rc = m_findResult.Step();
        bool stored = rc == SQLITE_ROW;
        int64_t old = stored ? m_findResult.Int(0) : 0;
        m_findResult.Reset();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            ok = false;
            break;
        }
        if (stored && !RankCounts::Better(w->board, w->score, old)) {
            w->keptScore = old;  // an earlier write of this player did better
            continue;
        }
        // Takes a new sequence number even if the attempt above used one. The queries here only
        // compare seq, so a gap does no harm.
        m_saveResult.Bind(1, w->board)
            .Bind(2, w->player)
            .Bind(3, w->score)
            .Bind(4, order)
            .Bind(5, m_store->TakeSequence())
            .Bind(6, now);
        ok = Exec(m_saveResult);
        // Counting after a failed save does no harm: the loop stops, and the changes reach neither
        // the table nor memory.
        if (stored) count(w->board, static_cast<int>(old), -1);
        count(w->board, w->score, 1);
        w->keptScore = w->score;
    }
    for (const auto& [board, score] : touched) {
        if (!ok) break;
        // A score only passed through within the batch, like 20 in the case of 10, 20, 30, needs
        // no write.
        if (delta[board][score] == 0) continue;
        m_countAdd.Bind(1, board).Bind(2, score).Bind(3, delta[board][score]);
        ok = Exec(m_countAdd);
    }
    ok = ok && Exec(m_commit);
    if (!ok) {
        // One failed statement undoes the whole batch, including writes that had gone through, so
        // every write is reported as failed.
        Fail();
        for (WriteQueue::_tWrite& w : batch) w.ok = false;
        return;
    }
    // Must happen before the callbacks ask for ranks, which would otherwise be worked out without
    // this batch.
    for (const auto& [board, score] : touched) m_store->Counts().Add(board, score, delta[board][score]);
    for (WriteQueue::_tWrite& w : batch) w.ok = true;
}

bool SqliteSession::ReadRows(SqlStatement& stmt, std::vector<_tRow>& rows) {
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
        rows.push_back({stmt.Int(0), stmt.Int(1), stmt.Int(2), stmt.Text(3), stmt.Int(4) != 0});
    }
    stmt.Reset();
    return rc == SQLITE_DONE;
}

// The row carries ord but no score, so the score is derived back from it.
void SqliteSession::AddEntry(int board, const _tRow& row, std::vector<XmlAnswer::_tEntry>& list) {
    int64_t score = RankCounts::ScoreOfOrder(board, row.order);
    list.push_back({m_store->Counts().Rank(board, static_cast<int>(score)), score, row.name, row.verified});
}

StoreSession::Status SqliteSession::Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) {
    list.clear();
    me = -1;
    std::vector<_tRow> rows;
    rows.reserve(kListSize);
    m_top.Bind(1, board).Bind(2, kListSize);
    if (!ReadRows(m_top, rows)) return kFailed;
    for (const _tRow& row : rows) {
        // An index into the list, not a rank; it stays -1 when the player is not among these rows.
        if (row.player == player) me = static_cast<int>(list.size());
        AddEntry(board, row, list);
    }
    return kOk;
}

StoreSession::Status SqliteSession::Around(int board, int64_t player, const std::string& name,
                                          std::vector<XmlAnswer::_tEntry>& list, int& me) {
    list.clear();
    me = -1;
    // One read transaction, so that the three range reads see one snapshot.
    if (!Exec(m_begin)) return Fail();
    m_findResult.Bind(1, board).Bind(2, player);
    int rc = m_findResult.Step();
    int64_t score = rc == SQLITE_ROW ? m_findResult.Int(0) : 0;
    int64_t sequence = rc == SQLITE_ROW ? m_findResult.Int(1) : 0;
    bool verified = rc == SQLITE_ROW && m_findResult.Int(2) != 0;
    m_findResult.Reset();
    if (rc == SQLITE_DONE) {
        // Closes the read transaction on this early way out too; an open one would make the next
        // BEGIN fail.
        Exec(m_commit);
        return kNotFound;
    }
    if (rc != SQLITE_ROW) return Fail();
    int64_t order = RankCounts::Order(board, score);

    // Half the list before the player, the rest after; a side that runs short
    // gives its room to the other. At most kListSize - 1 other rows are read.
    const int64_t others = kListSize - 1;
    const int64_t half = others / 2;
    std::vector<_tRow> before, after;
    before.reserve(kListSize);
    after.reserve(kListSize);
    m_before.Bind(1, board).Bind(2, order).Bind(3, sequence).Bind(4, half);
    if (!ReadRows(m_before, before)) return Fail();
    m_after.Bind(1, board).Bind(2, order).Bind(3, sequence).Bind(4, others - static_cast<int64_t>(before.size()));
    if (!ReadRows(m_after, after)) return Fail();
    int64_t room = others - static_cast<int64_t>(before.size() + after.size());
    // Rows are missing after the player, and the side before was cut off by its limit, so it may
    // have more. With fewer than half there, the top has already been reached.
    if (room > 0 && static_cast<int64_t>(before.size()) == half && !before.empty()) {
        // The reference is used only for binding, before ReadRows appends to the vector and could
        // move its rows.
        const _tRow& last = before.back();
        m_before.Bind(1, board).Bind(2, last.order).Bind(3, last.sequence).Bind(4, room);
        if (!ReadRows(m_before, before)) return Fail();
    }
    // The snapshot can end here, since the entries below need only the rows read and the counts in
    // memory.
    if (!Exec(m_commit)) return Fail();

    for (auto it = before.rbegin(); it != before.rend(); ++it) AddEntry(board, *it, list);
    // The rows placed so far are those before the player, so their number is the player's index.
    me = static_cast<int>(list.size());
    list.push_back({m_store->Counts().Rank(board, static_cast<int>(score)), score, name, verified});
    for (const _tRow& row : after) AddEntry(board, row, list);
    return kOk;
}
