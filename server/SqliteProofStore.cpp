/*
 * Keeps play seeds and the proofs claimed with them in SQLite, and answers ranking queries over
 * verified results alone. A seed is added, then claimed, which turns it into a proof row, and then
 * either concluded with an outcome or unclaimed, which puts it back. The connection and its
 * prepared statements are shared, so each call after Open locks m_lock; a write takes the store's
 * write lock after it, in that order. Lists are read in order of (ord, seq), where a smaller ord
 * is better, and ranks start from a count of the verified rows ahead.
 */
#include "SqliteProofStore.h"

#include <sqlite3.h>

#include <string_view>

#include "RankCounts.h"
#include "SqliteStore.h"

namespace {

// Ends inside its WHERE clause, so a query goes on with AND or ORDER BY. ReadRows fills _tRow by
// position, so the columns here and the fields there must change together.
constexpr const char* kVerifiedColumns =
    "SELECT r.ord, r.seq, r.player, p.name FROM results AS r JOIN players AS p ON p.id = r.player "
    "WHERE r.board = ?1 AND r.verified = 1 ";

// Proofs reads these columns by number, 0 for seed to 10 for outcome.
constexpr const char* kProofColumns =
    "SELECT seed, player, board, score, mode, start, value, issued, proved, record, outcome FROM proofs ";

}  // namespace

// close_v2 waits for the member statements, finalized after this body runs.
SqliteProofStore::~SqliteProofStore() { sqlite3_close_v2(m_db); }

