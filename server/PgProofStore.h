#pragma once
// ProofStore on the shared PostgreSQL database: a small pool of connections of
// its own. Each operation is one statement (a seed's claim takes the seed row and
// writes the proof row at once), so that instances sharing the database agree:
// a seed is used once, whichever instance is asked.
//
//   store.Open(url, error)   connect the pool (kConnections)

#include <memory>
#include <string>

#include "PgPool.h"
#include "ProofStore.h"

class PgProofStore : public ProofStore {
public:
    static constexpr int kConnections = 4;

    bool Open(const std::string& url, std::string& error);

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
    bool Run(const char* name, const PgParams& params, PgResult& result);

    std::unique_ptr<PgPool> m_pool;
};
