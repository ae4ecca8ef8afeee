#pragma once
// Downloads the top-100 list of one ranking into DB_Ranking, unless (not forced)
// the last download is at most 1800 seconds old and the list is loaded and not
// stale: then m_result is 3 and nothing is sent. A successful download stores the
// current time as the ranking's last download and saves the ranking record.
// A kind outside 0 to 3 finishes with m_request 0 and sends nothing.
//
//   RankingWebAPI(kind, force)   kind 0 to 3; logs "constructor RankingWebAPI%d force = %d"
//   Begin() / Update(dt)         as every task

#include "BaseAutoRegisterWebAPI.h"
#include "DataRankingManager.h"

class RankingWebAPI : public BaseAutoRegisterWebAPI {
public:
    // Seconds a downloaded list stays fresh.
    static constexpr int64_t kFreshSeconds = 1800;

    RankingWebAPI(DataRankingManager::Kind kind, bool force);
    void BeginChird() override;
    bool UpdateChird(float dt) override;

    int32_t m_step = 0;
    DataRankingManager::Kind m_kind;
    bool m_force;
};