// The tables must exist before this runs, because SQLite resolves table and column names while
// preparing. After a failed open the handle stays in m_db for the destructor to close.
bool SqliteProofStore::Open(SqliteStore& store, std::string& error) {
    m_writeLock = &store.WriteLock();
    const std::string& path = store.Path();
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, which makes m_lock
    // necessary.
    int rc = sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(m_db, 5000);
    const std::string pragmas = "PRAGMA synchronous=NORMAL; PRAGMA mmap_size=0; PRAGMA journal_size_limit=" +
                                std::to_string(SqliteStore::kLogFileBytes) + ";";
    sqlite3_exec(m_db, pragmas.c_str(), nullptr, nullptr, nullptr);
    // Checkpoints are the store's (see SqliteSession): this connection only tells it the log's length.
    sqlite3_wal_hook(
        m_db,
        [](void* owner, sqlite3*, const char*, int pages) {
            // SQLite calls this inside the step that commits, while the writing method still holds
            // the write lock, so WalGrew must not take that lock. A result other than SQLITE_OK
            // would be reported as an error of a commit that has already happened.
            static_cast<SqliteStore*>(owner)->WalGrew(pages);
            return SQLITE_OK;
        },
        &store);
    const std::string verified = kVerifiedColumns;
    const std::string proofs = kProofColumns;
    // Pairs compare from left to right: (40, 9) and (50, 2) both come before (50, 3). m_before
    // reads away from the given place in descending order, so its LIMIT keeps the nearest rows,
    // not the top of the board.
    bool ok =
        m_begin.Prepare(m_db, "BEGIN") && m_beginWrite.Prepare(m_db, "BEGIN IMMEDIATE") &&
        m_commit.Prepare(m_db, "COMMIT") && m_rollback.Prepare(m_db, "ROLLBACK") &&
        m_addSeed.Prepare(m_db,
                          "INSERT INTO play_seeds(player, mode, start, value, issued) VALUES(?1, ?2, ?3, ?4, ?5)") &&
        m_dropSeeds.Prepare(m_db,
                            "DELETE FROM play_seeds WHERE player = ?1 AND id <= (SELECT id FROM play_seeds "
                            "WHERE player = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)") &&
        m_findSeed.Prepare(m_db,
                           "SELECT mode, start, value, issued FROM play_seeds WHERE id = ?1 AND player = ?2") &&
        m_wasUsed.Prepare(m_db, "SELECT 1 FROM proofs WHERE seed = ?1 AND player = ?2") &&
        m_takeSeed.Prepare(m_db, "DELETE FROM play_seeds WHERE id = ?1 AND player = ?2") &&
        m_addProof.Prepare(m_db,
                           "INSERT INTO proofs(seed, player, board, score, mode, start, value, issued, proved, "
                           "record, outcome) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)") &&
        m_pruneProofs.Prepare(m_db,
                              "DELETE FROM proofs WHERE player = ?1 AND board = ?2 AND seed <= (SELECT seed FROM "
                              "proofs WHERE player = ?1 AND board = ?2 ORDER BY seed DESC LIMIT 1 OFFSET ?3)") &&
        m_setOutcome.Prepare(m_db, "UPDATE proofs SET outcome = ?2 WHERE seed = ?1") &&
        m_mark.Prepare(m_db,
                       "UPDATE results SET verified = 1 WHERE board = ?1 AND player = ?2 AND score = ?3") &&
        m_unmark.Prepare(m_db,
                         "UPDATE results SET verified = 0 WHERE board = ?1 AND player = ?2 AND score = ?3") &&
        m_proofs.Prepare(m_db, (proofs + "WHERE player = ?1 ORDER BY seed").c_str()) &&
        m_top.Prepare(m_db, (verified + "ORDER BY r.ord, r.seq LIMIT ?2").c_str()) &&
        m_before.Prepare(m_db,
                         (verified + "AND (r.ord, r.seq) < (?2, ?3) ORDER BY r.ord DESC, r.seq DESC LIMIT ?4").c_str()) &&
        m_after.Prepare(m_db, (verified + "AND (r.ord, r.seq) > (?2, ?3) ORDER BY r.ord, r.seq LIMIT ?4").c_str()) &&
        m_me.Prepare(m_db,
                     "SELECT score, ord, seq FROM results WHERE board = ?1 AND player = ?2 AND verified = 1") &&
        m_countBefore.Prepare(m_db, "SELECT count(*) FROM results WHERE board = ?1 AND verified = 1 AND ord < ?2") &&
        m_findPlayer.Prepare(m_db, "SELECT id FROM players WHERE uuid = ?1");
    if (!ok) {
        // The chain stops at the first statement refused, so the connection's last error belongs
        // to that one.
        error = std::string("cannot prepare the proof statements: ") + sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

// Rows are stepped over and dropped. The reset comes after a failure too and clears the bindings,
// so parameters are bound anew before each run.
bool SqliteProofStore::Run(SqlStatement& stmt) {
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) {
    }
    stmt.Reset();
    return rc == SQLITE_DONE;
}

// Autocommit is on when no transaction is open: BEGIN itself failed, or SQLite has already rolled
// back, as it may on a full disk. ROLLBACK would be an error then, while a transaction left open
// would make the next BEGIN fail.
ProofStore::Status SqliteProofStore::Fail() {
    if (!sqlite3_get_autocommit(m_db)) Run(m_rollback);
    return kFailed;
}

ProofStore::Status SqliteProofStore::AddSeed(_tSeed& seed) {
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    // BEGIN IMMEDIATE takes SQLite's write lock now, so a wait or a refusal comes before anything
    // has changed.
    if (!Run(m_beginWrite)) return Fail();
    m_addSeed.Bind(1, seed.player)
        .Bind(2, static_cast<int64_t>(seed.mode))
        .Bind(3, static_cast<int64_t>(seed.start))
        .Bind(4, static_cast<int64_t>(seed.value))
        .Bind(5, seed.issued);
    if (!Run(m_addSeed)) return Fail();
    seed.id = sqlite3_last_insert_rowid(m_db);
    // The subquery skips the newest kLiveSeeds seeds and gives the next one; that and all older
    // ones go. With a limit of 3 and ids 1 to 5 it gives 2, so 1 and 2 are deleted. With 3 seeds
    // or fewer it gives NULL, which matches no row.
    m_dropSeeds.Bind(1, seed.player).Bind(2, static_cast<int64_t>(kLiveSeeds));
    if (!Run(m_dropSeeds) || !Run(m_commit)) return Fail();
    return kOk;
}

ProofStore::Status SqliteProofStore::FindSeed(int64_t id, int64_t player, _tSeed& seed) {
    std::lock_guard lock(m_lock);
    m_findSeed.Bind(1, id).Bind(2, player);
    int rc = m_findSeed.Step();
    Status status = rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kFailed;
    if (status == kOk) {
        seed.id = id;
        seed.player = player;
        seed.mode = static_cast<int>(m_findSeed.Int(0));
        seed.start = static_cast<int>(m_findSeed.Int(1));
        // The value was stored widened to 64 bits, so 4000000000 is in the table as that number
        // and the cast back loses nothing.
        seed.value = static_cast<uint32_t>(m_findSeed.Int(2));
        seed.issued = m_findSeed.Int(3);
    }
    // A SELECT left on its row would keep a read transaction, and an old snapshot, open; hence the
    // reset whatever the status.
    m_findSeed.Reset();
    return status;
}

// kOk means that a proof for this seed exists. Once Claim has pruned that proof, the answer is
// kNotFound, as for a seed never claimed.
ProofStore::Status SqliteProofStore::WasUsed(int64_t id, int64_t player) {
    std::lock_guard lock(m_lock);
    m_wasUsed.Bind(1, id).Bind(2, player);
    int rc = m_wasUsed.Step();
    m_wasUsed.Reset();
    return rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kFailed;
}

// Deleting the seed is what limits it to one use. The delete, the new proof and the pruning commit
// together, so of two claims for one seed the second finds no row to delete.
ProofStore::Status SqliteProofStore::Claim(const _tProof& proof) {
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    if (!Run(m_beginWrite)) return Fail();
    m_takeSeed.Bind(1, proof.seed.id).Bind(2, proof.seed.player);
    if (!Run(m_takeSeed)) return Fail();
    // Must be read before the next write, since it speaks of the latest INSERT, UPDATE or DELETE.
    // A seed already claimed, dropped as too old, unknown or owned by another player gives 0, and
    // kExists for all of these.
    if (sqlite3_changes(m_db) != 1) {
        Run(m_rollback);
        return kExists;
    }
    m_addProof.Bind(1, proof.seed.id)
        .Bind(2, proof.seed.player)
        .Bind(3, static_cast<int64_t>(proof.board))
        .Bind(4, proof.score)
        .Bind(5, static_cast<int64_t>(proof.seed.mode))
        .Bind(6, static_cast<int64_t>(proof.seed.start))
        .Bind(7, static_cast<int64_t>(proof.seed.value))
        .Bind(8, proof.seed.issued)
        .Bind(9, proof.proved)
        .BindBlob(10, proof.record)
        .Bind(11, proof.outcome);
    m_pruneProofs.Bind(1, proof.seed.player)
        .Bind(2, static_cast<int64_t>(proof.board))
        .Bind(3, static_cast<int64_t>(kKeptProofs));
    if (!Run(m_addProof) || !Run(m_pruneProofs) || !Run(m_commit)) return Fail();
    return kOk;
}

// A proof pruned in the meantime is no error: the outcome update then touches no row and the call
// goes on.
ProofStore::Status SqliteProofStore::Conclude(const _tProof& proof, const std::string& outcome, bool mark,
                                              bool& marked) {
    marked = false;
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    if (!Run(m_beginWrite)) return Fail();
    m_setOutcome.Bind(1, proof.seed.id).Bind(2, outcome);
    if (!Run(m_setOutcome)) return Fail();
    if (mark) {
        // The score is part of the match, so an old proof cannot mark a newer result: with 500
        // proved and 700 stored, no row matches and marked stays false.
        m_mark.Bind(1, static_cast<int64_t>(proof.board)).Bind(2, proof.seed.player).Bind(3, proof.score);
        if (!Run(m_mark)) return Fail();
        // SQLite counts the rows matched, not those whose value differs, so a result verified
        // earlier gives true again.
        marked = sqlite3_changes(m_db) == 1;
    }
    if (!Run(m_commit)) return Fail();
    return kOk;
}

// A single statement is its own transaction, so nothing is left to roll back. When the stored
// score is another one, nothing changes and the answer is still kOk.
ProofStore::Status SqliteProofStore::Unmark(int64_t player, int board, int64_t score) {
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    m_unmark.Bind(1, static_cast<int64_t>(board)).Bind(2, player).Bind(3, score);
    return Run(m_unmark) ? kOk : kFailed;
}

// Undoes Claim by putting the seed back under its old id, so that it can be claimed again. Older
// proofs that Claim pruned stay gone.
ProofStore::Status SqliteProofStore::Unclaim(const _tProof& proof) {
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    // Declared after the locks, these are finalized before the locks are released. They are
    // prepared before BEGIN, so a refusal leaves no transaction open.
    SqlStatement dropProof, putSeed;
    if (!dropProof.Prepare(m_db, "DELETE FROM proofs WHERE seed = ?1") ||
        !putSeed.Prepare(m_db,
                         "INSERT INTO play_seeds(id, player, mode, start, value, issued) VALUES(?1, ?2, ?3, ?4, ?5, ?6)")) {
        return kFailed;
    }
    if (!Run(m_beginWrite)) return Fail();
    dropProof.Bind(1, proof.seed.id);
    putSeed.Bind(1, proof.seed.id)
        .Bind(2, proof.seed.player)
        .Bind(3, static_cast<int64_t>(proof.seed.mode))
        .Bind(4, static_cast<int64_t>(proof.seed.start))
        .Bind(5, static_cast<int64_t>(proof.seed.value))
        .Bind(6, proof.seed.issued);
    if (!Run(dropProof) || !Run(putSeed) || !Run(m_commit)) return Fail();
    return kOk;
}

ProofStore::Status SqliteProofStore::Proofs(int64_t player, std::vector<_tProof>& proofs) {
    std::lock_guard lock(m_lock);
    proofs.clear();
    m_proofs.Bind(1, player);
    int rc;
    while ((rc = m_proofs.Step()) == SQLITE_ROW) {
        _tProof p;
        p.seed.id = m_proofs.Int(0);
        p.seed.player = m_proofs.Int(1);
        p.board = static_cast<int>(m_proofs.Int(2));
        p.score = m_proofs.Int(3);
        p.seed.mode = static_cast<int>(m_proofs.Int(4));
        p.seed.start = static_cast<int>(m_proofs.Int(5));
        p.seed.value = static_cast<uint32_t>(m_proofs.Int(6));
        p.seed.issued = m_proofs.Int(7);
        p.proved = m_proofs.Int(8);
        p.record = m_proofs.Blob(9);
        p.outcome = m_proofs.Text(10);
        proofs.push_back(std::move(p));
    }
    m_proofs.Reset();
    return rc == SQLITE_DONE ? kOk : kFailed;
}

// Appends without clearing, which Around needs when it reads more rows into the same vector.
bool SqliteProofStore::ReadRows(SqlStatement& stmt, std::vector<_tRow>& rows) {
    int rc;
    while ((rc = stmt.Step()) == SQLITE_ROW) rows.push_back({stmt.Int(0), stmt.Int(1), stmt.Int(2), stmt.Text(3)});
    stmt.Reset();
    return rc == SQLITE_DONE;
}

// Only strictly smaller orders count, so equal results share a rank. count(*) gives a row even for
// an empty board, so no row means an error.
bool SqliteProofStore::CountBefore(int board, int64_t order, int64_t& count) {
    m_countBefore.Bind(1, static_cast<int64_t>(board)).Bind(2, order);
    int rc = m_countBefore.Step();
    count = rc == SQLITE_ROW ? m_countBefore.Int(0) : 0;
    m_countBefore.Reset();
    return rc == SQLITE_ROW;
}

ProofStore::Status SqliteProofStore::Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list,
                                         int& me) {
    std::lock_guard lock(m_lock);
    list.clear();
    me = -1;
    std::vector<_tRow> rows;
    m_top.Bind(1, static_cast<int64_t>(board)).Bind(2, static_cast<int64_t>(StoreSession::kListSize));
    if (!ReadRows(m_top, rows)) return kFailed;
    std::vector<int64_t> orders;
    for (const _tRow& row : rows) {
        if (row.player == player) me = static_cast<int>(list.size());
        orders.push_back(row.order);
        list.push_back({0, RankCounts::ScoreOfOrder(board, row.order), row.name, true});
    }
    FillRanks(orders, 0, list);
    return kOk;
}

