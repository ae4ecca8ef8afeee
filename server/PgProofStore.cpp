#include "PgProofStore.h"

#include <algorithm>
#include <cstdio>

#include "RankCounts.h"

namespace {

constexpr const char* kVerifiedAhead =
    "(SELECT count(*) FROM results AS c WHERE c.board = $1 AND c.verified = 1 AND c.ord < ";

const std::vector<PgConnection::Statement>& Statements() {
    static const std::string ownSql = std::string("SELECT r.score, ") + kVerifiedAhead +
                                      "r.ord) FROM results AS r WHERE r.board = $1 AND r.player = $2 AND "
                                      "r.verified = 1";
    // The player's verified row (side 0) with up to $3 verified rows on either
    // side, and the verified results ahead of the first listed.
    static const std::string aroundSql =
        std::string(
            "WITH me AS (SELECT ord, seq FROM results WHERE board = $1 AND player = $2 AND verified = 1), "
            "before AS (SELECT r.ord, r.seq, r.player FROM results AS r, me WHERE r.board = $1 AND r.verified = 1 "
            "  AND (r.ord, r.seq) < (me.ord, me.seq) ORDER BY r.ord DESC, r.seq DESC LIMIT $3), "
            "after AS (SELECT r.ord, r.seq, r.player FROM results AS r, me WHERE r.board = $1 AND r.verified = 1 "
            "  AND (r.ord, r.seq) > (me.ord, me.seq) ORDER BY r.ord, r.seq LIMIT $3), "
            "listed AS (SELECT -1 AS side, * FROM before UNION ALL SELECT 0, me.ord, me.seq, $2 FROM me "
            "  UNION ALL SELECT 1, * FROM after) "
            "SELECT w.side, w.ord, p.name, ") +
        kVerifiedAhead +
        "(SELECT min(ord) FROM listed)) FROM listed AS w JOIN players AS p ON p.id = w.player ORDER BY w.ord, w.seq";
    static const std::vector<PgConnection::Statement> kStatements = {
        {"add_seed",
         "WITH added AS (INSERT INTO play_seeds(player, mode, start, value, issued) VALUES($1, $2, $3, $4, $5) "
         "RETURNING id), "
         "dropped AS (DELETE FROM play_seeds WHERE player = $1 AND id <= (SELECT id FROM play_seeds "
         "WHERE player = $1 ORDER BY id DESC LIMIT 1 OFFSET $6)) "
         "SELECT id FROM added"},
        {"find_seed", "SELECT mode, start, value, issued FROM play_seeds WHERE id = $1 AND player = $2"},
        {"was_used", "SELECT 1 FROM proofs WHERE seed = $1 AND player = $2"},
        {"claim",
         "WITH taken AS (DELETE FROM play_seeds WHERE id = $1 AND player = $2 RETURNING id) "
         "INSERT INTO proofs(seed, player, board, score, mode, start, value, issued, proved, record, outcome) "
         "SELECT id, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 FROM taken RETURNING seed"},
        {"conclude",
         "WITH told AS (UPDATE proofs SET outcome = $2 WHERE seed = $1) "
         "UPDATE results SET verified = 1 WHERE $6::integer = 1 AND board = $3 AND player = $4 AND score = $5 "
         "RETURNING 1"},
        {"prune_proofs",
         "DELETE FROM proofs WHERE player = $1 AND board = $2 AND seed <= (SELECT seed FROM proofs "
         "WHERE player = $1 AND board = $2 ORDER BY seed DESC LIMIT 1 OFFSET $3)"},
        {"unclaim",
         "WITH dropped AS (DELETE FROM proofs WHERE seed = $1) "
         "INSERT INTO play_seeds(id, player, mode, start, value, issued) VALUES($1, $2, $3, $4, $5, $6)"},
        {"unmark", "UPDATE results SET verified = 0 WHERE board = $1 AND player = $2 AND score = $3"},
        {"proofs",
         "SELECT seed, player, board, score, mode, start, value, issued, proved, record, outcome FROM proofs "
         "WHERE player = $1 ORDER BY seed"},
        {"verified_top",
         "SELECT r.ord, r.player, p.name FROM results AS r JOIN players AS p ON p.id = r.player "
         "WHERE r.board = $1 AND r.verified = 1 ORDER BY r.ord, r.seq LIMIT $2"},
        {"verified_around", aroundSql.c_str()},
        {"verified_own", ownSql.c_str()},
        {"find_player_id", "SELECT id FROM players WHERE uuid = $1"},
        // One statement each: the counts follow by the results' triggers.
        {"hide",
         "WITH gone AS (DELETE FROM results WHERE player = $1 "
         "  RETURNING board, player, score, ord, seq, achieved, verified), "
         "kept AS (INSERT INTO hidden_results(board, player, score, ord, seq, achieved, verified) "
         "  SELECT * FROM gone RETURNING 1), "
         "flagged AS (UPDATE players SET hidden = 1 WHERE id = $1) SELECT count(*) FROM kept"},
        {"show",
         "WITH back AS (DELETE FROM hidden_results WHERE player = $1 "
         "  RETURNING board, player, score, ord, seq, achieved, verified), "
         "put AS (INSERT INTO results(board, player, score, ord, seq, achieved, verified) "
         "  SELECT * FROM back RETURNING 1), "
         "flagged AS (UPDATE players SET hidden = 0 WHERE id = $1) SELECT count(*) FROM put"},
    };
    return kStatements;
}

}  // namespace

