#pragma once
// One worker thread's connection to the ranking database, with its prepared
// statements. Not thread-safe: each worker owns one session.
//
//   session.Open(store, error, cacheMiB)           connect to the store's file
//   session.FindPlayer(uuid, player)               kOk with id, name and sealed password, or kNotFound
//   session.AddPlayer(uuid, name, sealed)          register the uuid; kExists (nothing changed) when it has an account
//   session.Own(player, board, best)               the stored result and its rank, or kNotFound
//   session.Submit(player, board, score, done)     keep the better of score and the stored result; done(status, the kept one and its rank)
//   session.Top(board, player, list, me)           the first kListSize entries; me := index of the player's entry or -1
//   session.Around(board, player, name, list, me)  up to kListSize entries centred on the player (listed as name), or kNotFound
//   session.CommitBatch(batch)                     the writes of one group commit, in one transaction
//
// Writes hold the store's write lock, and
// Submit hands its write to the store's WriteQueue and returns: its done is
// called exactly once, at once on the calling thread when nothing needs writing
// (the stored result is as good) or the read fails, otherwise on the store's
// writer thread once the write has committed.
//
// Ranks are world ranks: 1 + the number of players with a strictly better
// result, so equal results share a rank. Lists are ordered best first; among
// equal results whoever reached it first comes first.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RankingStore.h"
#include "SqlStatement.h"
#include "XmlAnswer.h"

class StoreSession {
public:
    enum Status { kOk, kNotFound, kExists, kFailed };
    static constexpr int kListSize = 100;
    // A reader's cache is small: it is dropped after every commit of the writer,
    // and dropping it walks its whole table, which for a large cache cost more
    // than the reads it saved (most of an own-rank query's time under writes).
    static constexpr int kReaderCacheMiB = 1;
    static constexpr int kWriterCacheMiB = 256;

    struct _tPlayer {
        int64_t id = 0;
        std::string name;
        std::string sealed;
    };
    struct _tStanding {
        int64_t rank = 0;
        int64_t score = 0;
    };
    // The outcome of a submission: kOk with the player's best after it, or kFailed.
    using SubmitDone = std::function<void(Status status, const _tStanding& best)>;

    StoreSession() = default;
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    ~StoreSession();

    // cacheMiB: the most page cache the connection keeps (a reader's cache is
    // dropped whenever another connection commits; the writer's is kept).
    bool Open(RankingStore& store, std::string& error, int cacheMiB = kReaderCacheMiB);
    Status FindPlayer(const std::string& uuid, _tPlayer& player);
    Status AddPlayer(const std::string& uuid, const std::string& name, const std::string& sealed);
    void Submit(int64_t player, int board, int score, SubmitDone done);
    Status Own(int64_t player, int board, _tStanding& best);
    Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me);
    Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                  int& me);

    // Commits the writes of one batch in one transaction (the WriteQueue's
    // writer thread does this, on the store's writer session).
    void CommitBatch(std::vector<WriteQueue::_tWrite>& batch);

private:
    struct _tRow {
        int64_t order = 0;
        int64_t sequence = 0;
        int64_t player = 0;
        std::string name;
    };

    // Appends the rows of stmt (already bound) to rows; false on a database error.
    bool ReadRows(SqlStatement& stmt, std::vector<_tRow>& rows);
    void AddEntry(int board, const _tRow& row, std::vector<XmlAnswer::_tEntry>& list);
    bool Exec(SqlStatement& stmt);
    Status Fail();

    RankingStore* m_store = nullptr;
    sqlite3* m_db = nullptr;
    SqlStatement m_begin, m_beginWrite, m_commit, m_rollback;
    SqlStatement m_findPlayer, m_addPlayer;
    SqlStatement m_findResult, m_saveResult, m_raiseResult, m_countAdd;
    SqlStatement m_top, m_before, m_after;
};
