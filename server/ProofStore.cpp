/*
 * Picks the proof store that matches the concrete type of the open ranking store, and numbers the
 * entries of verified lists.
 */
#include "ProofStore.h"

#include "PgProofStore.h"
#include "PgStore.h"
#include "SqliteProofStore.h"
#include "SqliteStore.h"

std::unique_ptr<ProofStore> ProofStore::Open(RankingStore& store, std::string& error) {
    if (auto* sqlite = dynamic_cast<SqliteStore*>(&store)) {
        auto proofs = std::make_unique<SqliteProofStore>();
        if (!proofs->Open(*sqlite, error)) return nullptr;
        return proofs;
    }
    if (auto* pg = dynamic_cast<PgStore*>(&store)) {
        auto proofs = std::make_unique<PgProofStore>();
        if (!proofs->Open(pg->Url(), error)) return nullptr;
        return proofs;
    }
    error = "no proofs for this store";
    return nullptr;
}

// A tie takes the rank of its first entry, and the next key counts the tied entries: keys -50,
// -50, -48 with ahead 3 give ranks 4, 4, 6. The shorter of the two vectors ends the run.
void ProofStore::FillRanks(const std::vector<int64_t>& orders, int64_t ahead, std::vector<XmlAnswer::_tEntry>& list) {
    int64_t rank = ahead + 1;
    for (size_t i = 0; i < orders.size() && i < list.size(); ++i) {
        if (i > 0 && orders[i] != orders[i - 1]) rank = ahead + 1 + static_cast<int64_t>(i);
        list[i].rank = rank;
    }
}