bool PgProofStore::Open(const std::string& url, std::string& error) {
    m_pool = std::make_unique<PgPool>(url, Statements(), kConnections);
    PgPool::Lease lease;
    return m_pool->Take(lease, error);
}

bool PgProofStore::Run(const char* name, const PgParams& params, PgResult& result) {
    // As the sessions do: a statement that fails on a broken connection is tried
    // again on another (opened again if need be).
    const int tries = m_pool->Size() + 1;
    std::string error;
    for (int i = 0; i < tries; ++i) {
        PgPool::Lease lease;
        if (!m_pool->Take(lease, error)) break;
        if (lease->Run(name, params, result, error)) return true;
        if (lease->Usable()) break;
    }
    std::fprintf(stderr, "treeline-ranking: proof request failed: %s\n", error.c_str());
    return false;
}

ProofStore::Status PgProofStore::AddSeed(_tSeed& seed) {
    PgResult rows;
    PgParams params;
    params.Add(seed.player)
        .Add(static_cast<int64_t>(seed.mode))
        .Add(static_cast<int64_t>(seed.start))
        .Add(static_cast<int64_t>(seed.value))
        .Add(seed.issued)
        .Add(static_cast<int64_t>(kLiveSeeds - 1));  // the statement does not see the seed it adds
    if (!Run("add_seed", params, rows) || rows.Rows() != 1) return kFailed;
    seed.id = rows.Int(0, 0);
    return kOk;
}

