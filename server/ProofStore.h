#pragma once
// What verified scores keep in the ranking database, beside the results: the
// play seeds handed out and not yet used, the proofs sent (each with its seed's
// fields and the record's bytes), the verified mark of each result, the lists
// of verified results only, and hidden players. One implementation per store
// (SQLite, PostgreSQL); safe to use from any number of threads at once (the
// service's workers ask for seeds and claim them, the replay threads conclude).
//
//   ProofStore::Open(store, error)        beside an open store (shares its write lock with SQLite); null with error
//   AddSeed(seed)                         store a new seed; seed.id := its id. The player's unused seeds beyond
//                                         kLiveSeeds (the oldest first) are dropped
//   FindSeed(id, player, seed)            an unused seed of this player, or kNotFound
//   WasUsed(id, player)                   kOk when a proof of this player used seed id, else kNotFound
//   Claim(proof)                          take the seed for this proof (the seed row goes, the proof row comes,
//                                         in one step): kExists when it was taken meanwhile; the player's
//                                         proofs on that board beyond the newest kKeptProofs are dropped
//   Conclude(proof, outcome, mark, marked)  the proof's outcome; mark: the player's result on the proof's
//                                         board is marked verified, if it still is proof.score (marked := it was)
//   Unmark(player, board, score)          clear the mark of that result (when it still is score)
//   Unclaim(proof)                        undo a Claim whose replay never ran: the seed is unused again
//   Proofs(player, proofs)                every proof of a player, oldest first
//   Top / Around / Own                    lists and own rank over verified results only; ranks count
//                                         verified results
//   SetHidden(uuid, hidden, moved)        hide a player (its results leave results, and so every list and count)
//                                         or show it again; moved := results moved; kNotFound for no such uuid
//   FindPlayer(uuid, id)                  a player's id

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StoreSession.h"
#include "XmlAnswer.h"

class RankingStore;

class ProofStore {
public:
    enum Status { kOk, kNotFound, kExists, kFailed };
    // Unused seeds kept per player.
    static constexpr int kLiveSeeds = 32;
    // Proofs kept per player and board (the newest): a player's older proofs
    // only prove results long replaced, and records may be large.
    static constexpr int kKeptProofs = 8;

    struct _tSeed {
        int64_t id = 0;
        int64_t player = 0;
        int mode = 0;
        int start = 0;
        uint32_t value = 0;
        int64_t issued = 0;  // unix milliseconds
    };
    struct _tProof {
        _tSeed seed;
        int board = 0;
        int64_t score = 0;
        int64_t proved = 0;  // unix milliseconds
        std::string record;  // the PlayRecord bytes
        std::string outcome;
    };

    ProofStore() = default;
    ProofStore(const ProofStore&) = delete;
    ProofStore& operator=(const ProofStore&) = delete;
    virtual ~ProofStore() = default;

    static std::unique_ptr<ProofStore> Open(RankingStore& store, std::string& error);

    virtual Status AddSeed(_tSeed& seed) = 0;
    virtual Status FindSeed(int64_t id, int64_t player, _tSeed& seed) = 0;
    virtual Status WasUsed(int64_t id, int64_t player) = 0;
    virtual Status Claim(const _tProof& proof) = 0;
    virtual Status Conclude(const _tProof& proof, const std::string& outcome, bool mark, bool& marked) = 0;
    virtual Status Unmark(int64_t player, int board, int64_t score) = 0;
    virtual Status Unclaim(const _tProof& proof) = 0;
    virtual Status Proofs(int64_t player, std::vector<_tProof>& proofs) = 0;
    virtual Status Top(int board, int64_t player, std::vector<XmlAnswer::_tEntry>& list, int& me) = 0;
    virtual Status Around(int board, int64_t player, const std::string& name, std::vector<XmlAnswer::_tEntry>& list,
                          int& me) = 0;
    virtual Status Own(int64_t player, int board, StoreSession::_tStanding& best) = 0;
    virtual Status SetHidden(const std::string& uuid, bool hidden, int64_t& moved) = 0;
    virtual Status FindPlayer(const std::string& uuid, int64_t& id) = 0;

    // The ranks of a run of verified entries in list order (sort keys orders),
    // ahead of whose first there are ahead verified results: equal keys share a rank.
    static void FillRanks(const std::vector<int64_t>& orders, int64_t ahead, std::vector<XmlAnswer::_tEntry>& list);
};
