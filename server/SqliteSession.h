#pragma once
// One worker thread's connection to the SQLite ranking database, with its
// prepared statements (the operations of StoreSession). Not thread-safe: each
// worker owns one session.
//
//   session.Open(store, error, cacheMiB)   connect to the store's file
//   session.CommitBatch(batch)             the writes of one group commit, in one transaction
//
// Writes hold the store's write lock. Submit hands its write to the store's
// WriteQueue and returns; its done is called on the store's writer thread once
// the write has committed (see StoreSession). Ranks come from the store's
// in-memory counts.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SqlStatement.h"
#include "SqliteStore.h"
#include "StoreSession.h"
#include "XmlAnswer.h"

class SqliteSession : public StoreSession {
public:
    // A reader's cache is small: it is dropped after every commit of the writer,
    // and dropping it walks its whole table, which for a large cache cost more
    // than the reads it saved (most of an own-rank query's time under writes).
    static constexpr int kReaderCacheMiB = 1;
    static constexpr int kWriterCacheMiB = 256;

    SqliteSession() = default;
    ~SqliteSession() override;

    // cacheMiB: the most page cache the connection keeps (a reader's cache is
    // dropped whenever another connection commits; the writer's is kept).
    bool Open(SqliteStore& store, std::string& error, int cacheMiB = kReaderCacheMiB);
    Status FindPlayer(const std::string& uuid, _tPlayer& player) override;
    Status AddPlayer(const std::string& uuid, const std::string& name, const std::string& sealed) override;
    void Submit(int64_t player, int board, int score, SubmitDone done) override;
    Status Own(int64_t player, int board, _tStanding& best) override;
    Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) override;
    Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                  int& me) override;
    Status Check() override;

    // Commits the writes of one batch in one transaction (the WriteQueue's
    // writer thread does this, on the store's writer session).
    void CommitBatch(std::vector<WriteQueue::_tWrite>& batch);

private:
    struct _tRow {
        int64_t order = 0;
        int64_t sequence = 0;
        int64_t player = 0;
        std::string name;
        bool verified = false;
    };

    // Appends the rows of stmt (already bound) to rows; false on a database error.
    bool ReadRows(SqlStatement& stmt, std::vector<_tRow>& rows);
    void AddEntry(int board, const _tRow& row, std::vector<XmlAnswer::_tEntry>& list);
    bool Exec(SqlStatement& stmt);
    Status Fail();

    SqliteStore* m_store = nullptr;
    sqlite3* m_db = nullptr;
    SqlStatement m_begin, m_beginWrite, m_commit, m_rollback;
    SqlStatement m_findPlayer, m_addPlayer;
    SqlStatement m_findResult, m_saveResult, m_raiseResult, m_countAdd;
    SqlStatement m_top, m_before, m_after, m_check;
};