ProofStore::Status SqliteProofStore::Around(int board, int64_t player, const std::string& name,
                                            std::vector<XmlAnswer::_tEntry>& list, int& me) {
    std::lock_guard lock(m_lock);
    list.clear();
    me = -1;
    if (!Run(m_begin)) return Fail();
    m_me.Bind(1, static_cast<int64_t>(board)).Bind(2, player);
    int rc = m_me.Step();
    const int64_t order = rc == SQLITE_ROW ? m_me.Int(1) : 0;
    const int64_t sequence = rc == SQLITE_ROW ? m_me.Int(2) : 0;
    m_me.Reset();
    if (rc == SQLITE_DONE) {
        // Ends the read transaction, without which the next BEGIN on this connection would fail.
        Run(m_commit);
        return kNotFound;
    }
    if (rc != SQLITE_ROW) return Fail();
    // Were the list size 11, others would be 10 and half 5. Then 2 rows before leave 8 places
    // after; 5 before and 1 after leave room for 4 more before.
    const int64_t others = StoreSession::kListSize - 1;
    const int64_t half = others / 2;
    std::vector<_tRow> before, after;
    m_before.Bind(1, static_cast<int64_t>(board)).Bind(2, order).Bind(3, sequence).Bind(4, half);
    if (!ReadRows(m_before, before)) return Fail();
    m_after.Bind(1, static_cast<int64_t>(board))
        .Bind(2, order)
        .Bind(3, sequence)
        .Bind(4, others - static_cast<int64_t>(before.size()));
    if (!ReadRows(m_after, after)) return Fail();
    int64_t room = others - static_cast<int64_t>(before.size() + after.size());
    // Fewer than half the rows before means the top of the board was reached, so reading on would
    // find nothing. The empty test covers a half of 0, when there is no last row to go on from.
    if (room > 0 && static_cast<int64_t>(before.size()) == half && !before.empty()) {
        const _tRow last = before.back();
        m_before.Bind(1, static_cast<int64_t>(board)).Bind(2, last.order).Bind(3, last.sequence).Bind(4, room);
        if (!ReadRows(m_before, before)) return Fail();
    }
    std::vector<int64_t> orders;
    // before runs from the player towards the top, so it is reversed to list the best first.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        orders.push_back(it->order);
        list.push_back({0, RankCounts::ScoreOfOrder(board, it->order), it->name, true});
    }
    me = static_cast<int>(list.size());
    orders.push_back(order);
    list.push_back({0, RankCounts::ScoreOfOrder(board, order), name, true});
    for (const _tRow& row : after) {
        orders.push_back(row.order);
        list.push_back({0, RankCounts::ScoreOfOrder(board, row.order), row.name, true});
    }
    int64_t ahead = 0;
    // Results tied with the first entry but outside the list are not counted, as they share its
    // rank.
    if (!CountBefore(board, orders.front(), ahead)) return Fail();
    if (!Run(m_commit)) return Fail();
    FillRanks(orders, ahead, list);
    return kOk;
}

