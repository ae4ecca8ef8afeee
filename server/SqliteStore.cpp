#include "SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FieldRules.h"
#include "SqlStatement.h"
#include "SqliteSession.h"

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
)sql";
// user_version: 1 the first tables; 2 no player has a blank name; 3 verified
// results, hidden players, play seeds and proofs.
constexpr int64_t kSchemaVersion = 3;

// Upgrade 3: every result carries whether a replay proved it; a hidden player's
// results wait in hidden_results (out of every list and count); the seeds handed
// out and not yet used, and the proofs sent (each holds its seed's fields, so a
// seed is used once).
constexpr const char* kUpgrade3 = R"sql(
ALTER TABLE results ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
ALTER TABLE players ADD COLUMN hidden INTEGER NOT NULL DEFAULT 0;
CREATE INDEX results_verified ON results(board, ord, seq) WHERE verified = 1;
CREATE TABLE hidden_results(
  board INTEGER NOT NULL,
  player INTEGER NOT NULL REFERENCES players(id),
  score INTEGER NOT NULL,
  ord INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  achieved INTEGER NOT NULL,
  verified INTEGER NOT NULL,
  PRIMARY KEY(board, player)
) WITHOUT ROWID;
CREATE TABLE play_seeds(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player INTEGER NOT NULL REFERENCES players(id),
  mode INTEGER NOT NULL,
  start INTEGER NOT NULL,
  value INTEGER NOT NULL,
  issued INTEGER NOT NULL
);
CREATE INDEX play_seeds_player ON play_seeds(player, id);
CREATE TABLE proofs(
  seed INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id),
  board INTEGER NOT NULL,
  score INTEGER NOT NULL,
  mode INTEGER NOT NULL,
  start INTEGER NOT NULL,
  value INTEGER NOT NULL,
  issued INTEGER NOT NULL,
  proved INTEGER NOT NULL,
  record BLOB NOT NULL,
  outcome TEXT NOT NULL
);
CREATE INDEX proofs_player ON proofs(player, seed);
)sql";

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Gives every player whose name shows nothing (registered by a build that let
// such names through) a placeholder name, so that the game signs them in.
bool RenameBlankNames(sqlite3* db, int64_t& renamed, std::string& error) {
    renamed = 0;
    std::vector<int64_t> blank;
    SqlStatement scan;
    if (!scan.Prepare(db, "SELECT id, name FROM players")) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = scan.Step()) == SQLITE_ROW) {
        if (FieldRules::IsBlankName(scan.Text(1))) blank.push_back(scan.Int(0));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    SqlStatement rename;
    if (!rename.Prepare(db, "UPDATE players SET name = ?1 WHERE id = ?2")) {
        error = sqlite3_errmsg(db);
        return false;
    }
    for (int64_t id : blank) {
        rename.Reset();
        rename.Bind(1, FieldRules::PlaceholderName(id));
        rename.Bind(2, id);
        if (rename.Step() != SQLITE_DONE) {
            error = sqlite3_errmsg(db);
            return false;
        }
        ++renamed;
    }
    return true;
}

}  // namespace

