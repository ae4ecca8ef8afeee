/*
 * Copies a SQLite ranking database into an empty PostgreSQL one and then checks the copy by
 * reading both. One read transaction on the file spans the copying and the checks, while the rows
 * and sequence values go into one PostgreSQL transaction, so a failure before its commit leaves no
 * copied rows. After the commit the tables are compared row by row, then the ranks. The SQL texts,
 * the column counts and the lists of kinds must agree position by position. A failing step sets
 * the error, and the steps after it are skipped.
 */
#include "StoreCopy.h"

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "PgConnection.h"
#include "PgSchema.h"
#include "RankCounts.h"
#include "SqlStatement.h"

namespace {

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// CompareTable runs this text on both stores, so it must stay valid for SQLite and PostgreSQL
// alike. It sorts by an integer key, which both order the same way; text could be sorted
// differently by collation.
constexpr const char* kPlayerRows = "SELECT id, uuid, name, sealed, registered, hidden FROM players ORDER BY id";
constexpr const char* kResultRows =
    "SELECT board, player, score, ord, seq, achieved, verified FROM results ORDER BY board, player";
// A file of a build before verified scores (user_version 2 or less) has none of
// them: no player hidden, no result verified, no seeds and proofs.
constexpr const char* kOldPlayerRows = "SELECT id, uuid, name, sealed, registered, 0 FROM players ORDER BY id";
// The literal 0 stands where verified would be, so count and position of the columns stay the same
// and one list of kinds serves both layouts.
constexpr const char* kOldResultRows =
    "SELECT board, player, score, ord, seq, achieved, 0 FROM results ORDER BY board, player";
constexpr const char* kHiddenRows =
    "SELECT board, player, score, ord, seq, achieved, verified FROM hidden_results ORDER BY board, player";
constexpr const char* kSeedRows = "SELECT id, player, mode, start, value, issued FROM play_seeds ORDER BY id";
// record and outcome come last, matching the 'b' and 't' that end proofKinds; the nine columns
// before them are integers.
constexpr const char* kProofRows =
    "SELECT seed, player, board, score, mode, start, value, issued, proved, record, outcome FROM proofs ORDER BY seed";
// Rows held in memory for one FETCH while comparing.
constexpr size_t kFetchRows = 10000;

// A value in COPY's text format.
void AppendText(std::string& out, std::string_view text) {
    // Tab ends a column and newline a row in this format, so both are escaped inside a value.
    // Doubling the backslash also keeps a text that reads \N from being taken for a null.
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
}

void AppendBytes(std::string& out, std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    // Writes two backslashes and an x: COPY turns the pair into one, and bytea then reads the rest
    // as hex. The bytes 10 and 255 become \\x0aff.
    out += "\\\\x";
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
}

// One row of either store, as the texts compared.
using Row = std::vector<std::string>;

// Holds a bare pointer and references, so both connections and both strings must outlive it. It
// starts and ends no transaction for the copying; that is left to StoreCopy::Copy.
class Copier {
public:
    Copier(sqlite3* from, PgConnection& to, std::string& report, std::string& error)
        : m_from(from), m_to(to), m_report(report), m_error(error) {}

    bool CopyTable(const char* sqliteSql, const char* copySql, int columns, const std::vector<char>& kinds);
    bool CompareTable(const char* sqliteSql, const char* copySql, int columns, const std::vector<char>& kinds,
                      const char* what);
    bool CompareRanks();
    // The result is false in each case, so it can be returned directly or stand after || at the
    // end of a chain.
    bool Fail(const std::string& why) {
        m_error = why;
        return false;
    }

private:
    bool SendCopy(std::string& buffer, bool last);