ProofStore::Status SqliteProofStore::Own(int64_t player, int board, StoreSession::_tStanding& best) {
    std::lock_guard lock(m_lock);
    if (!Run(m_begin)) return Fail();
    m_me.Bind(1, static_cast<int64_t>(board)).Bind(2, player);
    int rc = m_me.Step();
    best.score = rc == SQLITE_ROW ? m_me.Int(0) : 0;
    const int64_t order = rc == SQLITE_ROW ? m_me.Int(1) : 0;
    m_me.Reset();
    if (rc == SQLITE_DONE) {
        Run(m_commit);
        return kNotFound;
    }
    int64_t ahead = 0;
    // The commit comes after the count, so that the count sees the same snapshot as the player's
    // row.
    if (rc != SQLITE_ROW || !CountBefore(board, order, ahead) || !Run(m_commit)) return Fail();
    best.rank = ahead + 1;
    return kOk;
}

ProofStore::Status SqliteProofStore::FindPlayer(const std::string& uuid, int64_t& id) {
    std::lock_guard lock(m_lock);
    m_findPlayer.Bind(1, uuid);
    int rc = m_findPlayer.Step();
    id = rc == SQLITE_ROW ? m_findPlayer.Int(0) : 0;
    m_findPlayer.Reset();
    return rc == SQLITE_ROW ? kOk : rc == SQLITE_DONE ? kNotFound : kFailed;
}

