#include "PgSession.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "RankCounts.h"

namespace {

// While the database is away every request fails: say why once a second, not
// once a request.
void LogFailure(const std::string& why) {
    static std::atomic<int64_t> lastSecond{0};
    int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
    int64_t last = lastSecond.load();
    if (now == last || !lastSecond.compare_exchange_strong(last, now)) return;
    std::fprintf(stderr, "treeline-ranking: database request failed: %s\n", why.c_str());
}

}  // namespace

bool PgSession::Run(const char* name, const PgParams& params, PgResult& result) {
    // A pooled connection left idle while the database restarted looks usable
    // until it is used. When a statement fails because its connection broke,
    // it is tried again on another, opened again if need be: each try finds
    // one such connection out, so the pool's size and one more are enough.
    const int tries = m_store.Pool().Size() + 1;
    std::string error;
    for (int i = 0; i < tries; ++i) {
        PgPool::Lease lease;
        if (!m_store.Pool().Take(lease, error)) break;
        if (lease->Run(name, params, result, error)) return true;
        if (lease->Usable()) break;  // the statement failed, not the connection
    }
    LogFailure(error);
    return false;
}

bool PgSession::TakeRead(int64_t player, int board, Status& status, _tStanding& best) {
    if (!m_read.valid || m_read.player != player || m_read.board != board) {
        m_read.valid = false;
        return false;
    }
    m_read.valid = false;
    status = m_read.status;
    best = m_read.best;
    return true;
}

StoreSession::Status PgSession::FindPlayerFor(const std::string& uuid, int board, _tPlayer& player) {
    m_read.valid = false;
    PgResult rows;
    if (!Run("find_player_for", PgParams().Add(uuid).Add(static_cast<int64_t>(board)), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    player.id = rows.Int(0, 0);
    player.name = rows.Text(0, 1);
    player.sealed = rows.Bytes(0, 2);
    player.hidden = rows.Int(0, 5) != 0;
    m_read.valid = true;
    m_read.player = player.id;
    m_read.board = board;
    m_read.status = rows.IsNull(0, 3) ? kNotFound : kOk;
    m_read.best.score = m_read.status == kOk ? rows.Int(0, 3) : 0;
    m_read.best.rank = m_read.status == kOk ? rows.Int(0, 4) : 0;
    return kOk;
}

StoreSession::Status PgSession::FindPlayer(const std::string& uuid, _tPlayer& player) {
    m_read.valid = false;
    PgResult rows;
    if (!Run("find_player", PgParams().Add(uuid), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    player.id = rows.Int(0, 0);
    player.name = rows.Text(0, 1);
    player.sealed = rows.Bytes(0, 2);
    player.hidden = rows.Int(0, 3) != 0;
    return kOk;
}

StoreSession::Status PgSession::AddPlayer(const std::string& uuid, const std::string& name,
                                          const std::string& sealed) {
    m_read.valid = false;
    // A uuid already registered (here or by another instance) keeps its account:
    // the insert then returns no row.
    PgResult rows;
    PgParams params;
    params.Add(uuid).Add(name).AddBytes(sealed).Add(static_cast<int64_t>(std::time(nullptr)));
    if (!Run("add_player", params, rows)) return kFailed;
    return rows.Rows() == 1 ? kOk : kExists;
}

StoreSession::Status PgSession::Own(int64_t player, int board, _tStanding& best) {
    Status read;
    if (TakeRead(player, board, read, best)) return read;
    PgResult rows;
    if (!Run("own", PgParams().Add(static_cast<int64_t>(board)).Add(player), rows)) return kFailed;
    if (rows.Rows() == 0) return kNotFound;
    best.score = rows.Int(0, 0);
    best.rank = rows.Int(0, 1);
    return kOk;
}

void PgSession::Submit(int64_t player, int board, int score, SubmitDone done) {
    // Most submissions repeat or trail the stored best: answer those without a write.
    _tStanding best;
    Status own = Own(player, board, best);
    if (own == kFailed) return done(kFailed, best);
    if (own == kOk && !RankCounts::Better(board, score, best.score)) return done(kOk, best);
    m_store.Writer().Queue({player, board, score, std::move(done)});
}

StoreSession::Status PgSession::Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) {
    m_read.valid = false;
    list.clear();
    me = -1;
    PgResult rows;
    if (!Run("top", PgParams().Add(static_cast<int64_t>(board)).Add(static_cast<int64_t>(kListSize)), rows)) {
        return kFailed;
    }
    for (int r = 0; r < rows.Rows(); ++r) {
        if (rows.Int(r, 1) == player) me = static_cast<int>(list.size());
        list.push_back({rows.Int(r, 3), rows.Int(r, 0), rows.Text(r, 2), rows.Int(r, 4) != 0});
    }
    return kOk;
}

StoreSession::Status PgSession::Around(int board, int64_t player, const std::string& name,
                                       std::vector<XmlAnswer::_tEntry>& list, int& me) {
    m_read.valid = false;
    list.clear();
    me = -1;
    // Half the list before the player, the rest after; a side that runs short
    // gives its room to the other.
    const int others = kListSize - 1;
    PgResult rows;
    if (!Run("around", PgParams().Add(static_cast<int64_t>(board)).Add(player).Add(static_cast<int64_t>(others)),
             rows)) {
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
    for (int r = self - takeBefore; r <= self + takeAfter; ++r) {
        if (r == self) {
            me = static_cast<int>(list.size());
            list.push_back({rows.Int(r, 4), rows.Int(r, 1), name, rows.Int(r, 5) != 0});
        } else {
            list.push_back({rows.Int(r, 4), rows.Int(r, 1), rows.Text(r, 3), rows.Int(r, 5) != 0});
        }
    }
    return kOk;
}

StoreSession::Status PgSession::Check() {
    m_read.valid = false;
    PgResult rows;
    return Run("check", PgParams(), rows) ? kOk : kFailed;
}
