#pragma once
// Submits the best local result of one ranking with its submit key, unless (not
// forced) no submission is pending: then m_result is 3 and nothing is sent. On
// acceptance the pending flag is cleared and saved, the own rank comes with the
// answer (DB_Player), and both downloaded lists of the ranking are marked stale.
// A kind outside 0 to 3 finishes with m_request 0 and sends nothing. Once the
// service holds the best (accepted now, or nothing pending) the best's play proof
// goes when there is one to send (PlayProofSender).
//
//   SubmitScoreWebAPI(kind, force)   kind 0 to 3; logs "constructor SubmitScoreWebAPI%d force = %d"
//   Begin() / Update(dt)             as every task

#include "BaseAutoRegisterWebAPI.h"
#include "DataRankingManager.h"

class SubmitScoreWebAPI : public BaseAutoRegisterWebAPI {
public:
    SubmitScoreWebAPI(DataRankingManager::Kind kind, bool force);
    void BeginChird() override;
    bool UpdateChird(float dt) override;

    int32_t m_step = 0;
    DataRankingManager::Kind m_kind;
    bool m_force;
};