    sqlite3* m_from;
    PgConnection& m_to;
    std::string& m_report;
    std::string& m_error;
};

// kinds: 'i' integer, 't' text, 'b' bytes, one per column.
bool Copier::CopyTable(const char* sqliteSql, const char* copySql, int columns, const std::vector<char>& kinds) {
    SqlStatement scan;
    // Prepared before COPY starts, so that a bad SQLite statement does not leave the PostgreSQL
    // connection in copy mode.
    if (!scan.Prepare(m_from, sqliteSql)) return Fail(std::string("cannot read the SQLite file: ") + sqlite3_errmsg(m_from));
    PgResult started(PQexec(m_to.Raw(), copySql));
    if (PQresultStatus(started.Raw()) != PGRES_COPY_IN) return Fail("cannot start copying: " + m_to.LastError());
    std::string buffer;
    int rc;
    long rows = 0;
    while ((rc = scan.Step()) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            if (c > 0) buffer += '\t';
            if (kinds[static_cast<size_t>(c)] == 'i') {
                buffer += std::to_string(scan.Int(c));
            } else if (kinds[static_cast<size_t>(c)] == 'b') {
                AppendBytes(buffer, scan.Blob(c));
            } else {
                AppendText(buffer, scan.Text(c));
            }
        }
        buffer += '\n';
        ++rows;
        // Sent once 64 KiB have gathered, and only at the end of a row, so memory holds about one
        // chunk however large the table is.
        if (buffer.size() >= (1 << 16) && !SendCopy(buffer, false)) return false;
    }
    if (rc != SQLITE_DONE) {
        // A text here instead of null makes the server fail the COPY, so the rows sent so far
        // cannot pass for the complete table.
        PQputCopyEnd(m_to.Raw(), "the SQLite file could not be read");
        PgResult ignored(PQgetResult(m_to.Raw()));
        return Fail(std::string("cannot read the SQLite file: ") + sqlite3_errmsg(m_from));
    }
    if (!SendCopy(buffer, true)) return false;
    m_report += "copied " + std::to_string(rows) + " rows: " + copySql + "\n";
    return true;
}

bool Copier::SendCopy(std::string& buffer, bool last) {
    // An empty table gets here with an empty buffer: nothing is sent, but the COPY is still ended
    // below.
    if (!buffer.empty() && PQputCopyData(m_to.Raw(), buffer.data(), static_cast<int>(buffer.size())) != 1) {
        return Fail("copy failed: " + m_to.LastError());
    }
    buffer.clear();
    if (!last) return true;
    if (PQputCopyEnd(m_to.Raw(), nullptr) != 1) return Fail("copy failed: " + m_to.LastError());
    // The server reports bad rows only here, after the end of the data. libpq then wants results
    // read until it returns null before the next command, which the loop below does.
    PgResult done(PQgetResult(m_to.Raw()));
    if (PQresultStatus(done.Raw()) != PGRES_COMMAND_OK) return Fail("copy failed: " + m_to.LastError());
    while (PGresult* more = PQgetResult(m_to.Raw())) PQclear(more);
    return true;
}

// Reads both stores' rows in the same order and compares them one by one.
bool Copier::CompareTable(const char* sqliteSql, const char* copySql, int columns, const std::vector<char>& kinds,
                          const char* what) {
    SqlStatement scan;
    if (!scan.Prepare(m_from, sqliteSql)) return Fail(std::string("cannot read the SQLite file: ") + sqlite3_errmsg(m_from));
    std::string why;
    // A cursor lives only inside a transaction, and fetching through it avoids loading the whole
    // table at once.
    if (!m_to.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", why) ||
        !m_to.Exec((std::string("DECLARE copied NO SCROLL CURSOR FOR ") + copySql).c_str(), why)) {
        return Fail("cannot read the copy: " + why);
    }
    long compared = 0;
    bool same = true;
    while (same) {
        // With 25000 rows the batches hold 10000, 10000, 5000 and 0 rows; the empty one ends the
        // loop.
        PgResult batch(PQexec(m_to.Raw(), ("FETCH " + std::to_string(kFetchRows) + " FROM copied").c_str()));
        if (PQresultStatus(batch.Raw()) != PGRES_TUPLES_OK) return Fail("cannot read the copy: " + m_to.LastError());
        for (int r = 0; r < batch.Rows() && same; ++r) {
            // No row here means that the copy has more rows than the file.
            int rc = scan.Step();
            if (rc != SQLITE_ROW) {
                same = false;
                break;
            }
            Row mine;
            for (int c = 0; c < columns; ++c) {
                char kind = kinds[static_cast<size_t>(c)];
                // Integers arrive from PostgreSQL as text and are compared with to_string of
                // SQLite's value; bytes are decoded first, so their hex spelling plays no part.
                mine.push_back(kind == 'b' ? batch.Bytes(r, c) : batch.Text(r, c));
            }
            Row theirs;
            for (int c = 0; c < columns; ++c) {
                char kind = kinds[static_cast<size_t>(c)];
                theirs.push_back(kind == 'i' ? std::to_string(scan.Int(c)) : kind == 'b' ? scan.Blob(c) : scan.Text(c));
            }
            same = mine == theirs;
            ++compared;
        }
        if (batch.Rows() == 0) {
            // The copy has ended, so the file must have ended too; a further row or a read error
            // makes the check fail.
            same = scan.Step() == SQLITE_DONE;  // both ended together
            break;
        }
    }
    // Also closes the cursor, so the name "copied" is free for the next table.
    m_to.Exec("COMMIT", why);
    if (!same) return Fail(std::string("the copy differs from the SQLite file in ") + what + " after " +
                           std::to_string(compared) + " equal rows");
    m_report += "checked " + std::to_string(compared) + " " + what + " rows: equal\n";
    return true;
}

