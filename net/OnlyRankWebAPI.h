#pragma once
// Asks the player's own rank in one ranking (into DB_Player), unless (not forced)
// DB_Player already holds it: then m_result is 3 and nothing is sent. A status
// 400 answer (no stored result) marks the best local result for submission again.
// A kind outside 0 to 3 finishes with m_request 0 and sends nothing.
//
//   OnlyRankWebAPI(kind, force)   kind 0 to 3; logs "constructor OnlyRankWebAPI%d"
//   Begin() / Update(dt)          as every task

#include "BaseAutoRegisterWebAPI.h"
#include "DataRankingManager.h"

class OnlyRankWebAPI : public BaseAutoRegisterWebAPI {
public:
    OnlyRankWebAPI(DataRankingManager::Kind kind, bool force);
    void BeginChird() override;
    bool UpdateChird(float dt) override;

    int32_t m_step = 0;
    DataRankingManager::Kind m_kind;
    bool m_force;
};