ProofStore::Status PgProofStore::FindSeed(int64_t id, int64_t player, _tSeed& seed) {
    PgResult rows;
    if (!Run("find_seed", PgParams().Add(id).Add(player), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    seed.id = id;
    seed.player = player;
    seed.mode = static_cast<int>(rows.Int(0, 0));
    seed.start = static_cast<int>(rows.Int(0, 1));
    seed.value = static_cast<uint32_t>(rows.Int(0, 2));
    seed.issued = rows.Int(0, 3);
    return kOk;
}

ProofStore::Status PgProofStore::WasUsed(int64_t id, int64_t player) {
    PgResult rows;
    if (!Run("was_used", PgParams().Add(id).Add(player), rows)) return kFailed;
    return rows.Rows() > 0 ? kOk : kNotFound;
}

ProofStore::Status PgProofStore::Claim(const _tProof& proof) {
    PgResult rows;
    PgParams params;
    params.Add(proof.seed.id)
        .Add(proof.seed.player)
        .Add(static_cast<int64_t>(proof.board))
        .Add(proof.score)
        .Add(static_cast<int64_t>(proof.seed.mode))
        .Add(static_cast<int64_t>(proof.seed.start))
        .Add(static_cast<int64_t>(proof.seed.value))
        .Add(proof.seed.issued)
        .Add(proof.proved)
        .AddBytes(proof.record)
        .Add(proof.outcome);
    if (!Run("claim", params, rows)) return kFailed;
    if (rows.Rows() != 1) return kExists;
    PgResult pruned;
    Run("prune_proofs",
        PgParams().Add(proof.seed.player).Add(static_cast<int64_t>(proof.board)).Add(static_cast<int64_t>(kKeptProofs)),
        pruned);
    return kOk;
}

ProofStore::Status PgProofStore::Conclude(const _tProof& proof, const std::string& outcome, bool mark,
                                          bool& marked) {
    marked = false;
    PgResult rows;
    PgParams params;
    params.Add(proof.seed.id)
        .Add(outcome)
        .Add(static_cast<int64_t>(proof.board))
        .Add(proof.seed.player)
        .Add(proof.score)
        .Add(static_cast<int64_t>(mark ? 1 : 0));
    if (!Run("conclude", params, rows)) return kFailed;
    marked = rows.Rows() == 1;
    return kOk;
}

ProofStore::Status PgProofStore::Unmark(int64_t player, int board, int64_t score) {
    PgResult rows;
    return Run("unmark", PgParams().Add(static_cast<int64_t>(board)).Add(player).Add(score), rows) ? kOk : kFailed;
}

ProofStore::Status PgProofStore::Unclaim(const _tProof& proof) {
    PgResult rows;
    PgParams params;
    params.Add(proof.seed.id)
        .Add(proof.seed.player)
        .Add(static_cast<int64_t>(proof.seed.mode))
        .Add(static_cast<int64_t>(proof.seed.start))
        .Add(static_cast<int64_t>(proof.seed.value))
        .Add(proof.seed.issued);
    return Run("unclaim", params, rows) ? kOk : kFailed;
}

ProofStore::Status PgProofStore::Proofs(int64_t player, std::vector<_tProof>& proofs) {
    proofs.clear();
    PgResult rows;
    if (!Run("proofs", PgParams().Add(player), rows)) return kFailed;
    for (int r = 0; r < rows.Rows(); ++r) {
        _tProof p;
        p.seed.id = rows.Int(r, 0);
        p.seed.player = rows.Int(r, 1);
        p.board = static_cast<int>(rows.Int(r, 2));
        p.score = rows.Int(r, 3);
        p.seed.mode = static_cast<int>(rows.Int(r, 4));
        p.seed.start = static_cast<int>(rows.Int(r, 5));
        p.seed.value = static_cast<uint32_t>(rows.Int(r, 6));
        p.seed.issued = rows.Int(r, 7);
        p.proved = rows.Int(r, 8);
        p.record = rows.Bytes(r, 9);
        p.outcome = rows.Text(r, 10);
        proofs.push_back(std::move(p));
    }
    return kOk;
}

ProofStore::Status PgProofStore::Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) {
    list.clear();
    me = -1;
    PgResult rows;
    if (!Run("verified_top",
             PgParams().Add(static_cast<int64_t>(board)).Add(static_cast<int64_t>(StoreSession::kListSize)), rows)) {
        return kFailed;
    }
    std::vector<int64_t> orders;
    for (int r = 0; r < rows.Rows(); ++r) {
        if (rows.Int(r, 1) == player) me = static_cast<int>(list.size());
        orders.push_back(rows.Int(r, 0));
        list.push_back({0, RankCounts::ScoreOfOrder(board, rows.Int(r, 0)), rows.Text(r, 2), true});
    }
    FillRanks(orders, 0, list);
    return kOk;
}

ProofStore::Status PgProofStore::Around(int board, int64_t player, const std::string& name,
                                        std::vector<XmlAnswer::_tEntry>& list, int& me) {
    list.clear();
    me = -1;
    const int others = StoreSession::kListSize - 1;
    PgResult rows;
    if (!Run("verified_around",
             PgParams().Add(static_cast<int64_t>(board)).Add(player).Add(static_cast<int64_t>(others)), rows)) {
        return kFailed;
    }
    int before = 0, after = 0, self = -1;
    for (int r = 0; r < rows.Rows(); ++r) {
        int64_t side = rows.Int(r, 0);
        if (side < 0) ++before;
        if (side > 0) ++after;
        if (side == 0) self = r;
    }
    if (self < 0) return kNotFound;
    int takeAfter = std::min(after, others - std::min(before, others / 2));
    int takeBefore = std::min(before, others - takeAfter);
    const int first = self - takeBefore;
    // Ahead of the first kept row: those ahead of the first read, and the read rows before it with a smaller key.
    int64_t ahead = rows.Int(0, 3);
    for (int r = 0; r < first; ++r) {
        if (rows.Int(r, 1) < rows.Int(first, 1)) ++ahead;
    }
    std::vector<int64_t> orders;
    for (int r = first; r <= self + takeAfter; ++r) {
        if (r == self) me = static_cast<int>(list.size());
        orders.push_back(rows.Int(r, 1));
        list.push_back({0, RankCounts::ScoreOfOrder(board, rows.Int(r, 1)), r == self ? name : rows.Text(r, 2), true});
    }
    FillRanks(orders, ahead, list);
    return kOk;
}

ProofStore::Status PgProofStore::Own(int64_t player, int board, StoreSession::_tStanding& best) {
    PgResult rows;
    if (!Run("verified_own", PgParams().Add(static_cast<int64_t>(board)).Add(player), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    best.score = rows.Int(0, 0);
    best.rank = rows.Int(0, 1) + 1;
    return kOk;
}

ProofStore::Status PgProofStore::FindPlayer(const std::string& uuid, int64_t& id) {
    PgResult rows;
    if (!Run("find_player_id", PgParams().Add(uuid), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    id = rows.Int(0, 0);
    return kOk;
}

ProofStore::Status PgProofStore::SetHidden(const std::string& uuid, bool hidden, int64_t& moved) {
    moved = 0;
    int64_t id = 0;
    Status found = FindPlayer(uuid, id);
    if (found != kOk) return found;
    PgResult rows;
    if (!Run(hidden ? "hide" : "show", PgParams().Add(id), rows) || rows.Rows() != 1) return kFailed;
    moved = rows.Int(0, 0);
    return kOk;
}
