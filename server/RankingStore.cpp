#include "RankingStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "SqlStatement.h"

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  uuid TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  sealed BLOB NOT NULL,
  registered INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS results(
  board INTEGER NOT NULL CHECK(board BETWEEN 0 AND 7),
  player INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL CHECK(score BETWEEN 0 AND 100),
  ord INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  achieved INTEGER NOT NULL,
  PRIMARY KEY(board, player)
) WITHOUT ROWID;
CREATE UNIQUE INDEX IF NOT EXISTS results_order ON results(board, ord, seq);
CREATE TABLE IF NOT EXISTS result_counts(
  board INTEGER NOT NULL,
  score INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY(board, score)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}  // namespace

bool RankingStore::Open(const std::string& path, std::string& error) {
    m_path = path;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    Database db(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        error = "cannot open " + path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    sqlite3_busy_timeout(db.get(), 5000);
    if (!Exec(db.get(), "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error)) return false;
    if (!Exec(db.get(), "BEGIN IMMEDIATE", error)) return false;
    if (!Exec(db.get(), kSchema, error)) {
        Exec(db.get(), "ROLLBACK", error);
        return false;
    }

    // The stored counts must agree with the results they count; a database
    // edited by hand is repaired here, once, rather than served with wrong ranks.
    int64_t counted[RankCounts::kBoards][RankCounts::kMaxScore + 1] = {};
    int64_t stored[RankCounts::kBoards][RankCounts::kMaxScore + 1] = {};
    int64_t lastSequence = 0;
    {
        SqlStatement scan;
        if (!scan.Prepare(db.get(), "SELECT board, score, COUNT(*), MAX(seq) FROM results GROUP BY board, score")) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
        while ((rc = scan.Step()) == SQLITE_ROW) {
            counted[scan.Int(0)][scan.Int(1)] = scan.Int(2);
            if (scan.Int(3) > lastSequence) lastSequence = scan.Int(3);
        }
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
        SqlStatement load;
        if (!load.Prepare(db.get(), "SELECT board, score, players FROM result_counts")) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
        while ((rc = load.Step()) == SQLITE_ROW) {
            int64_t board = load.Int(0);
            int64_t score = load.Int(1);
            if (board >= 0 && board < RankCounts::kBoards && score >= 0 && score <= RankCounts::kMaxScore) {
                stored[board][score] = load.Int(2);
            } else {
                stored[0][0] = -1;  // a row that cannot exist: rebuild
            }
        }
        if (rc != SQLITE_DONE) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
    }
    bool agree = true;
    for (int b = 0; b < RankCounts::kBoards; ++b) {
        for (int s = 0; s <= RankCounts::kMaxScore; ++s) agree = agree && counted[b][s] == stored[b][s];
    }
    if (!agree) {
        std::fprintf(stderr, "treeline-ranking: result counts did not match the results; rebuilt them\n");
        if (!Exec(db.get(),
                  "DELETE FROM result_counts;"
                  "INSERT INTO result_counts(board, score, players)"
                  " SELECT board, score, COUNT(*) FROM results GROUP BY board, score;",
                  error)) {
            return false;
        }
    }
    if (!Exec(db.get(), "COMMIT", error)) return false;
    for (int b = 0; b < RankCounts::kBoards; ++b) {
        for (int s = 0; s <= RankCounts::kMaxScore; ++s) {
            if (counted[b][s] != 0) m_counts.Add(b, s, counted[b][s]);
        }
    }
    m_nextSequence = lastSequence + 1;
    return true;
}
