#pragma once
// ProofStore on the SQLite file: one connection of its own, used by one thread
// at a time; its writes hold the store's write lock (so they never wait for the
// result writer's transactions inside SQLite), and its commits tell the store's
// checkpointer the log's length, as the sessions' do.
//
//   proofs.Open(store, error)

#include <mutex>
#include <string>

#include "ProofStore.h"
#include "SqlStatement.h"

struct sqlite3;
class SqliteStore;

class SqliteProofStore : public ProofStore {
public:
    SqliteProofStore() = default;
    ~SqliteProofStore() override;

    bool Open(SqliteStore& store, std::string& error);

    Status AddSeed(_tSeed& seed) override;
    Status FindSeed(int64_t id, int64_t player, _tSeed& seed) override;
    Status WasUsed(int64_t id, int64_t player) override;
    Status Claim(const _tProof& proof) override;
    Status Conclude(const _tProof& proof, const std::string& outcome, bool mark, bool& marked) override;
    Status Unmark(int64_t player, int board, int64_t score) override;
    Status Unclaim(const _tProof& proof) override;
    Status Proofs(int64_t player, std::vector<_tProof>& proofs) override;
    Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) override;
    Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                  int& me) override;
    Status Own(int64_t player, int board, StoreSession::_tStanding& best) override;
    Status SetHidden(const std::string& uuid, bool hidden, int64_t& moved) override;
    Status FindPlayer(const std::string& uuid, int64_t& id) override;

private:
    struct _tRow {
        int64_t order = 0;
        int64_t sequence = 0;
        int64_t player = 0;
        std::string name;
    };
    bool Run(SqlStatement& stmt);  // steps to the end; false on an error
    bool ReadRows(SqlStatement& stmt, std::vector<_tRow>& rows);
    bool CountBefore(int board, int64_t order, int64_t& count);
    Status Fail();

    sqlite3* m_db = nullptr;
    std::mutex m_lock;  // the connection and its statements
    std::mutex* m_writeLock = nullptr;
    SqlStatement m_begin, m_beginWrite, m_commit, m_rollback;
    SqlStatement m_addSeed, m_dropSeeds, m_findSeed, m_wasUsed, m_takeSeed, m_addProof, m_pruneProofs, m_setOutcome, m_mark,
        m_unmark, m_proofs;
    SqlStatement m_top, m_before, m_after, m_me, m_countBefore, m_findPlayer;
};
