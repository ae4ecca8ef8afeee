#pragma once
// The player record of one mode (file "PlayLayer_%d", %d the DataKind): the 20
// best local results with their submit keys, plus the account, volume and
// ranking fields of the legacy format, which are kept and written back unchanged.
//
//   VisitFields(record, visit)    visit every field in file order (used by MessagepackUtil)

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class DataPlayer {
public:
    virtual ~DataPlayer() = default;

    int32_t m_format = 1;          // 0: legacy record not yet converted, 1: current
    std::vector<int32_t> m_score;  // best results, best first (Lv99: level reached); 20 after loading
    std::string m_name;            // legacy: player name
    std::string m_password;        // legacy: account password
    std::string m_uuid;            // legacy: account uuid
    int32_t m_submitPending = 0;   // legacy: now DataRanking::m_submitPending
    int64_t m_rank = -1;           // legacy: now DataRanking::m_rank
    int64_t m_rankingTime = static_cast<int64_t>(std::time(nullptr));  // legacy, seconds since the epoch
    float m_volume = 1.0f;                                             // legacy: now DataSystem::m_volume
    int32_t m_challengePoint = 0;          // challenge rank points (challenge record only)
    int32_t m_reserved = 0;                // kept unchanged
    std::vector<std::string> m_submitKey;  // submit key of m_score[i]; 20 after loading
};

template <class Visitor>
void VisitFields(DataPlayer& r, Visitor& visit) {
    visit(r.m_format);
    visit(r.m_score);
    visit(r.m_name);
    visit(r.m_password);
    visit(r.m_uuid);
    visit(r.m_submitPending);
    visit(r.m_rank);
    visit(r.m_rankingTime);
    visit(r.m_volume);
    visit(r.m_challengePoint);
    visit(r.m_reserved);
    visit(r.m_submitKey);
}
