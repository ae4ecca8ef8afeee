#include "PgStore.h"

#include <cstdio>

#include "PgSchema.h"
#include "PgSession.h"

namespace {

// Ranks count the players with a smaller sort key on the board: a sum over the
// count rows before the player's (at most 101 keys, times the shards in use).
constexpr const char* kOwn =
    "SELECT r.score, 1 + coalesce((SELECT sum(c.players) FROM result_counts AS c "
    "WHERE c.board = r.board AND c.ord < r.ord), 0) "
    "FROM results AS r WHERE r.board = $1 AND r.player = $2";

// The player with their result on board $2 and its rank (null without one): an
// own rank or a submission needs both, in one round trip.
constexpr const char* kFindPlayerFor =
    "SELECT p.id, p.name, p.sealed, r.score, 1 + coalesce((SELECT sum(c.players) FROM result_counts AS c "
    "WHERE c.board = $2 AND c.ord < r.ord), 0), p.hidden "
    "FROM players AS p LEFT JOIN results AS r ON r.board = $2 AND r.player = p.id WHERE p.uuid = $1";

// For a list: the players before each listed key, read once per key.
#define TREELINE_AHEAD(rows)                                                                  \
    "ahead AS (SELECT ord, sum(sum(players)) OVER (ORDER BY ord) - sum(players) AS better " \
    "FROM result_counts WHERE board = $1 AND ord <= (SELECT max(ord) FROM " rows ") GROUP BY ord) "

constexpr const char* kTop =
    "WITH list AS (SELECT ord, seq, player, score, verified FROM results WHERE board = $1 ORDER BY ord, seq LIMIT $2), "
    TREELINE_AHEAD("list")
    "SELECT l.score, l.player, p.name, 1 + coalesce(a.better, 0), l.verified FROM list AS l "
    "JOIN players AS p ON p.id = l.player LEFT JOIN ahead AS a ON a.ord = l.ord ORDER BY l.ord, l.seq";

// The player's row (side 0) with up to $3 rows on either side (-1 before, 1 after).
constexpr const char* kAround =
    "WITH me AS (SELECT ord, seq, score, verified FROM results WHERE board = $1 AND player = $2), "
    "before AS (SELECT r.ord, r.seq, r.player, r.score, r.verified FROM results AS r, me "
    "  WHERE r.board = $1 AND (r.ord, r.seq) < (me.ord, me.seq) ORDER BY r.ord DESC, r.seq DESC LIMIT $3), "
    "after AS (SELECT r.ord, r.seq, r.player, r.score, r.verified FROM results AS r, me "
    "  WHERE r.board = $1 AND (r.ord, r.seq) > (me.ord, me.seq) ORDER BY r.ord, r.seq LIMIT $3), "
    "listed AS (SELECT -1 AS side, * FROM before UNION ALL SELECT 0, me.ord, me.seq, $2, me.score, me.verified FROM me "
    "  UNION ALL SELECT 1, * FROM after), "
    TREELINE_AHEAD("listed")
    "SELECT w.side, w.score, w.player, p.name, 1 + coalesce(a.better, 0), w.verified FROM listed AS w "
    "JOIN players AS p ON p.id = w.player LEFT JOIN ahead AS a ON a.ord = w.ord ORDER BY w.ord, w.seq";

#undef TREELINE_AHEAD

}  // namespace

const std::vector<PgConnection::Statement>& PgStore::Statements() {
    static const std::vector<PgConnection::Statement> kStatements = {
        {"find_player", "SELECT id, name, sealed, hidden FROM players WHERE uuid = $1"},
        {"find_player_for", kFindPlayerFor},
        {"add_player",
         "INSERT INTO players(uuid, name, sealed, registered) VALUES($1, $2, $3, $4) "
         "ON CONFLICT (uuid) DO NOTHING RETURNING id"},
        {"own", kOwn},
        {"top", kTop},
        {"around", kAround},
        {"check", "SELECT count(*) FROM schema_version"},
    };
    return kStatements;
}

PgStore::~PgStore() { m_writer.Stop(); }

bool PgStore::Open(const std::string& url, const _tSettings& settings, std::string& error) {
    m_url = url;
    {
        PgConnection admin;
        bool rebuilt = false;
        if (!admin.Connect(url, {}, error) || !PgSchema::Prepare(admin, error) ||
            !PgSchema::CheckCounts(admin, rebuilt, error) || !PgSchema::FoldShards(admin, error)) {
            return false;
        }
        if (rebuilt) std::fprintf(stderr, "treeline-ranking: result counts did not match the results; rebuilt them\n");
    }
    int size = settings.readConnections > 0 ? settings.readConnections : settings.workers;
    m_pool = std::make_unique<PgPool>(url, Statements(), size);
    // Every connection now, so that a database that cannot serve them all fails the start.
    {
        std::vector<PgPool::Lease> leases(static_cast<size_t>(size));
        for (PgPool::Lease& lease : leases) {
            if (!m_pool->Take(lease, error)) return false;
        }
    }
    return m_writer.Start(url, kWriters, error);
}

std::unique_ptr<StoreSession> PgStore::NewSession(std::string&) { return std::make_unique<PgSession>(*this); }

std::string PgStore::Describe() const { return PgConnection::Redact(m_url); }