// The rank of every result held on every board, from both stores.
bool Copier::CompareRanks() {
    SqlStatement scan;
    if (!scan.Prepare(m_from, "SELECT board, score, COUNT(*) FROM results GROUP BY board, score")) {
        return Fail(std::string("cannot read the SQLite file: ") + sqlite3_errmsg(m_from));
    }
    // Both maps are sorted, so walking the inner one goes from the lowest ord, the best result, to
    // the highest.
    std::map<int64_t, std::map<int64_t, int64_t>> counts;  // board -> ord -> players
    while (scan.Step() == SQLITE_ROW) {
        // The order is worked out from the score by RankCounts and not read from the ord column,
        // so the ranks do not lean on the copied ord values.
        counts[scan.Int(0)][RankCounts::Order(static_cast<int>(scan.Int(0)), scan.Int(1))] = scan.Int(2);
    }
    long checked = 0;
    for (const auto& [board, orders] : counts) {
        // Players with a lower ord than the current one. With 2 players at the best result and 1
        // at the next, the expected ranks are 1 and 3.
        int64_t better = 0;
        for (const auto& [order, players] : orders) {
            PgResult rank;
            std::string why;
            // The COPY statements do not name result_counts, so this also checks that its totals
            // agree with the copied results.
            if (!m_to.Query("SELECT 1 + coalesce(sum(players), 0) FROM result_counts WHERE board = $1 AND ord < $2",
                            PgParams().Add(board).Add(order), rank, why)) {
                return Fail("cannot read a rank from the copy: " + why);
            }
            if (rank.Int(0, 0) != better + 1) {
                return Fail("ranks differ on board " + std::to_string(board) + " for result " +
                            std::to_string(RankCounts::ScoreOfOrder(static_cast<int>(board), order)) + ": " +
                            std::to_string(better + 1) + " in the SQLite file, " + std::to_string(rank.Int(0, 0)) +
                            " in the copy");
            }
            // Added after the comparison, since players with equal results share a rank and do not
            // push each other down.
            better += players;
            ++checked;
        }
    }
    m_report += "checked the ranks of " + std::to_string(checked) + " results held: equal\n";
    return true;
}

}  // namespace

