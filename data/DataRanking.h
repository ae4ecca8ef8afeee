#pragma once
// The state of one online ranking (file "RankingData_%d", %d the Kind 0 to 3).
//
//   VisitFields(record, visit)    visit every field in file order (used by MessagepackUtil)

#include <cstdint>
#include <ctime>

class DataRanking {
public:
    virtual ~DataRanking() = default;

    int32_t m_submitPending = 1;  // 1 while the best local result is not accepted by the service
    int64_t m_rank = -1;          // world rank last announced to the player, -1 = none yet
    int64_t m_rankingTime =
        static_cast<int64_t>(std::time(nullptr));  // last top-100 download, seconds since the epoch
    int64_t m_rankScore = -1;                      // result value at the last announced rank
};

template <class Visitor>
void VisitFields(DataRanking& r, Visitor& visit) {
    visit(r.m_submitPending);
    visit(r.m_rank);
    visit(r.m_rankingTime);
    visit(r.m_rankScore);
}