ProofStore::Status SqliteProofStore::SetHidden(const std::string& uuid, bool hidden, int64_t& moved) {
    moved = 0;
    int64_t id = 0;
    // FindPlayer locks m_lock itself, so this call must come before the lock below: std::mutex is
    // not recursive.
    Status found = FindPlayer(uuid, id);
    if (found != kOk) return found;
    std::lock_guard lock(m_lock);
    std::lock_guard write(*m_writeLock);
    // The counts follow the results that leave or come back (each board holds
    // a player once).
    static constexpr const char* kHide =
        "UPDATE players SET hidden = 1 WHERE id = ?1;"
        "UPDATE result_counts SET players = players - 1 "
        "  WHERE (board, score) IN (SELECT board, score FROM results WHERE player = ?1);"
        "INSERT INTO hidden_results(board, player, score, ord, seq, achieved, verified)"
        "  SELECT board, player, score, ord, seq, achieved, verified FROM results WHERE player = ?1;"
        "DELETE FROM results WHERE player = ?1;";
    // ord and seq return unchanged, so each result regains its old place among ties. The WHERE in
    // the upsert's SELECT also keeps SQLite from reading ON as a join condition.
    static constexpr const char* kShow =
        "UPDATE players SET hidden = 0 WHERE id = ?1;"
        "INSERT INTO result_counts(board, score, players) SELECT board, score, 1 FROM hidden_results "
        "  WHERE player = ?1 ON CONFLICT(board, score) DO UPDATE SET players = players + 1;"
        "INSERT INTO results(board, player, score, ord, seq, achieved, verified)"
        "  SELECT board, player, score, ord, seq, achieved, verified FROM hidden_results WHERE player = ?1;"
        "DELETE FROM hidden_results WHERE player = ?1;";
    if (!Run(m_beginWrite)) return Fail();
    const char* rest = hidden ? kHide : kShow;
    // Each prepare compiles one statement and points tail at the next, so every statement can bind
    // ?1, which sqlite3_exec cannot do. The DELETE stands last because the statements before it
    // still read those rows.
    while (*rest != '\0') {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, rest, -1, &raw, &tail) != SQLITE_OK) return Fail();
        sqlite3_bind_int64(raw, 1, id);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        // The DELETE's row count is the number of results moved. The test needs the text to begin
        // at the keyword, hence the skipping of blanks below.
        const bool delete_step = std::string_view(rest).rfind("DELETE", 0) == 0;
        sqlite3_finalize(raw);
        if (rc != SQLITE_DONE) return Fail();
        if (delete_step) moved = sqlite3_changes(m_db);
        rest = tail;
        while (*rest == ' ' || *rest == '\n') ++rest;
    }
    if (!Run(m_commit)) return Fail();
    return kOk;
}