bool StoreCopy::Copy(const std::string& from, const std::string& to, std::string& report, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(from.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Wrapped before rc is tested, because SQLite usually hands back a handle even when opening
    // fails and it must still be closed. Only without a handle does the message come from
    // sqlite3_errstr.
    Database source(raw, sqlite3_close);
    if (rc != SQLITE_OK) {
        error = "cannot open " + from + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return false;
    }
    // Waits up to 5 seconds for a lock held by another process before a read fails as busy.
    sqlite3_busy_timeout(source.get(), 5000);
    {
        SqlStatement probe;
        // SQLite reads the file's contents only when a statement needs them, so a file that is no
        // database is noticed here and not when opening.
        if (!probe.Prepare(source.get(), "SELECT COUNT(*) FROM players") || probe.Step() != SQLITE_ROW) {
            error = from + " is not a ranking database: " + sqlite3_errmsg(source.get());
            return false;
        }
    }
    PgConnection target;
    if (!target.Connect(to, {}, error) || !PgSchema::Prepare(target, error)) return false;
    PgResult rows;
    if (!target.Query("SELECT (SELECT count(*) FROM players) + (SELECT count(*) FROM results)", PgParams(), rows,
                      error)) {
        return false;
    }
    // The ids are copied as they are, so existing rows could clash with them.
    if (rows.Int(0, 0) != 0) {
        error = "the target database already holds players or results: copy only into an empty one";
        return false;
    }
    // One snapshot of the SQLite file for the copy and the checks.
    std::string why;
    char* message = nullptr;
    // A plain BEGIN takes no snapshot yet; it starts with the first read, which is the
    // user_version query below.
    if (sqlite3_exec(source.get(), "BEGIN", nullptr, nullptr, &message) != SQLITE_OK) {
        error = std::string("cannot read ") + from + ": " + (message ? message : "");
        sqlite3_free(message);
        return false;
    }
    int64_t version = 0;
    {
        SqlStatement read;
        if (read.Prepare(source.get(), "PRAGMA user_version") && read.Step() == SQLITE_ROW) version = read.Int(0);
    }
    // Below 3 the old texts supply zeros for hidden and verified, and hidden results, seeds and
    // proofs are neither copied nor compared.
    const bool proofs = version >= 3;
    const char* playerRows = proofs ? kPlayerRows : kOldPlayerRows;
    const char* resultRows = proofs ? kResultRows : kOldResultRows;
    const std::vector<char> playerKinds = {'i', 't', 't', 'b', 'i', 'i'};
    const std::vector<char> resultKinds = {'i', 'i', 'i', 'i', 'i', 'i', 'i'};
    const std::vector<char> seedKinds = {'i', 'i', 'i', 'i', 'i', 'i'};
    const std::vector<char> proofKinds = {'i', 'i', 'i', 'i', 'i', 'i', 'i', 'i', 'i', 'b', 't'};
    // Writes into the caller's report and error, so a message given to Fail reaches the caller as
    // it is.
    Copier copier(source.get(), target, report, error);
    // From here each step runs only while ok holds. Exec || Fail gives true on success and
    // otherwise stores the message and gives false.
    bool ok = target.Exec("BEGIN", why) || copier.Fail("cannot begin: " + why);
    ok = ok && copier.CopyTable(playerRows, "COPY players(id, uuid, name, sealed, registered, hidden) FROM STDIN", 6,
                                playerKinds);
    ok = ok && copier.CopyTable(resultRows,
                                "COPY results(board, player, score, ord, seq, achieved, verified) FROM STDIN", 7,
                                resultKinds);
    if (proofs) {
        ok = ok && copier.CopyTable(kHiddenRows,
                                    "COPY hidden_results(board, player, score, ord, seq, achieved, verified) FROM STDIN",
                                    7, resultKinds);
        ok = ok && copier.CopyTable(kSeedRows, "COPY play_seeds(id, player, mode, start, value, issued) FROM STDIN", 6,
                                    seedKinds);
        ok = ok && copier.CopyTable(kProofRows,
                                    "COPY proofs(seed, player, board, score, mode, start, value, issued, proved, "
                                    "record, outcome) FROM STDIN",
                                    11, proofKinds);
    }
    // New players, results and seeds go on from the copied numbers (a seed's id
    // is never given twice: SQLite's own counter of them, and the used ones).
    int64_t lastSeed = 0;
    if (proofs) {
        SqlStatement read;
        // SQLite's max with several arguments is null as soon as one of them is, hence a coalesce
        // around each.
        if (read.Prepare(source.get(),
                         "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'play_seeds'), 0),"
                         " coalesce((SELECT max(seed) FROM proofs), 0), coalesce((SELECT max(id) FROM play_seeds), 0))") &&
            read.Step() == SQLITE_ROW) {
            lastSeed = read.Int(0);
        }
    }
    // After setval the next number is one higher: a largest id of 57 makes the next player 58. In
    // an empty table max is null, which greatest passes over, so the 1 is used; a sequence
    // starting at 1 would refuse 0.
    ok = ok && (target.Exec("SELECT setval(pg_get_serial_sequence('players', 'id'),"
                            " greatest((SELECT max(id) FROM players), 1));"
                            "SELECT setval('result_seq', greatest((SELECT max(seq) FROM results), 1));",
                            why) ||
                copier.Fail("cannot set the sequences: " + why));
    PgResult ignored;
    // 0 means that no seed was ever given out, so the sequence is left at its start.
    ok = ok && (lastSeed == 0 ||
                target.Query("SELECT setval(pg_get_serial_sequence('play_seeds', 'id'), $1)",
                             PgParams().Add(lastSeed), ignored, why) ||
                copier.Fail("cannot set the seeds' sequence: " + why));
    // The checks below read the committed copy, so a false result from them leaves the copied rows
    // in the target.
    ok = ok && (target.Exec("COMMIT", why) || copier.Fail("cannot commit the copy: " + why));
    if (!ok) {
        // Its message goes to why and not to error, which keeps the reason of the first failure.
        if (target.Raw() && PQtransactionStatus(target.Raw()) != PQTRANS_IDLE) target.Exec("ROLLBACK", why);
        sqlite3_exec(source.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // (The copy's side is read with the new columns' names; the file's side as it was copied.)
    ok = copier.CompareTable(playerRows, kPlayerRows, 6, playerKinds, "player") &&
         copier.CompareTable(resultRows, kResultRows, 7, resultKinds, "result") &&
         (!proofs || (copier.CompareTable(kHiddenRows, kHiddenRows, 7, resultKinds, "hidden result") &&
                      copier.CompareTable(kSeedRows, kSeedRows, 6, seedKinds, "seed") &&
                      copier.CompareTable(kProofRows, kProofRows, 11, proofKinds, "proof"))) &&
         copier.CompareRanks();
    // Nothing was written to the file; this only ends the snapshot, whether the checks passed or
    // not.
    sqlite3_exec(source.get(), "COMMIT", nullptr, nullptr, nullptr);
    return ok;
}