bool SqliteStore::Open(const std::string& path, std::string& error) {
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
    // A new database gets small pages: a result write changes three or four
    // pages, each of which goes to the log and back into the database whole,
    // so the page size sets how many bytes a write costs. (An existing database
    // keeps the page size it was made with.)
    if (!Exec(db.get(), "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error)) {
        return false;
    }
    if (!Exec(db.get(), "BEGIN IMMEDIATE", error)) return false;
    int64_t version = 0;
    {
        SqlStatement read;
        if (!read.Prepare(db.get(), "PRAGMA user_version") || read.Step() != SQLITE_ROW) {
            error = sqlite3_errmsg(db.get());
            return false;
        }
        version = read.Int(0);
    }
    if (version > kSchemaVersion) {
        error = path + " has schema version " + std::to_string(version) + ", newer than this service's " +
                std::to_string(kSchemaVersion);
        return false;
    }
    if (!Exec(db.get(), kSchema, error)) {
        Exec(db.get(), "ROLLBACK", error);
        return false;
    }
    if (version < 2) {
        int64_t renamed = 0;
        if (!RenameBlankNames(db.get(), renamed, error)) return false;
        if (renamed > 0) {
            std::fprintf(stderr,
                         "treeline-ranking: %lld players had a name that shows nothing; each was given the "
                         "placeholder name プレイヤーNNNN (its player number) to sign in with and choose a new one\n",
                         static_cast<long long>(renamed));
        }
    }
    if (version < 3 && !Exec(db.get(), kUpgrade3, error)) {
        Exec(db.get(), "ROLLBACK", error);
        return false;
    }
    if (version != kSchemaVersion &&
        !Exec(db.get(), ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str(), error)) {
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
    m_writer = std::make_unique<SqliteSession>();
    if (!m_writer->Open(*this, error, SqliteSession::kWriterCacheMiB)) return false;
    m_writes.Start([this](std::vector<WriteQueue::_tWrite>& batch) { m_writer->CommitBatch(batch); });
    // The checkpointer's own handle of the database file, to start writing its
    // copies out early. Closed only after every connection of this process is:
    // closing any handle of a file drops this process's locks on it.
    m_databaseFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    m_checkpointer = std::thread([this] { CheckpointLoop(); });
    return true;
}

SqliteStore::SqliteStore() = default;

std::unique_ptr<StoreSession> SqliteStore::NewSession(std::string& error) {
    auto session = std::make_unique<SqliteSession>();
    if (!session->Open(*this, error)) return nullptr;
    return session;
}

bool SqliteStore::ConfigureLibrary() {
    // Each connection is used by one thread at a time; and no memory statistics,
    // whose global lock every allocation would otherwise take.
    return sqlite3_config(SQLITE_CONFIG_MULTITHREAD) == SQLITE_OK &&
           sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK && sqlite3_initialize() == SQLITE_OK;
}

SqliteStore::~SqliteStore() {
    m_writes.Stop();  // before the session it commits on
    m_writer.reset();
    {
        std::lock_guard lock(m_checkpointLock);
        m_stopping = true;
    }
    m_checkpointWake.notify_one();
    if (m_checkpointer.joinable()) m_checkpointer.join();
    if (m_databaseFile >= 0) close(m_databaseFile);
}

void SqliteStore::WalGrew(int pages) {
    m_logPages.store(pages, std::memory_order_relaxed);
    if (pages < m_nextPassPages.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard lock(m_checkpointLock);
        m_checkpointWanted = true;
    }
    m_checkpointWake.notify_one();
}

namespace {

// Writes out what the connection's own handle of the database file (which
// false) or of its log (which true) holds in the operating system's cache, as
// SQLite's own sync would.
void SyncFile(sqlite3* db, bool log) {
    sqlite3_file* file = nullptr;
    int op = log ? SQLITE_FCNTL_JOURNAL_POINTER : SQLITE_FCNTL_FILE_POINTER;
    if (sqlite3_file_control(db, "main", op, &file) == SQLITE_OK && file != nullptr && file->pMethods != nullptr) {
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    }
}

}  // namespace

void SqliteStore::CheckpointRound(sqlite3* db) {
    // An unheld pass copies what no reader still needs (SQLite writes the log
    // out first), then starts the disk writing the copies without waiting for
    // it, so that little of them is left to wait for at the held moment.
    int logPages = 0;
    int copied = 0;
    auto pass = [&] {
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copied);
        if (m_databaseFile >= 0) sync_file_range(m_databaseFile, 0, 0, SYNC_FILE_RANGE_WRITE);
        return rc == SQLITE_OK;
    };
    if (!pass()) return;
    // Nothing written since the held moment: the writer's next commit tells.
    if (m_heldLog != 0 && logPages == m_heldLog) return;
    m_nextPassPages.store(logPages + kStepPages, std::memory_order_relaxed);
    if (logPages < kRestartPages) {
        m_heldLog = 0;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    if (m_heldLog != 0) {
        // Still the log of the held moment: a reader outside this process used
        // it when the next write came. Leave everyone alone for a while.
        m_heldLog = 0;
        m_restartAllowed = now + kRestartBackoff;
    }
    if (now < m_restartAllowed && logPages < kLogLimitPages) return;
    // Bring the database file up to date on disk, then copy what came in
    // meanwhile, until at most kTailPages are left; or leave it to a later
    // round while the log is below its limit (at the limit, once is enough:
    // trying longer only lets the log grow further).
    auto left = [&] { return m_logPages.load(std::memory_order_relaxed) - copied; };
    const int tries = logPages >= kLogLimitPages ? 1 : kTailPasses;
    for (int i = 0; i < tries && (i == 0 || left() > kTailPages); ++i) {
        SyncFile(db, false);
        if (!pass()) return;
    }
    if (left() > kTailPages && logPages < kLogLimitPages) return;
    // The log that came in since the last pass goes to disk before the moment too.
    SyncFile(db, true);
    // The log only starts over once all of it has been copied, and a writer
    // that commits without pause never leaves it so: make that moment. With
    // writers held off, copy what came in since the pass above (with the two
    // fsyncs that go with it) and wait for the readers still on the log (a read
    // is short; readers that start now read the database alone), so that the
    // next write starts the log from the top. Readers are never held.
    int rc;
    {
        std::lock_guard writers(m_writeLock);
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, &logPages, &copied);
    }
    if (rc == SQLITE_OK) {
        m_heldLog = logPages;
        m_nextPassPages.store(kStepPages, std::memory_order_relaxed);
    } else {
        m_restartAllowed = std::chrono::steady_clock::now() + kRestartBackoff;
    }
}

void SqliteStore::CheckpointLoop() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw, sqlite3_close);
    // A RESTART checkpoint waits for readers outside this process (a backup,
    // say) while everyone here waits for it: wait by yielding, briefly, then
    // give up (about a millisecond) and try again later.
    sqlite3_busy_handler(
        db.get(),
        [](void*, int tries) {
            if (tries >= 350) return 0;
            if (tries < 100) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
            return 1;
        },
        nullptr);
    // A checkpoint does nothing on a connection that has not yet read the
    // database (it has not opened the log): read once.
    // Once the log has started over, its file is cut back to kLogFileBytes.
    std::string setup = "PRAGMA journal_size_limit=" + std::to_string(kLogFileBytes) +
                        "; SELECT COUNT(*) FROM sqlite_master";
    sqlite3_exec(db.get(), setup.c_str(), nullptr, nullptr, nullptr);
    std::unique_lock lock(m_checkpointLock);
    while (!m_stopping) {
        // Also once a second, so that a quiet service leaves a short log.
        m_checkpointWake.wait_for(lock, std::chrono::seconds(1), [this] { return m_checkpointWanted || m_stopping; });
        if (m_stopping) break;
        m_checkpointWanted = false;
        lock.unlock();
        CheckpointRound(db.get());
        lock.lock();
    }
}
