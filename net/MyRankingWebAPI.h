#pragma once
// Downloads the list around the player of one ranking into DB_MyRanking, unless
// (not forced) that list is loaded and not stale: then m_result is 3 and nothing
// is sent (no time limit applies).
// A kind outside 0 to 3 finishes with m_request 0 and sends nothing.
//
//   MyRankingWebAPI(kind, force)   kind 0 to 3; logs "constructor MyRankingWebAPI%d force = %d"
//   Begin() / Update(dt)           as every task

#include "BaseAutoRegisterWebAPI.h"
#include "DataRankingManager.h"

class MyRankingWebAPI : public BaseAutoRegisterWebAPI {
public:
    MyRankingWebAPI(DataRankingManager::Kind kind, bool force);
    void BeginChird() override;
    bool UpdateChird(float dt) override;

    int32_t m_step = 0;
    DataRankingManager::Kind m_kind;
    bool m_force;
};
